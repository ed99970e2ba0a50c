// Fewer flashes and the assist in the run: the hero's protection without blinking and his gold
// sparkles undrawn (the same sparkles, only unseen), and the assist's pace and easier bonus.
#include <gtest/gtest.h>

#include "PlayerTestRig.h"

namespace {

using playertest::Rig;

TEST(ComfortRun, WithFewerFlashesProtectionIsASteadyDimAndGoldASteadyGlow) {
  Rig r;
  r.master().options.optionsFewerFlashes = 1;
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
    const auto sparkles = r.Named("Sparkle");
    ASSERT_FALSE(sparkles.empty());
    for (tr::SceneObject* s : sparkles) ASSERT_EQ(s->GetComponent<tr::SpriteRenderer>()->color.a, 0) << "frame " << f;
  }
  r.Step();  // the gold ends into ordinary protection, steady too
  EXPECT_FALSE(r.p->invincibility);
  r.Step(7);
  EXPECT_EQ(r.sr->color.a, 0.5f);
}

TEST(ComfortRun, TheAssistSetsThePaceAndSpacesTheLevelEightPressesFurther) {
  for (int assist : {0, 1, 2}) {
    SCOPED_TRACE(assist);
    Rig r;
    r.master().options.optionsAssist = assist;
    r.master().run.stage = 4;
    r.world().RegisterScene("Scene_run", [](tr::World&) {});
    r.world().LoadScene("Scene_run");
    const float pace[] = {1.0f, 0.85f, 0.7f};
    EXPECT_NEAR(r.master().run.targetSpeed, (0.024f + 0.0005f * 4) * pace[assist], 1e-6);
  }
  // Twenty presses 30 frames apart: too slow for the bonus, but within the assisted window.
  for (int assist : {0, 1}) {
    SCOPED_TRACE(assist);
    Rig r;
    r.master().options.optionsAssist = assist;
    r.master().run.stage = 8;
    for (int i = 0; i < 20; ++i) {
      if (i > 0) r.Step(30);
      r.p->JumpPressed();
      r.p->JumpReleased();
    }
    EXPECT_EQ(r.master().run.bonus, assist == 1);
  }
}

}  // namespace
