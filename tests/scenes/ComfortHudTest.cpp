// The player's comfort options on the run's HUD and end screens: where the hold buttons sit and how
// big they are, the new-best banner with fewer flashes, and an assisted game's ending.
#include <gtest/gtest.h>

#include "hud/Statdrawer.h"
#include "scenes/RunParts.h"
#include "support/TestWorld.h"

namespace {

// Finds a HUD element by name and gives its box on screen; a missing one fails the test but yields
// an empty box, so the checks go on. The layout test compares such boxes after reloading the scene
// under each pair of options. The ending tests share a fixture that plays a finished run's
// statistics, then look at the banner, the stored bests and the way to submission.
tr::UiRect::Box BoxOf(const trtest::TestWorld& t, const char* name) {
  tr::SceneObject* o = t.world.Find(name);
  EXPECT_NE(o, nullptr) << name;
  return o ? o->GetComponent<tr::UiRect>()->ScreenBox() : tr::UiRect::Box{};
}

TEST(ComfortHud, HandAndSizePlaceTheHoldButtonsOnScreenWithTheGaugeTowardsTheMiddle) {
  struct Case {
    int leftHanded, size;
    float scale;
  };
  trtest::TestWorld t("Scene_run", [](tr::World& w) { scenes::run::BuildHud(w); });
  // Measured before the test touches the options, this width is the yardstick for the scales
  // below: size 1 must give 1.25 times it, size 2 1.5 times.
  const float normal = BoxOf(t, "ButtonJump").w;
  t.master->run.stage = 3;  // the beam's button shows from level 3
  for (Case c : {Case{0, 0, 1}, Case{1, 0, 1}, Case{0, 2, 1.5f}, Case{1, 1, 1.25f}}) {
    SCOPED_TRACE(testing::Message() << "left-handed " << c.leftHanded << ", size " << c.size);
    t.master->options.optionsLeftHanded = c.leftHanded;
    t.master->options.optionsButtonSize = c.size;
    // Loading the scene again runs BuildHud anew, so the options must be set before this line.
    t.world.LoadScene("Scene_run");
    t.Step();
    const tr::UiRect::Box jump = BoxOf(t, "ButtonJump"), beam = BoxOf(t, "ButtonBeam"), gauge = BoxOf(t, "BeamBarWell");
    const float width = tr::kScreenWidth;
    EXPECT_FLOAT_EQ(jump.w, normal * c.scale);
    EXPECT_FLOAT_EQ(beam.w, normal * c.scale);
    EXPECT_EQ(jump.x < beam.x, c.leftHanded == 1) << "jump under the chosen hand's thumb";
    for (const tr::UiRect::Box& b : {jump, beam, gauge}) {
      EXPECT_GE(b.x, 0);
      EXPECT_LE(b.x + b.w, width);
    }
    // Only the horizontal spans are compared, and strictly, so a gauge that just touches the
    // button's edge passes.
    EXPECT_FALSE(gauge.x < beam.x + beam.w && gauge.x + gauge.w > beam.x) << "the gauge beside its button, not over it";
    EXPECT_EQ(gauge.x > beam.x, c.leftHanded == 0) << "the gauge on the button's inner side";
  }
}

struct EndingTest : ::testing::Test {
  EndingTest() : tw("Scene_run", [](tr::World& w) { scenes::run::BuildHud(w); }) {
    hud = tw.world.FindFirst<Statdrawer>();
    m = tw.master;
    tw.Step();
  }
  void FinalStatistics() {
    // Passing true goes straight to the statistics without the continue offer; 210 frames are 3.5
    // s, enough for the verdict on the best score to have been given.
    hud->GameOver(true);
    tw.Step(210);
  }
  trtest::TestWorld tw;
  Statdrawer* hud = nullptr;
  Master* m = nullptr;
};

TEST_F(EndingTest, WithFewerFlashesTheNewBestBannerHoldsOneColour) {
  m->options.optionsFewerFlashes = 1;
  m->run.score = 10;
  FinalStatistics();
  ASSERT_TRUE(tw.world.Find("GameoverNewHighscore"));
  const tr::Color first = hud->gameoverNewHighscore->color;
  // The usual cycle changes colour every three frames, so 30 frames would show about ten changes
  // if it still ran.
  for (int i = 0; i < 30; ++i) {
    tw.Step();
    ASSERT_EQ(hud->gameoverNewHighscore->color, first) << "frame " << i;
  }
}

TEST_F(EndingTest, AnAssistedGameKeepsABestOfItsOwnIsMarkedAndOffersNoSubmission) {
  // The ordinary best of 5000 lies far above this run's score, so the banner can appear only if
  // the game is measured against the assisted best.
  tw.world.settings.SetInt(Options::kPrefBest, 5000);
  m->LoadPrefs();
  m->options.optionsAssist = 2;
  m->run.score = 700;
  FinalStatistics();
  // Compared with run.score rather than 700, because the statistics add their bonuses to the score
  // before it is stored.
  EXPECT_EQ(tw.world.settings.GetInt(Options::kPrefBestAssisted, 0), m->run.score);
  EXPECT_EQ(tw.world.settings.GetInt(Options::kPrefBest, 0), 5000);
  EXPECT_TRUE(tw.world.Find("GameoverNewHighscore")) << "a new best of the assisted games";
  EXPECT_TRUE(tw.world.Find("GameoverAssisted"));
  EXPECT_FALSE(hud->CanSubmit());
  // Calls the handler directly, to show that OK does not open the name entry either.
  hud->ButtonOk();
  EXPECT_FALSE(tw.world.Find("SubmitscreenPrompt"));
}

TEST_F(EndingTest, AnUnassistedGameIsNotMarked) {
  FinalStatistics();
  EXPECT_FALSE(tw.world.Find("GameoverAssisted"));
  EXPECT_TRUE(hud->CanSubmit());
}

}  // namespace
