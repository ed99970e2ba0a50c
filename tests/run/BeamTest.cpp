// The beam: when a press is refused, the charging pose and its shot, the recharge, the flight and
// what a shot does to what it meets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "run/Beam.h"
#include "run/BeamShooter.h"
#include "run/BeamTarget.h"
#include "run/Granny.h"
#include "run/PlayerTestRig.h"
#include "run/Tomato.h"

namespace {

using playertest::kHeroX;

constexpr int kPoseFrames = 4;  // at 10 per second: the shot leaves 0.3 s after the press

tr::SoundClip Clip(const char* name) {
  auto c = std::make_shared<tr::audio::SampleBuffer>();
  c->name = name;
  c->samples.assign(tr::audio::kSampleRate, 0.1f);
  return c;
}

// Counts the hits a "Boss" collider's owner takes.
struct Target : tr::Behaviour, BeamTarget {
  int hits = 0;
  void GetHurt() override { ++hits; }
  [[nodiscard]] const char* ClassName() const override { return "Target"; }
};

struct BeamRig : playertest::Rig {
  tr::audio::Mixer mixer;
  BeamShooter* shooter = nullptr;
  int particles = 0;  // made by the shot so far

  BeamRig() {
    world().mixer = &mixer;
    master().options.optionsSounds = 1;
    p->sndBeamLoad = Clip("beamload");
    p->sndBeam = Clip("beam");
    // The shooting poses of the game: the shot leaves on their last frame.
    for (auto& st : anim->states)
      if (st->name == "Anim_tamu_shoot" || st->name == "Anim_tamu_shootG") {
        auto pose = playertest::State(st->name, kPoseFrames, false);
        pose->events.push_back({kPoseFrames - 1, "ShootBeam"});
        st = pose;
      }
    shooter = &anim->Obj().AddComponent<BeamShooter>();
    shooter->beamPrefab = ShotTemplate();
    Step();
  }
  tr::TemplateRef ShotTemplate() {
    auto particle = std::make_shared<tr::Template>(tr::Template{"Particle", [this](tr::SceneObject& root) {
                                                                  ++particles;
                                                                  root.AddComponent<Effect>();
                                                                }});
    return std::make_shared<tr::Template>(tr::Template{"Shot", [particle](tr::SceneObject& root) {
                                                         auto& c = root.AddComponent<tr::Collider>();
                                                         c.size = {0.2f, 0.12f};
                                                         root.AddComponent<Beam>().particlePrefab = particle;
                                                       }});
  }
  [[nodiscard]] int Sounds() const { return mixer.ActiveVoices(); }
  [[nodiscard]] Beam* Shot() const {
    auto shots = Named("Shot");
    return shots.empty() ? nullptr : shots.front()->GetComponent<Beam>();
  }
  // A shot in flight at (x, y), made as the shooter makes it.
  Beam& FireAt(float x, float y) {
    tr::SceneObject* o = world().Instantiate(shooter->beamPrefab, {x, y, 0});
    return *o->GetComponent<Beam>();
  }
};

TEST(BeamTest, APressIsRefusedWhileRechargingProtectedOrChargingAndMakesNoSound) {
  struct Case {
    const char* what;
    float cooldown, inviFrames;
    bool gold, shooting, fires;
  };
  const Case cases[] = {
      {"ready", 0, 0, false, false, true},
      {"just below zero after a recharge", -0.004f, 0, false, false, true},
      {"still recharging", 0.01f, 0, false, false, false},
      {"right after a continue", 0, 200, false, false, false},
      {"protection at 50", 0, 50, false, false, false},
      {"protection just under 50", 0, 49.9f, false, false, true},
      {"gold fires whatever the protection", 0, 590, true, false, true},
      {"gold still waits for the recharge", 0.5f, 590, true, false, false},
      {"a shot already being prepared", 0, 0, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeamRig rig;
    rig.master().run.beamCooldown = c.cooldown;
    rig.p->inviFrames = c.inviFrames;
    rig.p->invincibility = c.gold;
    rig.p->shooting = c.shooting;
    const std::string before = rig.anim->CurrentState();
    rig.p->Beam();
    EXPECT_EQ(rig.Sounds(), c.fires ? 1 : 0);
    EXPECT_EQ(rig.p->shooting, c.fires || c.shooting);
    EXPECT_EQ(rig.anim->CurrentState(), c.fires ? (c.gold ? "Anim_tamu_shootG" : "Anim_tamu_shoot") : before);
  }
}

TEST(BeamTest, ThePoseReleasesOneShotAheadOfTheHeroAndTheBeamRechargesInAbout238Seconds) {
  BeamRig rig;
  rig.p->Beam();
  int frames = 0;
  while (!rig.Shot() && frames < 60) rig.Step(), ++frames;
  ASSERT_NE(rig.Shot(), nullptr);
  EXPECT_EQ(frames, 18);  // the last of four frames at 10 per second
  EXPECT_FALSE(rig.p->shooting);
  EXPECT_EQ(rig.anim->CurrentState(), "Anim_tamu_run");
  EXPECT_EQ(rig.Sounds(), 2);  // the charge, then the shot
  // Made at the shooter + (0.16, 0.16), with the recharge full.
  const tr::Vec3 at = rig.Shot()->Obj().Position();
  EXPECT_FLOAT_EQ(at.x, kHeroX + 0.16f);
  EXPECT_FLOAT_EQ(at.y, rig.Y() + 0.16f);
  EXPECT_EQ(rig.master().run.beamCooldown, 1);

  int ready = 0;
  while (rig.master().run.beamCooldown > 0) rig.Step(), ++ready;
  EXPECT_EQ(ready, 143);  // 1 / 0.42 s = 142.9 frames
  rig.p->Beam();
  EXPECT_TRUE(rig.p->shooting);
}

TEST(BeamTest, WhenGoldEndsDuringThePoseThePlainPoseGoesOnFromTheSamePointAndTheShotStillLeaves) {
  BeamRig rig;
  rig.p->invincibility = true;
  rig.p->inviFrames = 2;  // ends in the second frame
  rig.p->Beam();
  ASSERT_EQ(rig.anim->CurrentState(), "Anim_tamu_shootG");
  rig.Step(3);
  EXPECT_FALSE(rig.p->invincibility);
  EXPECT_EQ(rig.anim->CurrentState(), "Anim_tamu_shoot");
  EXPECT_NEAR(rig.anim->NormalizedTime(), 3.0f / 60 / 0.4f, 0.01f);
  rig.Step(20);
  EXPECT_NE(rig.Shot(), nullptr);
  EXPECT_FALSE(rig.p->shooting);
}

TEST(BeamTest, AShotFliesSixUnitsASecondWithATrailAndGoesSilentlyAtTwo) {
  BeamRig rig;
  Beam& b = rig.FireAt(1.0f, 0.1f);
  rig.Step();
  EXPECT_NEAR(b.Obj().Position().x, 1.1f, 1e-5f);
  EXPECT_FLOAT_EQ(b.Obj().Position().y, 0.1f);
  EXPECT_EQ(rig.particles, 1);
  const tr::Vec3 trail = rig.Named("Particle").front()->Position();
  EXPECT_LT(trail.x, 1.0f - 0.2f + 1e-4f);  // made 0.2 behind, then drifting back
  int lived = 1;
  while (rig.Shot() && lived < 20) rig.Step(), ++lived;
  EXPECT_EQ(lived, 10);          // x reaches 2 in its tenth frame
  EXPECT_EQ(rig.particles, 10);  // one a frame, no burst
}

TEST(BeamTest, AShotDestroysWhatHurtsHurtsTheBossAndFliesThroughTheRest) {
  BeamRig rig;
  playertest::ObstacleRig stomped = rig.MakeObstacle(0.5f, -0.2f);
  stomped.obstacle->usedAlready = true;
  stomped.obstacle->giveScore = true;
  const tr::Ref<tr::SceneObject> stompedObj = stomped.obstacle->Obj().RefTo();
  rig.master().run.score = 100;

  auto fly = [&](float y) {
    Beam& b = rig.FireAt(0.1f, y);
    const tr::Ref<Beam> ref = b.RefTo(&b);
    const int before = rig.particles;
    rig.Step(6);
    return std::make_pair(!ref, rig.particles - before);
  };

  // A stomped obstacle is still destroyed, for +10; the shot bursts (ten particles).
  auto [gone, made] = fly(-0.1f);
  EXPECT_TRUE(gone);
  EXPECT_GE(made, 10);
  EXPECT_FALSE(stompedObj);
  EXPECT_EQ(rig.master().run.score, 110);

  // A hurting thing of no obstacle (a ball) is left alone but still stops the shot.
  tr::Collider* ball = rig.MakeTomato();
  ball->Obj().localPosition = {0.5f, 0.3f, 0};
  const tr::Ref<tr::SceneObject> ballObj = ball->Obj().RefTo();
  std::tie(gone, made) = fly(0.3f);
  EXPECT_TRUE(gone);
  EXPECT_TRUE(ballObj);

  // A tomato is removed.
  tr::Collider* tomato = rig.MakeTomato();
  tomato->Obj().localPosition = {0.5f, 0.6f, 0};
  tomato->Obj().AddComponent<Tomato>();
  const tr::Ref<tr::SceneObject> tomatoObj = tomato->Obj().RefTo();
  std::tie(gone, made) = fly(0.6f);
  EXPECT_TRUE(gone);
  EXPECT_FALSE(tomatoObj);

  // The boss is hurt once by the nearest target above the collider.
  tr::SceneObject& boss = rig.world().CreateObject("Boss");
  auto& target = boss.AddComponent<Target>();
  tr::SceneObject& part = rig.world().CreateObject("Part", &boss);
  part.tag = "Boss";
  part.localPosition = {0.5f, 0.9f, 0};
  part.AddComponent<tr::Collider>().size = {0.3f, 0.1f};
  std::tie(gone, made) = fly(0.9f);
  EXPECT_TRUE(gone);
  EXPECT_EQ(target.hits, 1);

  // Items, stomp tops and the space above obstacles do not stop it.
  for (const char* tag : {"Collectible", "Bounce", "Overscore"}) {
    SCOPED_TRACE(tag);
    tr::SceneObject& o = rig.world().CreateObject(tag);
    o.tag = tag;
    o.localPosition = {0.5f, 1.2f, 0};
    o.AddComponent<tr::Collider>();
    const tr::Ref<tr::SceneObject> obj = o.RefTo();
    std::tie(gone, made) = fly(1.2f);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(obj);
    rig.world().Destroy(&o);
  }
}

TEST(BeamTest, AGrannyCostsTwentyAndTurnsAngryAndOneShotDestroysAtMostOneObstacle) {
  BeamRig rig;
  rig.master().run.score = 100;
  playertest::ObstacleRig granny = rig.MakeObstacle(0.5f, -0.2f);
  tr::SceneObject& fig = rig.world().CreateObject("GrannyFigure", &granny.obstacle->Obj());
  fig.AddComponent<tr::SpriteRenderer>();
  auto& a = fig.AddComponent<tr::SpriteAnimator>();
  a.states = {playertest::State("Anim_granny_walk"), playertest::State("Anim_granny_angry")};
  auto& g = fig.AddComponent<Granny>();
  rig.Step();
  rig.FireAt(0.1f, -0.1f);
  rig.Step(6);
  EXPECT_EQ(rig.master().run.score, 80);
  EXPECT_EQ(a.CurrentState(), "Anim_granny_angry");
  EXPECT_TRUE(g.Obj().Alive());
  EXPECT_EQ(rig.Shot(), nullptr);

  // Two obstacles met in the same frame: only the first goes.
  playertest::ObstacleRig one = rig.MakeObstacle(1.0f, 0.8f), two = rig.MakeObstacle(1.0f, 0.8f);
  const tr::Ref<tr::SceneObject> first = one.obstacle->Obj().RefTo(), second = two.obstacle->Obj().RefTo();
  rig.FireAt(0.8f, 0.9f);
  rig.Step(3);
  EXPECT_NE(static_cast<bool>(first), static_cast<bool>(second));
}

}  // namespace
