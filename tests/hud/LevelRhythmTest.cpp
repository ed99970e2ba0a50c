// The words and the bar that give a level its rhythm: "LEVEL N", "CLEAR!" and the time left.
#include <gtest/gtest.h>

#include <string>

#include "hud/LevelBanner.h"
#include "hud/Statdrawer.h"
#include "hud/TimeBar.h"
#include "support/TestWorld.h"

namespace {

tr::SceneObject& Ui(tr::World& w, const char* name, tr::SceneObject* parent) {
  tr::SceneObject& o = w.CreateObject(name, parent);
  o.AddComponent<tr::UiRect>();
  return o;
}

// The banner under a HUD whose boss warning can be shown, as in the run scene.
void BuildBanner(tr::World& w) {
  tr::SceneObject& canvas = w.CreateObject("Canvas");
  canvas.AddComponent<tr::Canvas>();
  tr::SceneObject& hud = Ui(w, "Statdrawer", &canvas);
  auto& sd = hud.AddComponent<Statdrawer>();
  tr::SceneObject& warning = Ui(w, "BossPrompt", &hud);
  auto& wt = warning.AddComponent<tr::UiText>();
  warning.SetActive(false);
  sd.bossPrompt = wt.RefTo(&wt);
  tr::SceneObject& banner = Ui(w, "LevelBanner", &hud);
  banner.AddComponent<tr::UiText>();
  auto& b = banner.AddComponent<LevelBanner>();
  b.fadeIn = 0.25f;
  b.hold = 1;
  b.fadeOut = 0.5f;
}

struct BannerTest : ::testing::Test {
  // A run scene of the banner alone, loaded at `stage` as the master loads a level.
  static void LoadLevel(trtest::TestWorld& tw, int stage) {
    tw.master->run.stage = stage;
    tw.world.RegisterScene("Scene_run", [](tr::World& w) {
      w.CreateObject("Main Camera").AddComponent<tr::Camera>();
      BuildBanner(w);
    });
    tw.world.LoadScene("Scene_run");
  }
  static tr::UiText& Words(trtest::TestWorld& tw) { return *tw.world.Find("LevelBanner")->GetComponent<tr::UiText>(); }
};

TEST_F(BannerTest, NamesTheLevelForAMomentThenSaysClearAsTheLevelEnds) {
  trtest::TestWorld tw("Scene_title");
  LoadLevel(tw, 4);
  tw.master->run.move = true;
  tw.Step(1);
  tr::UiText& t = Words(tw);
  EXPECT_EQ(t.text, "LEVEL 4");
  EXPECT_LT(t.color.a, 1) << "fading in";
  tw.Step(30);
  EXPECT_EQ(t.text, "LEVEL 4");
  EXPECT_FLOAT_EQ(t.color.a, 1);
  tw.Step(60);  // 1.5 s in: fading out
  EXPECT_GT(t.color.a, 0);
  EXPECT_LT(t.color.a, 1);
  tw.Step(30);
  EXPECT_EQ(t.text, "") << "gone after its moment";

  // The timer ran out and the master stopped the run: the hero runs off.
  tw.master->run.endTimer = 0;
  tw.master->run.move = false;
  tw.Step(120);
  EXPECT_EQ(t.text, "CLEAR!") << "stays until the scene changes";
  EXPECT_FLOAT_EQ(t.color.a, 1);
}

TEST_F(BannerTest, SaysNothingWhileTheGameIsOverAndWaitsForTheBossWarning) {
  trtest::TestWorld tw("Scene_title");
  LoadLevel(tw, 10);
  Statdrawer& hud = *tw.world.FindFirst<Statdrawer>();
  hud.bossPrompt->Obj().SetActive(true);
  tw.Step(90);
  tr::UiText& t = Words(tw);
  EXPECT_EQ(t.text, "") << "the warning first";
  hud.bossPrompt->Obj().SetActive(false);
  tw.Step(20);
  EXPECT_EQ(t.text, "LEVEL 10");
  EXPECT_FLOAT_EQ(t.color.a, 1);

  tw.master->run.gameOver = true;
  tw.master->run.move = false;
  tw.master->run.endTimer = 0;  // even with the timer out: an ended game is not a cleared level
  tw.Step(1);
  EXPECT_EQ(t.text, "");
}

TEST(TimeBar, ShowsTheTimeLeftExceptOnABossLevelOrAfterTheGameEnds) {
  for (bool boss : {false, true}) {
    SCOPED_TRACE(boss);
    trtest::TestWorld tw("Scene_title");
    tw.master->run.boss = boss;
    tw.world.RegisterScene("Scene_run", [](tr::World& w) {
      w.CreateObject("Main Camera").AddComponent<tr::Camera>();
      tr::SceneObject& canvas = w.CreateObject("Canvas");
      canvas.AddComponent<tr::Canvas>();
      tr::SceneObject& root = Ui(w, "TimeBar", &canvas);
      tr::SceneObject& frame = Ui(w, "Frame", &root);
      tr::SceneObject& fill = Ui(w, "Fill", &frame);
      auto& img = fill.AddComponent<tr::UiImage>();
      auto& tb = root.AddComponent<TimeBar>();
      tb.bar = frame.RefTo();
      tb.fill = img.RefTo(&img);
    });
    tw.world.LoadScene("Scene_run");
    tw.master->run.boss = boss;
    const TimeBar& bar = *tw.world.FindFirst<TimeBar>();
    for (float left : {1.0f, 0.5f, 0.0f, -0.01f}) {
      tw.master->run.endTimer = left;
      tw.Step(1);
      EXPECT_EQ(bar.bar->ActiveSelf(), !boss);
      // The master's own frame step has counted this frame off already.
      if (!boss) {
        EXPECT_NEAR(bar.fill->fillAmount, left < 0 ? 0 : left, 0.001f);
      }
    }
    tw.master->run.boss = false;  // the boss beaten: its bar stays, this one does not come back
    tw.Step(1);
    EXPECT_EQ(bar.bar->ActiveSelf(), !boss);
    tw.master->run.gameOver = true;
    tw.Step(1);
    EXPECT_FALSE(bar.bar->ActiveSelf());
  }
}

}  // namespace
