// Obstacles: motion, dip, facing, removal, hits and destruction; grannies, cars and the wreck.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "run/Car.h"
#include "run/EffectCardead.h"
#include "run/Granny.h"
#include "run/Obstacle.h"
#include "run/ObstacleHandler.h"
#include "run/Player.h"
#include "scenes/RunParts.h"
#include "support/TestWorld.h"

namespace {

// Builds small worlds holding a few obstacles, steps them frame by frame and checks where they
// are, what they score and what they leave behind. The rig puts the Obstacle on a root object and
// the Granny or Car on its figure child, so a test that holds one reaches the other through the
// parent. Death effects are templates that record the objects they build, which lets a test count
// them and read their place and look. Fields and the stage are set before the first step, and
// positions or looks needed later are read before the obstacle is destroyed. The last test uses
// the run scene's own spawner rows instead.
void AddStates(tr::SpriteAnimator& a, const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    auto s = std::make_shared<tr::AnimState>();
    s->name = n;
    s->frames.resize(2);
    a.states.push_back(s);
  }
  a.startState = names.front();
}

const std::vector<std::string> kCarLooks = {"Anim_car_0", "Anim_car_1", "Anim_car_2"};

// Seeds the random generator on construction, so every rig starts from the same sequence and the
// car counts below repeat from run to run. The effect templates capture this rig's address, so it
// must stay in place and outlive any use of them.
struct ObstacleRig {
  trtest::TestWorld tw;
  std::vector<tr::SceneObject*> effects;  // what the death-effect templates built

  ObstacleRig() { tr::Random::Seed(42); }

  // The callback runs when the template is instantiated, not here, so effects stays empty until
  // something really spawns one. With withAnimator the built object can show all four car looks
  // and carries EffectCardead; without it, it is a bare marker.
  tr::TemplateRef Effect(const std::string& name, bool withAnimator = false) {
    return std::make_shared<const tr::Template>(tr::Template{
        name, [this, withAnimator](tr::SceneObject& root) {
          effects.push_back(&root);
          if (withAnimator) {
            root.AddComponent<tr::SpriteRenderer>();
            AddStates(root.AddComponent<tr::SpriteAnimator>(), {"Anim_car_0", "Anim_car_1", "Anim_car_2", "Anim_car_ninja"});
            root.AddComponent<EffectCardead>();
          }
        }});
  }
  // An obstacle at (x, y) with a figure child 0.1 above it.
  Obstacle& Make(float x, float y, const std::string& figure = "figure") {
    tr::SceneObject& root = tw.world.CreateObject("obstacle");
    root.localPosition = {x, y, 0};
    root.AddComponent<tr::SpriteRenderer>();
    tr::SceneObject& fig = tw.world.CreateObject(figure, &root);
    fig.localPosition = {0, 0.1f, 0};
    auto& o = root.AddComponent<Obstacle>();
    o.deathEffect = Effect("boom");
    return o;
  }
  // Returns the component on the figure; the Obstacle sits on its parent.
  Granny& MakeGranny(float x, float y) {
    Obstacle& o = Make(x, y, "granny");
    tr::SceneObject& fig = *o.Obj().Children().front();
    fig.AddComponent<tr::SpriteRenderer>();
    AddStates(fig.AddComponent<tr::SpriteAnimator>(), {"Anim_granny_walk", "Anim_granny_angry"});
    return fig.AddComponent<Granny>();
  }
  // The car gets its own "wreck" effect besides the obstacle's "boom", so a test can tell by name
  // which of the two was spawned. The Bounce box hangs below the figure and starts 0.8 wide, the
  // size a plain car keeps.
  Car& MakeCar(float x, float y) {
    Obstacle& o = Make(x, y, "car");
    tr::SceneObject& fig = *o.Obj().Children().front();
    fig.AddComponent<tr::SpriteRenderer>();
    AddStates(fig.AddComponent<tr::SpriteAnimator>(), {"Anim_car_0", "Anim_car_1", "Anim_car_2", "Anim_car_ninja"});
    tr::SceneObject& top = tw.world.CreateObject("bounce", &fig);
    top.tag = "Bounce";
    auto& box = top.AddComponent<tr::Collider>();
    box.offset = {0, 0.3f};
    box.size = {0.8f, 0.1f};
    auto& car = fig.AddComponent<Car>();
    car.allPossibleAnims = kCarLooks;
    // The car holds a reference to the box on its child object, and the look test reads the box
    // back through it.
    car.bounceCollider = box.RefTo(&box);
    car.deathEffect = Effect("wreck", true);
    return car;
  }
  void Street(float s) { tw.master->run.streetSpeed = s; }
};

