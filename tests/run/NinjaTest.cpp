// Ninjas: the tomato throw on its animation event, jumping ninjas by stage and their leap; tomatoes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "run/Ninja.h"
#include "run/Obstacle.h"
#include "run/Tomato.h"
#include "support/TestWorld.h"

namespace {

// Ninjas are placed on moving obstacles and stepped frame by frame until they throw or leap, and
// tomatoes are followed from the air to the street and out of the world. NinjaRig puts both
// together by hand and counts the puffs and tomatoes that appear. A throw starts from the ninja's
// position, plays as an animation and releases the tomato through that animation's event, so the
// start and the release are timed separately.
constexpr int kThrowEventFrame = 2;  // at 10 frames per second: 0.2 s into the throw

// The fps is left at its default, on which the 0.2 s of the throw rests. Not looping matters too:
// a throw that started again would reach its release frame a second time.
std::shared_ptr<tr::AnimState> State(const std::string& name, int frames, std::vector<tr::AnimEventDef> events = {}) {
  auto s = std::make_shared<tr::AnimState>();
  s->name = name;
  s->frames.resize(static_cast<size_t>(frames));
  s->loop = false;
  s->events = std::move(events);
  return s;
}

struct NinjaRig {
  trtest::TestWorld tw;
  std::vector<tr::SceneObject*> tomatoes;
  int smells = 0;
  tr::TemplateRef smell = std::make_shared<const tr::Template>(tr::Template{"smell", [this](tr::SceneObject&) { ++smells; }});
  tr::TemplateRef tomato = std::make_shared<const tr::Template>(tr::Template{"tomato", [this](tr::SceneObject& root) {
                                                                               tomatoes.push_back(&root);
                                                                               root.tag = "Hurt";
                                                                               root.AddComponent<tr::SpriteRenderer>();
                                                                               auto& a = root.AddComponent<tr::SpriteAnimator>();
                                                                               a.states.push_back(State("Anim_tomato", 4));
                                                                               a.startState = "Anim_tomato";
                                                                               root.AddComponent<tr::Collider>();
                                                                               // The tomato puffs into the same counter as the
                                                                               // ninja, so what smells means depends on when it is
                                                                               // read.
                                                                               root.AddComponent<Tomato>().smellEffect = smell;
                                                                             }});

