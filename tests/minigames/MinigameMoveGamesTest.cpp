// The games that move things: the bras (steering by halves, throwing without repeats, hit or
// dodged but never both), the mail (swipes judged only on an arrived letter, one letter at a
// time) and the tap ball.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "minigames/Bras.h"
#include "minigames/MinigameBras.h"
#include "minigames/MinigamePostcards.h"
#include "minigames/MinigameTapball.h"
#include "support/MinigameRig.h"

namespace {

using trtest::MinigameRig;

// ---------------------------------------------------------------- bras

// The hero with a bra template that carries a collider and no pictures.
struct BrasRig {
  // Members are initialised in the order they are declared. The scene builder inside rig writes
  // hero and reads bra, so both must stand above rig; a hero declared below it would be reset to
  // null after the builder had set it.
  MinigameBras* hero = nullptr;
  tr::TemplateRef bra = std::make_shared<const tr::Template>(tr::Template{"Bra", [](tr::SceneObject& root) {
                                                                            root.AddComponent<tr::Collider>().size = {0.2f, 0.1f};
                                                                            root.AddComponent<Bras>();
                                                                          }});
  MinigameRig rig{[this](tr::World& w, MinigameMaster& mm) {
    tr::SceneObject& o = w.CreateObject("Tamu");
    o.localPosition = {0, -0.32f, 0};
    auto& box = o.AddComponent<tr::Collider>();
    box.size = {0.22f, 0.42f};
    // Half the height, so the box stands on the object's origin: from y = -0.32 up to 0.10 in the
    // world, and 0.11 to either side.
    box.offset = {0, 0.21f};
    hero = &o.AddComponent<MinigameBras>();
    hero->minigameMaster = mm.RefTo(&mm);
    hero->prefabBras = bra;
  }};
  [[nodiscard]] std::vector<Bras*> Live() {
    std::vector<Bras*> out;
    for (tr::Component* c : rig.W().AllComponents())
      if (auto* b = dynamic_cast<Bras*>(c); b && b->Alive()) out.push_back(b);
    return out;
  }
};

TEST(MinigameBras, AFingerSteersByItsHalfOfTheScreenAndNoneBringsHimBack) {
  struct Case {
    const char* name;
    bool finger;
    float screenX;
    float lane;
  };
  // The two middle cases pin the boundary: 640 itself still counts as the left half, and only 641
  // steers right.
  const Case cases[] = {
      {"no finger", false, 0, 0},
      {"far left", true, 10, -0.75f},
      {"exactly half the width", true, 640, -0.75f},
      {"just past the half", true, 641, 0.75f},
      {"far right", true, 1270, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrasRig r;
    r.hero->braInterval = 1e9f;  // no throwing here
    // He starts off centre, so the case without a finger passes only if he really walks back to 0.
    r.hero->Obj().localPosition.x = 0.3f;
    if (c.finger) r.rig.Finger(0, tr::TouchPhase::Began, {c.screenX, 300});
    r.rig.tw.Step(30);
    // The target must be exact, while the position only has to have closed in on it after 30
    // frames.
    EXPECT_EQ(r.hero->destinationx, c.lane);
    EXPECT_NEAR(r.hero->Obj().Position().x, c.lane, 1e-4f);
  }
}

TEST(MinigameBras, ThrowsComeAtTheRhythmAndNeverTwiceFromOneLane) {
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    BrasRig r;
    // Seeded after the rig is built, so numbers drawn during the build do not shift the throws.
    tr::Random::Seed(seed);
    std::vector<int> lanes, frames;
    // Forty seconds of frames. With the first throw near frame 61 and one every 45 after it, that
    // makes about 52 throws, just enough for the check of more than 50 below.
    for (int f = 2; f <= 60 * 40; ++f) {
      const int before = r.hero->previousDrop;
      const float interval = r.hero->braInterval;
      r.rig.tw.Step();
      // A rise of braInterval across a step is taken as the sign that a throw happened in that
      // step.
      if (r.hero->braInterval > interval) {
        lanes.push_back(r.hero->previousDrop);
        frames.push_back(f);
        EXPECT_NE(r.hero->previousDrop, before);
      }
    }
    ASSERT_GT(lanes.size(), 50u);
    EXPECT_NEAR(frames[0], 61, 1);
    for (size_t i = 1; i < lanes.size(); ++i) {
      EXPECT_NE(lanes[i], lanes[i - 1]);
      // 45 frames are 0.75 s at 60 frames a second.
      EXPECT_NEAR(frames[i] - frames[i - 1], 45, 1);
    }
    // Avoiding a repeat could be met by swapping between two lanes, so all three must turn up.
    EXPECT_EQ(std::set<int>(lanes.begin(), lanes.end()).size(), 3u);
  }
}

TEST(MinigameBras, ABraThatHitsIsNotAlsoDodgedAndOnlyHitsWhilePlaying) {
  struct Case {
    const char* name;
    bool playing;
    float x;  // where it comes down: on him, or a lane away
    int points;
  };
  // A hit costs 10 and a dodge earns 5. After the end a bra falling on him no longer hits, so it
  // drops past and counts as dodged.
  const Case cases[] = {
      {"falling on him while playing", true, 0, -10},
      {"falling beside him", true, 0.75f, 5},
      {"falling on him after the end", false, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrasRig r;
    r.hero->braInterval = 1e9f;
    if (c.playing)
      r.rig.Go();
    else
      r.rig.End();
    r.rig.tw.master->run.score = 100;
    // A bra at the top of its flight, about to fall.
    Bras* made = r.rig.W().Instantiate(r.bra, {c.x, 0.77f, 0})->GetComponent<Bras>();
    // The bra is destroyed during the loop. The reference then tests false, where the plain
    // pointer would dangle.
    const tr::Ref<Bras> b = made->RefTo(made);
    // This bra is made directly and not thrown by the hero, so the test links it to him itself.
    b->minigameBras = r.hero->RefTo(r.hero);
    r.rig.tw.Step();
    b->yspeed = 0;
    bool hit = false;
    for (int i = 0; i < 150 && b; ++i) {
      r.rig.tw.Step();
      // The first drop of the score marks the frame of the hit, and the checks inside run only in
      // that frame.
      if (!hit && r.rig.Score() < 100) {
        hit = true;
        EXPECT_TRUE(b->scored);
        EXPECT_TRUE(b->canHit);  // it flies on
        EXPECT_TRUE(r.rig.tw.master->SequenceRunning("Shake"));
      }
    }
    EXPECT_EQ(hit, c.points < 0);
    EXPECT_FALSE(b);  // gone below -1
    // A bra that hit must not earn the dodge as well when it leaves: 100 - 10 stays 90 and does
    // not become 95.
    EXPECT_EQ(r.rig.Score(), 100 + c.points);
  }
}

// ---------------------------------------------------------------- mail

struct MailRig {
  // The template hands itself to each letter as the prefab for the next one. The builder reads the
  // member through this when it runs, by which time letter has been assigned.
  tr::TemplateRef letter = std::make_shared<const tr::Template>(tr::Template{"Letter", [this](tr::SceneObject& root) {
                                                                               root.AddComponent<tr::SpriteRenderer>();
                                                                               auto& p = root.AddComponent<MinigamePostcards>();
                                                                               p.allSprites = {nullptr, nullptr};
                                                                               p.letterPrefab = letter;
                                                                             }});
  MinigameRig rig{[this](tr::World& w, MinigameMaster&) {
    tr::SceneObject& first = w.CreateObject("Letter");
    // The first letter is built by the same template as its successors, so all of them have the
    // same setup.
    letter->build(first);
    first.localPosition = {0, 1.22f, 0};
  }};
  // Collects the letters that are still alive, passing over a destroyed one that the world may
  // still list.
  [[nodiscard]] std::vector<MinigamePostcards*> Live() {
    std::vector<MinigamePostcards*> out;
    for (tr::Component* c : rig.W().AllComponents())
      if (auto* p = dynamic_cast<MinigamePostcards*>(c); p && p->Alive()) out.push_back(p);
    return out;
  }
  // Needs at least one living letter. Once a letter has flown out, the same call gives its
  // successor, so a test that follows one letter keeps its own pointer or reference.
  [[nodiscard]] MinigamePostcards& Letter() { return *Live().front(); }
  // Steps until the letter accepts swipes, for at most 30 frames. A failed ASSERT_TRUE here
  // returns from this helper only; the calling test runs on.
  void Arrive() {
    for (int i = 0; i < 30 && !Letter().active; ++i) rig.tw.Step();
    ASSERT_TRUE(Letter().active);
  }
};

TEST(MinigamePostcards, ASwipeOnAnArrivedLetterSendsItToItsSide) {
  struct Case {
    const char* name;
    int kind;
    float dx;  // the swipe's length in world units, to the right when positive
    int points;
    bool shake;
  };
  // Kind 1 belongs on the left and kind 0 on the right. The right side earns 10, the wrong one
  // costs 10 and shakes, and a swipe of 0.15 decides nothing.
  const Case cases[] = {
      {"fan mail to the left", 1, -1, 10, false}, {"fan mail to the right", 1, 1, -10, true},
      {"a bill to the right", 0, 1, 10, false},   {"a bill to the left", 0, -1, -10, true},
      {"too short a swipe", 1, -0.15f, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailRig r;
    r.rig.Go();
    r.rig.tw.master->run.score = 50;
    r.Arrive();
    // Set after the arrival, so the case decides the kind whatever the letter had before.
    r.Letter().type = c.kind;
    r.rig.Swipe({0, 0}, {c.dx, 0});
    EXPECT_EQ(r.rig.Score(), 50 + c.points);
    EXPECT_EQ(r.Letter().chosen, c.points != 0);
    if (c.points != 0) {
      // The side follows the swipe and not whether it was right: a bill swiped left still flies to
      // -2.5.
      EXPECT_EQ(r.Letter().destinationx, c.dx < 0 ? -2.5f : 2.5f);
    }
    EXPECT_EQ(r.rig.tw.master->SequenceRunning("Shake"), c.shake);
  }
}

TEST(MinigamePostcards, ALetterStillDroppingInReadsNoSwipe) {
  MailRig r;
  r.rig.Go();
  r.rig.tw.master->run.score = 50;
  MinigamePostcards& l = r.Letter();
  // Far up, so that it is still dropping in when the swipe's three frames are over.
  l.Obj().localPosition.y = 50;
  r.rig.Swipe({0, 0}, {-1, 0});
  EXPECT_FALSE(l.active);
  EXPECT_FALSE(l.chosen);
  EXPECT_EQ(r.rig.Score(), 50);
}

TEST(MinigamePostcards, ASwipedLetterIsDoneAndTheNextComesOnlyOnceItHasFlownOut) {
  MailRig r;
  r.rig.Go();
  r.Arrive();
  MinigamePostcards* first = &r.Letter();
  first->type = 1;
  r.rig.Swipe({0, 0}, {-1, 0});
  ASSERT_TRUE(first->chosen);
  // Taken after the first swipe, so the comparison below shows only what the second one does.
  const int score = r.rig.Score();
  // A second swipe at it while it flies reads nothing.
  r.rig.Swipe({0, 0}, {1, 0});
  EXPECT_EQ(r.rig.Score(), score);
  // It flies out alone; in the frame it passes -2.3 the next is made at the top and it goes.
  const tr::Ref<MinigamePostcards> flying = first->RefTo(first);
  for (int i = 0; i < 60 && flying; ++i) {
    r.rig.tw.Step();
    // The letter can go within the step just taken, so the reference is tested again before it is
    // used.
    if (!flying) break;
    EXPECT_GT(flying->Obj().Position().x, -2.3f);
    EXPECT_EQ(r.Live().size(), 1u);
  }
  ASSERT_FALSE(flying);
  const std::vector<MinigamePostcards*> live = r.Live();
  // The old letter is gone and its successor already there after the same step, so there is no
  // frame without a letter and none that ends with two.
  ASSERT_EQ(live.size(), 1u);
  // The new letter starts afresh: not arrived, not chosen and with no swipe offset carried over.
  EXPECT_FALSE(live.front()->active);
  EXPECT_FALSE(live.front()->chosen);
  EXPECT_EQ(live.front()->touchDir.x, 0);
}

TEST(MinigamePostcards, ATouchEndingWithoutAMoveIsJudgedByTheLastMoveTheLetterRead) {
  MailRig r;
  r.rig.Go();
  r.rig.tw.master->run.score = 50;
  r.Arrive();
  MinigamePostcards& l = r.Letter();
  l.type = 1;
  // A short drag settles nothing but leaves its offset with the letter...
  r.rig.Swipe({0, 0}, {-0.1f, 0});
  EXPECT_FALSE(l.chosen);
  // Replaces the short drag's offset with one long enough to count. The tap brings no move of its
  // own, so -0.5 sends this kind 1 letter left for 10 points: 50 becomes 60.
  l.touchDir.x = -0.5f;
  // ...and a plain tap is then judged by it.
  r.rig.Tap({0, 0});
  EXPECT_TRUE(l.chosen);
  EXPECT_EQ(r.rig.Score(), 60);
}

// ---------------------------------------------------------------- tap ball

struct BallRig {
  // This and withFrame stand above rig because its scene builder writes the one and reads the
  // other.
  MinigameTapball* ball = nullptr;
  bool withFrame;
  explicit BallRig(bool frame) : withFrame(frame) {}
  MinigameRig rig{[this](tr::World& w, MinigameMaster& mm) {
    tr::SceneObject& o = w.CreateObject("Tapball");
    auto& c = o.AddComponent<tr::Collider>();
    c.shape = tr::Collider::Shape::Circle;
    c.radius = 0.1f;
    ball = &o.AddComponent<MinigameTapball>();
    // Without a frame the handler is left unset, and the ball then takes taps without waiting for
    // a "GO!".
    if (withFrame) ball->handler = mm.RefTo(&mm);
  }};
};

TEST(MinigameTapball, ATapOnTheBallSendsItElsewhereUnlessItsFrameIsCountingIn) {
  struct Case {
    const char* name;
    bool frame, playing;
    tr::Vec2 at;
    bool jumps;
  };
  const Case cases[] = {
      {"a tap on it while playing", true, true, {0, 0}, true},
      {"a tap during \"READY?\"", true, false, {0, 0}, false},
      {"a tap beside it", true, true, {1.5f, 1}, false},
      {"a tap on it with no frame at all", false, false, {0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BallRig r(c.frame);
    if (c.playing) r.rig.Go();
    // Long enough for the ball to grow to full size, yet short of the roughly 60 frames of
    // "READY?", so the case without Go is still counting in.
    r.rig.tw.Step(40);
    EXPECT_NEAR(r.ball->Obj().localScale.x, MinigameTapball::kFullScale, 1e-3f);
    r.rig.Finger(0, tr::TouchPhase::Began, r.rig.Screen(c.at));
    r.rig.tw.Step();
    const tr::Vec3 p = r.ball->Obj().localPosition;
    if (c.jumps) {
      // The jump and the shrinking to nothing happen in the frame of the tap; growth starts one
      // frame later.
      EXPECT_EQ(r.ball->Obj().localScale.x, 0);
      EXPECT_GE(p.x, -1);
      EXPECT_LE(p.x, 1);
      EXPECT_GE(p.y, -0.4f);
      EXPECT_LE(p.y, 0.4f);
      r.rig.tw.Step();
      // Each frame closes 40 percent of the gap to full size, so the first step from 0 gives 0.4
      // of it. After 40 frames the gap is far below the 0.001 allowed above.
      EXPECT_NEAR(r.ball->Obj().localScale.x, MinigameTapball::kFullScale * 0.4f, 1e-4f);  // growing back
    } else {
      EXPECT_NEAR(r.ball->Obj().localScale.x, MinigameTapball::kFullScale, 1e-3f);
      EXPECT_EQ(p.x, 0);
      EXPECT_EQ(p.y, 0);
    }
    // The ball gives no points in any of the cases, not even when it is hit.
    EXPECT_EQ(r.rig.Score(), 0);
  }
}

}  // namespace