TEST(ObstacleTest, MovesWithTheStreetOrAtItsOwnFixedSpeed) {
  struct Case {
    float staticSpeed, constantSpeed, street, perFrame;
  };
  // A non-zero staticSpeed replaces both other speeds; otherwise the street's speed and
  // constantSpeed add up. So 0.03 + 0.01 gives 0.04 a frame, and 30 frames take the obstacle from
  // 2 to 0.8, while a staticSpeed of 0.02 gives 0.02 whatever the others are.
  for (const Case& c : {Case{0, 0, 0.03f, 0.03f}, Case{0, 0.01f, 0.03f, 0.04f}, Case{0.02f, 0, 0.03f, 0.02f},
                        Case{0.02f, 0.01f, 0, 0.02f}, Case{0, 0.01f, 0, 0.01f}}) {
    ObstacleRig rig;
    rig.Street(c.street);
    Obstacle& o = rig.Make(2, -0.45f);
    o.staticSpeed = c.staticSpeed;
    o.constantSpeed = c.constantSpeed;
    rig.tw.Step(30);
    const tr::Vec3 p = o.Obj().Position();
    EXPECT_NEAR(p.x, 2 - 30 * c.perFrame, 1e-4) << c.staticSpeed << " " << c.constantSpeed << " " << c.street;
    EXPECT_NEAR(p.y, -0.45f, 1e-6);
    EXPECT_NEAR(o.speed, c.perFrame, 1e-6);
  }
}

TEST(ObstacleTest, StompDipLowersItAndLiftsItBackOverFiveFrames) {
  ObstacleRig rig;
  Obstacle& o = rig.Make(1, -0.45f);
  rig.tw.Step();
  o.JumpOn();
  EXPECT_FLOAT_EQ(o.yoffset, 0.05f);
  // Each frame takes 0.01 off yoffset and the obstacle sits lower by what is left: 0.05 becomes
  // 0.04 after the first frame, and the fifth brings it back to its old height.
  for (float lowered : {0.04f, 0.03f, 0.02f, 0.01f}) {
    rig.tw.Step();
    EXPECT_NEAR(o.Obj().Position().y, -0.45f - lowered, 1e-4);
  }
  rig.tw.Step();
  EXPECT_NEAR(o.Obj().Position().y, -0.45f, 1e-4);
  EXPECT_LE(o.yoffset, 1e-4f);
  rig.tw.Step(10);
  EXPECT_NEAR(o.Obj().Position().y, -0.45f, 1e-4);  // no further drift

  // A long frame does not overshoot the dip into a lasting lift.
  o.JumpOn();
  // One frame as long as twenty would take off 0.2, four times the whole dip, so yoffset has to
  // stop at 0 instead of going negative.
  rig.tw.world.Frame(trtest::kFrame60 * 20);
  EXPECT_FLOAT_EQ(o.yoffset, 0);
  rig.tw.Step();
  EXPECT_FLOAT_EQ(o.Obj().Position().y, -0.45f);
}

