// The calm screen and the assist in the run: the hero's protection without blinking, a camera
// that does not shake, and the assist's slower street and longer breather after a hurt.
#include <gtest/gtest.h>

#include "PlayerTestRig.h"

namespace {

using playertest::ObstacleRig;
using playertest::Rig;

TEST(ComfortRun, ACalmHeroShowsProtectionAsASteadyDimAndGoldAsGold) {
  Rig r;
  r.master().options.optionsCalm = 1;
  r.p->inviFrames = 100;
  for (int f = 1; f <= 110; ++f) {
    r.Step();
    ASSERT_EQ(r.sr->color.a, r.p->inviFrames > 0 ? 0.5f : 1.0f) << "frame " << f;
  }
  r.p->invincibility = true;
  r.p->inviFrames = 30;
  for (int f = 1; f <= 30; ++f) {
    r.Step();
    ASSERT_EQ(r.sr->color.a, 1.0f) << "gold, frame " << f;
  }
  r.Step();  // the gold ends into ordinary protection, steady too
  EXPECT_FALSE(r.p->invincibility);
  r.Step(7);
  EXPECT_EQ(r.sr->color.a, 0.5f);
}

TEST(ComfortRun, ACalmCameraStandsStill) {
  Rig r;
  r.master().options.optionsCalm = 1;
  tr::Camera* cam = r.world().MainCamera();
  ASSERT_NE(cam, nullptr);
  r.master().ShakeCam(0.04f);
  for (int i = 0; i < 30; ++i) {
    ASSERT_EQ(cam->Obj().Position().y, 0) << i;
    r.Step();
  }
  EXPECT_LE(r.master().run.shake, 0);
}

TEST(ComfortRun, TheAssistSlowsTheStreetAndLengthensTheBreatherAfterAHurt) {
  for (int assist : {0, 1}) {
    SCOPED_TRACE(assist);
    Rig r;
    r.master().options.optionsAssist = assist;
    r.master().run.stage = 4;
    r.world().RegisterScene("Scene_run", [](tr::World&) {});
    r.world().LoadScene("Scene_run");
    EXPECT_NEAR(r.master().run.targetSpeed, (0.024f + 0.0005f * 4) * (assist ? 0.8f : 1.0f), 1e-6);
  }
  for (int assist : {0, 1}) {
    SCOPED_TRACE(assist);
    Rig r;
    r.master().options.optionsAssist = assist;
    ObstacleRig o = r.MakeObstacle();
    r.p->OnContact(*o.body);
    EXPECT_EQ(r.p->inviFrames, assist ? 160.0f : 100.0f);
    EXPECT_EQ(r.master().run.hp, 5) << "a hurt costs what it always does";
  }
}

}  // namespace