  explicit NinjaRig(int stage = 1) {
    tr::Random::Seed(static_cast<std::uint64_t>(stage) + 99);
    tw.master->run.stage = stage;
  }
  // A ninja obstacle at (x, y) moving left at `speed`; the figure stands 0.1 above the root.
  Ninja& Make(float x, float y, bool hasTomato, float speed = 0, float figureScale = 1, bool withShadow = false) {
    tr::World& w = tw.world;
    tr::SceneObject& root = w.CreateObject("ninjaObstacle");
    root.localPosition = {x, y, 0};
    tr::SceneObject& fig = w.CreateObject("ninja", &root);
    fig.localPosition = {0, 0.1f, 0};
    fig.localScale.x = figureScale;
    tr::SceneObject& top = w.CreateObject("bouncer", &root);
    top.tag = "Bounce";
    top.AddComponent<tr::Collider>();
    tr::SceneObject& over = w.CreateObject("overScore", &root);
    over.tag = "Overscore";
    over.AddComponent<tr::Collider>();
    // The root's behaviour first, as a template builds it: it moves before the figure steps.
    auto& o = root.AddComponent<Obstacle>();
    o.staticSpeed = speed;
    fig.AddComponent<tr::SpriteRenderer>();
    auto& a = fig.AddComponent<tr::SpriteAnimator>();
    for (const char* n : {"Anim_ninja_plain", "Anim_ninja_idle", "Anim_ninja_idle_alt", "Anim_ninja_jump"})
      a.states.push_back(State(n, 2));
    a.states.push_back(State("Anim_ninja_throw", 4, {{kThrowEventFrame, "ThrowTomato"}}));
    a.startState = "Anim_ninja_plain";
    auto& n = fig.AddComponent<Ninja>();
    // These fields are filled after AddComponent and before the first step, by the end of which
    // the tests expect the ninja to have picked its state.
    n.hasTomato = hasTomato;
    n.prefabTomato = tomato;
    n.smellEffect = smell;
    n.bouncer = top.RefTo();
    n.overScore = over.RefTo();
    if (withShadow) {
      // The shadow has no parent, so the obstacle does not carry it along; it follows only if it
      // is placed anew as the ninja moves.
      tr::SceneObject& sh = w.CreateObject("shadow");
      sh.localPosition = {x, y, 0};
      n.shadow = sh.RefTo();
    }
    return n;
  }
};

// Without an animator this gives an empty string, which fails a comparison with a state name
// instead of crashing the test.
std::string StateOf(const Ninja& n) { return n.animator ? n.animator->CurrentState() : std::string(); }

TEST(NinjaTest, TomatoNinjaSmellsThrowsNearTheHeroAndReleasesOnTheEvent) {
  struct Case {
    float scale;
    bool gameOver;
  };
  // The mirrored figure must throw from its other side, and a finished run must not hold the throw
  // back.
  for (const Case& c : {Case{1, false}, Case{-1, false}, Case{1, true}}) {
    SCOPED_TRACE(c.scale);
    NinjaRig rig;
    rig.tw.master->run.gameOver = c.gameOver;
    Ninja& n = rig.Make(1.5f, -0.045f, true, 0.01f, c.scale);
    rig.tw.Step();
    EXPECT_EQ(StateOf(n), "Anim_ninja_idle");
    EXPECT_EQ(rig.smells, 1);

    int frames = 1;
    while (n.hasTomato && frames < 100) {
      rig.tw.Step();
      ++frames;
    }
    // From 1.5 at 0.01 a frame, x reaches 1.4 in the 10th frame (allowing for rounding).
    EXPECT_NEAR(frames, 10, 1);
    EXPECT_LE(n.Obj().Position().x, 1.4f);
    EXPECT_EQ(rig.smells, frames);  // one puff every carrying frame, none after
    EXPECT_EQ(StateOf(n), "Anim_ninja_throw");
    EXPECT_TRUE(rig.tomatoes.empty());

    // The tomato leaves the hand when the throw reaches its release frame, 0.2 s in.
    int wait = 0;
    while (rig.tomatoes.empty() && wait < 60) {
      rig.tw.Step();
      ++wait;
    }
    EXPECT_EQ(wait, 11);  // the throw's 12th animator step; the first was in the frame it started
    ASSERT_EQ(rig.tomatoes.size(), 1u);
    const tr::Vec3 hand = n.Obj().Position();
    // With scale 1 the tomato starts 0.17495 to the left of the figure, with -1 the same distance
    // to the right.
    EXPECT_NEAR(rig.tomatoes[0]->Position().x, hand.x - 0.17495f * c.scale, 1e-5);
    EXPECT_NEAR(rig.tomatoes[0]->Position().y, hand.y + 0.2051f, 1e-5);
    // The new tomato shares the counter, so this also shows that it makes no puff in the frame it
    // is made.
    EXPECT_EQ(rig.smells, frames);
    rig.tw.Step(30);
    EXPECT_EQ(rig.tomatoes.size(), 1u);  // one tomato only
  }
}

TEST(NinjaTest, TomatoFliesInAnArcSplatsAtTheStreetAndMovesWithIt) {
  std::vector<int> landedAfter;
  for (float y0 : {0.4f, 0.1f, -0.3f}) {
    SCOPED_TRACE(y0);
    NinjaRig rig;
    rig.tw.master->run.streetSpeed = 0.03f;
    tr::SceneObject* t = rig.tw.world.Instantiate(rig.tomato, {3, y0, 0});
    tr::Ref<tr::SceneObject> ref = t->RefTo();
    Tomato& tom = *t->GetComponent<Tomato>();
    int frames = 0;
    float x = 3;
    while (!tom.onGround && frames < 200) {
      rig.tw.Step();
      ++frames;
      // The landing frame still moves at the flight speed of 0.08; the street speed takes over in
      // the next step.
      EXPECT_NEAR(t->Position().x, x - 0.08f, 1e-5);
      x = t->Position().x;
      if (!tom.onGround) {
        EXPECT_FLOAT_EQ(tom.animator->speed, 0);
      }
    }
    ASSERT_TRUE(tom.onGround);
    EXPECT_FLOAT_EQ(t->Position().y, -0.45f);
    EXPECT_FLOAT_EQ(tom.animator->speed, 1);
    EXPECT_EQ(rig.smells, frames);
    landedAfter.push_back(frames);

    rig.tw.Step();
    EXPECT_NEAR(t->Position().x, x - 0.03f, 1e-5);
    EXPECT_FLOAT_EQ(t->Position().y, -0.45f);
    EXPECT_EQ(rig.smells, frames);

    while (ref && t->Position().x >= -3) rig.tw.Step();
    rig.tw.Step();
    EXPECT_FALSE(ref);
  }
  // The starts run from high to low, so the flight times must not grow. Read backwards they
  // ascend, which allows ties; the next check demands that the highest start takes longer than the
  // lowest.
  EXPECT_TRUE(std::is_sorted(landedAfter.rbegin(), landedAfter.rend()));
  EXPECT_GT(landedAfter.front(), landedAfter.back());
}

TEST(NinjaTest, TomatoDoneforRemovesIt) {
  NinjaRig rig;
  tr::SceneObject* t = rig.tw.world.Instantiate(rig.tomato, {1, 0, 0});
  tr::Ref<tr::SceneObject> ref = t->RefTo();
  rig.tw.Step();
  t->GetComponent<Tomato>()->Donefor();
  rig.tw.Step();
  EXPECT_FALSE(ref);
}

TEST(NinjaTest, JumpingNinjasByStage) {
  struct Case {
    int stage;
    int minJumpers, maxJumpers;  // of 200 plain ninjas
  };
  // Of 200 plain ninjas none may jump at stage 7 and around 15 at stage 8. Stages 21 and 60 share
  // one range around 100, so the chance is expected to have levelled off near half by then.
  for (const Case& c : {Case{7, 0, 0}, Case{8, 4, 26}, Case{21, 70, 130}, Case{60, 70, 130}}) {
    SCOPED_TRACE(c.stage);
    NinjaRig rig(c.stage);
    std::vector<Ninja*> plain, tomato;
    for (int i = 0; i < 200; ++i) plain.push_back(&rig.Make(3, -0.45f, false));
    for (int i = 0; i < 20; ++i) tomato.push_back(&rig.Make(3, -0.045f, true));
    rig.tw.Step();
    int jumpers = 0;
    for (Ninja* n : plain) {
      tr::SceneObject& root = *n->Obj().Parent();
      if (n->isJumper) {
        ++jumpers;
        EXPECT_TRUE(n->jumper);
        EXPECT_EQ(StateOf(*n), "Anim_ninja_idle_alt");
        // A jumper's stomp top and the space above it are switched off, not removed: FindChild
        // still has to find them while inactive, as its result is used at once.
        EXPECT_FALSE(root.FindChild("bouncer")->ActiveSelf());
        EXPECT_FALSE(root.FindChild("overScore")->ActiveSelf());
      } else {
        EXPECT_FALSE(n->jumper);
        EXPECT_EQ(StateOf(*n), "Anim_ninja_plain");
        EXPECT_TRUE(root.FindChild("bouncer")->ActiveSelf());
      }
    }
    for (Ninja* n : tomato) EXPECT_FALSE(n->isJumper);
    EXPECT_GE(jumpers, c.minJumpers);
    EXPECT_LE(jumpers, c.maxJumpers);
  }
}

TEST(NinjaTest, JumpingNinjaLeapsOnceAtHalfAUnitAndLandsForGood) {
  NinjaRig rig(40);
  std::vector<Ninja*> all;
  // Twelve are made so that at least one is a jumper: at a chance near half, none in twelve would
  // be 1 in 4096.
  for (int i = 0; i < 12; ++i) all.push_back(&rig.Make(0.7f, -0.45f, false, 0.01f, 1, true));
  rig.tw.Step();
  auto it = std::find_if(all.begin(), all.end(), [](Ninja* n) { return n->isJumper; });
  ASSERT_NE(it, all.end());
  Ninja& n = **it;
  // The root at -0.45 plus the figure's 0.1 gives -0.35, the height the leap starts from and must
  // return to.
  const float ground = n.ystart;
  EXPECT_NEAR(ground, -0.35f, 1e-6);

  while (n.jumper) rig.tw.Step();
  EXPECT_LE(n.Obj().Position().x, 0.5f);
  EXPECT_GT(n.Obj().Position().x, 0.48f);
  EXPECT_EQ(StateOf(n), "Anim_ninja_jump");
  EXPECT_FALSE(n.onGround);
  EXPECT_FLOAT_EQ(n.yspeed, 0.042f);
  EXPECT_NEAR(n.Obj().Position().y, ground + 0.01f, 1e-5);

  float peak = ground;
  int air = 0;
  tr::SceneObject& shadow = *n.shadow;
  while (!n.onGround && air < 300) {
    rig.tw.Step();
    ++air;
    peak = std::max(peak, n.Obj().Position().y);
    if (air == 40) {
      // The shadow follows below and shrinks with the height (it is stepped before the ninja moves).
      EXPECT_NEAR(shadow.Position().x, n.Obj().Position().x, 1e-5);
      EXPECT_NEAR(shadow.Position().y, -0.45f, 1e-6);
      // If the scale drops by half the height, as in the last check of this test, then near the
      // top, at about 0.9 + 0.1 above the shadow, it is around 0.5.
      EXPECT_LT(shadow.localScale.x, 0.6f);
    }
  }
  // Height and duration agree with a constant pull: rising 0.9 from a speed of 0.042 takes about 2
  // x 0.9 / 0.042 = 43 frames, and twice that is 86 in the air.
  EXPECT_NEAR(peak - ground, 0.9f, 0.05f);
  EXPECT_NEAR(air, 85, 4);
  EXPECT_FLOAT_EQ(n.Obj().Position().y, ground);
  EXPECT_EQ(StateOf(n), "Anim_ninja_idle_alt");

  rig.tw.Step(120);
  EXPECT_TRUE(n.onGround);
  EXPECT_FALSE(n.jumper);
  EXPECT_FLOAT_EQ(n.Obj().Position().y, ground);
  EXPECT_EQ(StateOf(n), "Anim_ninja_idle_alt");
  EXPECT_NEAR(shadow.localScale.x, 1 - 0.5f * 0.1f, 1e-5);  // the figure stands 0.1 above the shadow
}

}  // namespace