TEST(ObstacleTest, TurnsToFaceTheHero) {
  struct Case {
    float x, heroX, scale;
  };
  // Only an obstacle left of the hero is mirrored, by an x scale of -1. Standing at the same x
  // counts as not left, so the scale stays 1.
  for (const Case& c : {Case{1, 0, 1}, Case{0, 0, 1}, Case{-1, 0, -1}}) {
    ObstacleRig rig;
    tr::SceneObject& hero = rig.tw.world.CreateObject("Player");
    hero.localPosition = {c.heroX, -0.45f, 0};
    auto& p = hero.AddComponent<Player>();
    p.SetEnabled(false);  // only its position matters here
    rig.tw.master->currentPlayer = p.RefTo(&p);
    Obstacle& o = rig.Make(c.x, -0.45f);
    o.turnToPlayer = true;
    rig.tw.Step();
    EXPECT_FLOAT_EQ(o.Obj().localScale.x, c.scale) << c.x;
    EXPECT_FLOAT_EQ(o.Obj().localScale.y, 1);
  }
  ObstacleRig alone;  // no hero: left as it is
  Obstacle& o = alone.Make(-1, -0.45f);
  o.turnToPlayer = true;
  alone.tw.Step();
  EXPECT_FLOAT_EQ(o.Obj().localScale.x, 1);
}

TEST(ObstacleTest, LeavesTheSceneAtTheEdges) {
  struct Case {
    float x;
    bool gone;
  };
  // The limit itself counts as outside: 4.99 stays and 5 goes, and the same holds on the left.
  for (const Case& c : {Case{4.99f, false}, Case{5, true}, Case{-4.99f, false}, Case{-5, true}, Case{7, true}}) {
    ObstacleRig rig;
    Obstacle& o = rig.Make(c.x, -0.45f);
    // A Ref turns empty once its object is destroyed, so it can be tested after the step where a
    // plain reference would dangle. The second one shows that the figure goes together with its
    // parent.
    tr::Ref<tr::SceneObject> ref = o.Obj().RefTo();
    tr::Ref<tr::SceneObject> figure = o.Obj().Children().front()->RefTo();
    rig.tw.Step();
    EXPECT_EQ(!ref, c.gone) << c.x;
    EXPECT_EQ(!figure, c.gone) << c.x;
  }
}

TEST(ObstacleTest, GotHitMarksItUsedAndAngersAGranny) {
  ObstacleRig rig;
  Obstacle& plain = rig.Make(1, -0.45f);
  plain.GotHit();
  EXPECT_TRUE(plain.usedAlready);

  Granny& g = rig.MakeGranny(1.5f, -0.45f);
  rig.tw.Step();
  Obstacle& o = *g.Obj().Parent()->GetComponent<Obstacle>();
  o.GotHit();
  EXPECT_TRUE(o.usedAlready);
  EXPECT_FALSE(g.move);
  EXPECT_EQ(g.animator->CurrentState(), "Anim_granny_angry");
}

TEST(ObstacleTest, DoneforShowsTheEffectGivesPointsAndCountsTheEnemy) {
  for (bool giveScore : {true, false}) {
    ObstacleRig rig;
    Obstacle& o = rig.Make(1, -0.45f);
    o.giveScore = giveScore;
    tr::Ref<tr::SceneObject> ref = o.Obj().RefTo();
    rig.tw.Step();
    // Read before Donefor, because the obstacle and its figure are gone after the next step. The
    // effect must appear 0.2 above the figure, not above the root.
    const tr::Vec3 fig = o.Obj().Children().front()->Position();
    rig.tw.master->run.score = 50;
    o.Donefor();
    rig.tw.Step();
    EXPECT_FALSE(ref);
    ASSERT_EQ(rig.effects.size(), 1u);
    EXPECT_NEAR(rig.effects[0]->Position().x, fig.x, 1e-6);
    EXPECT_NEAR(rig.effects[0]->Position().y, fig.y + 0.2f, 1e-6);
    // giveScore decides only about the 10 points; the defeated enemy is counted either way.
    EXPECT_EQ(rig.tw.master->run.score, giveScore ? 60 : 50);
    EXPECT_EQ(rig.tw.master->run.enemiesDefeated, 1);
  }
}

