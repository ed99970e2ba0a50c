// The boss warning of the HUD: four flashes of its red, then the bar frame and the boss wake.
#include <gtest/gtest.h>

#include "boss/BossRig.h"
#include "hud/Statdrawer.h"

namespace {

// Builds a bare Statdrawer with handmade parts (warning text, bar frame) next to the boss that
// BossRig supplies, and links the three to the HUD by reference. Text and frame start hidden, so
// when a test later sees one active, the HUD switched it on. The constructor sets run.boss before
// any step, and the tests then step frame by frame and watch.
struct IntroRig : bosstest::BossRig {
  Statdrawer* hud = nullptr;
  tr::UiText* prompt = nullptr;
  tr::UiImage* frame = nullptr;

  IntroRig(bool bossLevel, float red) {
    tr::World& w = tw.world;
    tr::SceneObject& o = w.CreateObject("Statdrawer");
    hud = &o.AddComponent<Statdrawer>();
    tr::SceneObject& p = w.CreateObject("BossPrompt", &o);
    p.AddComponent<tr::UiRect>();
    prompt = &p.AddComponent<tr::UiText>();
    // Green, blue and alpha get distinct values so the flash test can tell that green and blue
    // stay put while alpha goes from 0.5 to 1.
    prompt->color = {red, 0.2f, 0.3f, 0.5f};
    p.SetActive(false);
    tr::SceneObject& f = w.CreateObject("BossHpBar", &o);
    f.AddComponent<tr::UiRect>();
    frame = &f.AddComponent<tr::UiImage>();
    f.SetActive(false);
    hud->bossPrompt = prompt->RefTo(prompt);
    hud->bossHpBar = frame->RefTo(frame);
    hud->bossItself = boss->RefTo(boss);
    master().run.boss = bossLevel;
  }
};

TEST(BossIntroTest, OnAnOrdinaryLevelNoWarningShowsAndTheBossSleeps) {
  IntroRig rig(false, 0);
  // 400 frames run well past the longest intro timed below, 161, so a late warning would be caught
  // too.
  for (int f = 0; f < 400; ++f) {
    rig.Step();
    ASSERT_FALSE(rig.prompt->Obj().ActiveSelf());
  }
  EXPECT_FALSE(rig.boss->Obj().ActiveSelf());
  EXPECT_FALSE(rig.frame->Obj().ActiveSelf());
  EXPECT_FALSE(rig.hud->SequenceRunning("BossIntro"));
}

TEST(BossIntroTest, FourFlashesOfRedThenTheBarAndTheBossFromAnyStartingRed) {
  struct Case {
    float red;
    int frames;  // about 2.7 s from black; a red of 1 or more skips the first rise
  };
  const Case cases[] = {{0, 161}, {1, 141}, {1.5f, 158}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.red);
    IntroRig rig(true, c.red);
    int falls = 0, frames = 0;
    // Starting from the initial red lets a drop on the very first frame count as a fall.
    float last = c.red;
    bool falling = false;
    while (!rig.boss->Obj().ActiveSelf() && frames < 400) {
      rig.Step();
      ++frames;
      ASSERT_TRUE(rig.prompt->Obj().ActiveSelf() || rig.boss->Obj().ActiveSelf());
      const tr::Color col = rig.prompt->color;
      EXPECT_EQ(col.g, 0.2f);
      EXPECT_EQ(col.b, 0.3f);
      EXPECT_EQ(col.a, 1);
      // Counts a fall only on its first frame: reds of 1, 0.9, 0.8 add one, and the next needs a
      // frame without a drop in between.
      if (col.r < last && !falling) ++falls;
      falling = col.r < last;
      last = col.r;
    }
    EXPECT_EQ(falls, 4);
    EXPECT_NEAR(frames, c.frames, 2);
    EXPECT_FALSE(rig.prompt->Obj().ActiveSelf());
    EXPECT_TRUE(rig.frame->Obj().ActiveSelf());
    EXPECT_TRUE(rig.boss->move);
  }
}

}  // namespace