// Donefor on a granny takes 20 points each time, here 100 - 2 * 20 = 60. She stays alive and
// angry, no effect appears, no enemy is counted and, unlike after GotHit, usedAlready stays false,
// so a second call costs points again.
TEST(ObstacleTest, AGrannyIsNeverDestroyedAndCostsTwentyEachTime) {
  ObstacleRig rig;
  rig.tw.master->run.score = 100;
  Granny& g = rig.MakeGranny(1, -0.45f);
  Obstacle& o = *g.Obj().Parent()->GetComponent<Obstacle>();
  rig.tw.Step();
  o.Donefor();
  rig.tw.Step();
  o.Donefor();
  rig.tw.Step();
  EXPECT_TRUE(o.Obj().Alive());
  EXPECT_EQ(rig.tw.master->run.score, 60);
  EXPECT_EQ(rig.tw.master->run.enemiesDefeated, 0);
  EXPECT_FALSE(o.usedAlready);
  EXPECT_FALSE(g.move);
  EXPECT_EQ(g.animator->CurrentState(), "Anim_granny_angry");
  EXPECT_TRUE(rig.effects.empty());
}

TEST(ObstacleTest, GrannyWalksDownOnlyFromTwoPointTwoUntilHit) {
  ObstacleRig rig;
  Granny& right = rig.MakeGranny(3, -0.45f);
  Granny& walking = rig.MakeGranny(2.2f, -0.45f);
  // The granny at 3 is still too far right to walk and keeps her height. The one at 2.2 goes down
  // 0.001 a frame, 0.06 in 60 frames, and after GotHit the next 60 frames change nothing.
  rig.tw.Step(60);
  EXPECT_NEAR(right.Obj().Position().y, -0.35f, 1e-5);
  EXPECT_NEAR(walking.Obj().Position().y, -0.35f - 0.06f, 1e-4);
  walking.GotHit();
  rig.tw.Step(60);
  EXPECT_NEAR(walking.Obj().Position().y, -0.35f - 0.06f, 1e-4);
}

TEST(ObstacleTest, CarPicksALookAndNinjaCarsByStage) {
  struct Case {
    int stage;
    int minNinja, maxNinja;  // of 200 cars
  };
  // No ninja cars up to stage 5, a random share at 6 and 10, and only ninja cars from 20 on. The
  // bounds for the random stages are wide, as they check the rough share and not an exact count.
  for (const Case& c : {Case{5, 0, 0}, Case{6, 3, 30}, Case{10, 6, 36}, Case{20, 200, 200}, Case{40, 200, 200}}) {
    SCOPED_TRACE(c.stage);
    ObstacleRig rig;
    rig.tw.master->run.stage = c.stage;
    std::vector<Car*> cars;
    for (int i = 0; i < 200; ++i) cars.push_back(&rig.MakeCar(0, -0.45f));
    rig.tw.Step();
    int ninja = 0;
    std::vector<int> looks(kCarLooks.size());
    for (Car* car : cars) {
      ASSERT_GE(car->whichCar, 0);
      ASSERT_LT(car->whichCar, 3);
      // Counted for ninja cars too: whichCar is drawn for every car, even when the ninja look
      // covers it. An even draw gives about 67 of 200 for each look, well above the 40 asked for
      // below.
      ++looks[static_cast<size_t>(car->whichCar)];
      tr::Collider& box = *car->bounceCollider;
      if (car->animator->CurrentState() == "Anim_car_ninja") {
        ++ninja;
        // A ninja car has a box half as wide, moved left and slightly up.
        EXPECT_FLOAT_EQ(box.offset.x, -0.2f);
        EXPECT_FLOAT_EQ(box.offset.y, 0.32f);
        EXPECT_FLOAT_EQ(box.size.x, 0.4f);
        EXPECT_FLOAT_EQ(box.size.y, 0.1f);
      } else {
        EXPECT_EQ(car->animator->CurrentState(), kCarLooks[static_cast<size_t>(car->whichCar)]);
        EXPECT_FLOAT_EQ(box.size.x, 0.8f);
      }
    }
    EXPECT_GE(ninja, c.minNinja);
    EXPECT_LE(ninja, c.maxNinja);
    for (int n : looks) EXPECT_GT(n, 40);
  }
}

TEST(ObstacleTest, DestroyedCarLeavesAWreckInItsLook) {
  for (int stage : {1, 20}) {  // plain look, then always a ninja car
    ObstacleRig rig;
    rig.tw.master->run.stage = stage;
    Car& car = rig.MakeCar(1, -0.45f);
    Obstacle& o = *car.Obj().Parent()->GetComponent<Obstacle>();
    rig.tw.Step();
    const std::string look = car.animator->CurrentState();
    const tr::Vec3 at = car.Obj().Position();
    o.Donefor();
    // Checked without a step in between: Donefor itself builds the wreck, and the wreck already
    // shows the car's look.
    ASSERT_EQ(rig.effects.size(), 1u);  // the wreck, not the obstacle's own effect
    tr::SceneObject& wreck = *rig.effects[0];
    EXPECT_EQ(wreck.name, "wreck");
    EXPECT_EQ(wreck.GetComponent<tr::SpriteAnimator>()->CurrentState(), look);
    EXPECT_EQ(look, stage == 20 ? "Anim_car_ninja" : kCarLooks[static_cast<size_t>(car.whichCar)]);
    EXPECT_NEAR(wreck.Position().x, at.x, 1e-6);
    EXPECT_NEAR(wreck.Position().y, at.y + 0.2f, 1e-6);
    EXPECT_EQ(rig.tw.master->run.score, 10);
    EXPECT_EQ(rig.tw.master->run.enemiesDefeated, 1);
  }
}

TEST(ObstacleTest, WreckSpinsClockwiseFliesUpRightAndGoesAboveOnePointFive) {
  ObstacleRig rig;
  tr::SceneObject* w = rig.tw.world.Instantiate(rig.Effect("wreck", true), {0, 0, 0.5f});
  tr::Ref<tr::SceneObject> ref = w->RefTo();
  rig.tw.Step();
  EXPECT_NEAR(w->Position().x, 0.05f, 1e-5);
  EXPECT_NEAR(w->Position().y, 0.05f, 1e-5);
  // The wreck is spawned at z 0.5 and has to bring itself to 0.
  EXPECT_FLOAT_EQ(w->Position().z, 0);
  EXPECT_NEAR(w->localRotation, -20, 1e-4);  // from 0 the quaternion term is 0
  float before = w->localRotation;
  rig.tw.Step();
  const float turn = w->localRotation - before;
  EXPECT_LT(turn, -19);  // the quaternion term changes it by at most a degree
  EXPECT_GT(turn, -21);
  // 0.05 a frame up: above 1.5 in the 31st frame.
  rig.tw.Step(28);
  EXPECT_TRUE(ref);
  rig.tw.Step();
  EXPECT_FALSE(ref);
}

}  // namespace

// The run scene's own car: its wreck must be able to show every look the car can have.
TEST(ObstacleTest, SceneCarWreckShowsTheCarsLook) {
  for (int stage : {1, 20}) {  // a plain look, then always the ninja car
    trtest::TestWorld tw("Scene_run", [](tr::World& w) { scenes::run::BuildSpawner(w); });
    tw.master->run.stage = stage;
    auto* handler = tw.world.FindFirst<ObstacleHandler>();
    ASSERT_NE(handler, nullptr);
    Obstacle* car = nullptr;
    // Tries the rows in order until one builds an obstacle with a Car in it. Rows without an
    // obstacle are skipped, and those built on the way stay in the world.
    for (const ObstacleHandler::SpawnRow& row : handler->rows) {
      tr::SceneObject* o = row.obstacle ? tw.world.Instantiate(row.obstacle, {1, -0.45f, 0}) : nullptr;
      Obstacle* ob = o ? o->GetComponent<Obstacle>() : nullptr;
      if (ob && ob->Obj().GetComponentInChildren<Car>(true)) {
        car = ob;
        break;
      }
    }
    ASSERT_NE(car, nullptr);
    tw.Step();
    // The look is read from the car rather than expected by name, so the check holds whichever
    // plain look was drawn at stage 1.
    const std::string look = car->Obj().GetComponentInChildren<Car>()->animator->CurrentState();
    if (stage == 20) {
      EXPECT_EQ(look, "Anim_car_ninja");
    }
    car->Donefor();
    auto* wreck = tw.world.FindFirst<EffectCardead>();
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->Obj().GetComponent<tr::SpriteAnimator>()->CurrentState(), look);
  }
}
