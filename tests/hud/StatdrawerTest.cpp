// The HUD: score and level markup, health picture and flashes, beam controls, bonus badge.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/HeartFlash.h"
#include "hud/Statdrawer.h"
#include "hud/UiImageAnimator.h"
#include "support/TestWorld.h"

namespace {

// A sprite here is only a name. Each call makes a new one, so the health test can tell pictures
// apart by reference while the flash tests read the name.
tr::SpriteRef Pic(const std::string& name) {
  auto s = std::make_shared<tr::Sprite>();
  s->name = name;
  return s;
}

// Builds a flash of five pictures, prefix0 to prefix4, at 15 a second: it runs for 5/15 = 1/3 s.
// Because it does not loop, it ends on prefix4, which is how the tests recognise a finished flash.
std::shared_ptr<const tr::AnimState> Flash(const std::string& name, const std::string& prefix) {
  auto s = std::make_shared<tr::AnimState>();
  s->name = name;
  for (int i = 0; i < 5; ++i) s->frames.push_back(Pic(prefix + std::to_string(i)));
  s->fps = 15;
  s->loop = false;
  return s;
}

// Makes a child object with its UiRect first and then the wanted component, and returns a
// reference to that component, ready to be stored in a field of the HUD.
template <class T>
tr::Ref<T> Element(tr::World& w, tr::SceneObject& parent, const char* name) {
  tr::SceneObject& o = w.CreateObject(name, &parent);
  o.AddComponent<tr::UiRect>();
  auto& c = o.AddComponent<T>();
  return c.RefTo(&c);
}

// The HUD as a run scene lays it out.
void BuildHud(tr::World& w) {
  tr::SceneObject& canvas = w.CreateObject("Canvas");
  canvas.AddComponent<tr::Canvas>();
  tr::SceneObject& hud = w.CreateObject("Statdrawer", &canvas);
  auto& s = hud.AddComponent<Statdrawer>();
  s.textScore = Element<tr::UiText>(w, hud, "TextScore");
  s.textLevel = Element<tr::UiText>(w, hud, "TextLevel");
  s.imageHealth = Element<tr::UiImage>(w, hud, "ImageHealth");
  // The index is the health value itself, so seven pictures cover 0 to 6 and a health of 7 has
  // none.
  for (int hp = 0; hp <= 6; ++hp) s.hpSprites.push_back(Pic("hp" + std::to_string(hp)));
  tr::SceneObject& flash = w.CreateObject("HealthFlash", &hud);
  flash.AddComponent<tr::UiRect>();
  flash.AddComponent<tr::UiImage>();
  auto& anim = flash.AddComponent<UiImageAnimator>();
  // PlayHpAnim(0) is expected to play the hurt state and PlayHpAnim(1) the healed one. The hurt
  // state is also the one expected to be current before any request.
  anim.states = {Flash(Statdrawer::kAnimHurt, "lose"), Flash(Statdrawer::kAnimHealed, "gain")};
  s.hpAnimator = anim.RefTo(&anim);
  auto& place = flash.AddComponent<HeartFlash>();
  // Together with the step below this puts heart i at x = -50 + 20 * i, so heart 0 is at -50 and
  // heart 5 at 50.
  place.firstHeartX = -50;
  place.heartStep = 20;
  tr::SceneObject& badge = w.CreateObject("Bonus", &hud);
  auto& badgeRect = badge.AddComponent<tr::UiRect>();
  // The badge starts hidden, so a test that finds it active knows the HUD switched it on.
  badge.SetActive(false);
  s.bonus = badgeRect.RefTo(&badgeRect);
  s.buttonForJump = Element<tr::UiImage>(w, hud, "ButtonJump");
  s.buttonForBeam = Element<tr::UiImage>(w, hud, "ButtonBeam");
  s.beamBar = Element<tr::UiImage>(w, hud, "BeamBar");
  // 33 is the full height that the beam test measures the recharge against; the width of 12 must
  // come through unchanged.
  s.beamBar->Obj().GetComponent<tr::UiRect>()->sizeDelta = {12, 33};
  s.gameoverFinalScore = Element<tr::UiText>(w, hud, "GameoverFinalScore");
}

// Loads a scene holding just the HUD and keeps a plain pointer to it, which is good only as long
// as that scene stays loaded.
struct HudTest : ::testing::Test {
  explicit HudTest(bool beam = false) : tw("Scene_test", BuildHud) {
    hud = tw.world.FindFirst<Statdrawer>();
    // Set before the test takes its first step, so that step already sees whether the beam is
    // unlocked.
    tw.master->run.beamUnlocked = beam;
  }
  trtest::TestWorld tw;
  Statdrawer* hud = nullptr;
  [[nodiscard]] UiImageAnimator& Flasher() const { return *hud->hpAnimator; }
  // Reads the picture on the animator's own object. With no sprite set it gives an empty string,
  // so a comparison fails with a readable message instead of crashing.
  [[nodiscard]] std::string FlashSprite() const {
    auto* img = Flasher().Obj().GetComponent<tr::UiImage>();
    return img->sprite ? img->sprite->name : std::string();
  }
};

// TEST_F builds its fixture without arguments, so the unlocked beam needs a fixture type of its
// own.
struct HudBeamTest : HudTest {
  HudBeamTest() : HudTest(true) {}
};

TEST_F(HudTest, LinesCarryTheScoreColourCode) {
  struct Case {
    tr::Color colour;
    int score, stage;
    const char *scoreLine, *levelLine;
  };
  // Each channel is scaled to 255, rounded and written as two hex digits: 0.85 gives 216.75, so
  // 217 or D9, and 0.5 gives 127.5, so 128 or 80. The alpha of 0.3 in the last case leaves no
  // trace in the code.
  const Case cases[] = {
      {{1, 1, 1, 1}, 0, 1, "SCORE: <color=#FFFFFF>0</color>", "LEVEL: <color=#FFFFFF>1</color>"},
      {{1, 0.85f, 0.2f, 1}, 128, 9, "SCORE: <color=#FFD933>128</color>", "LEVEL: <color=#FFD933>9</color>"},
      {{0, 0.5f, 1, 0.3f}, 8192, 10, "SCORE: <color=#0080FF>8192</color>", "LEVEL: <color=#0080FF>10</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scoreLine);
    tw.master->scoreColorDefault = c.colour;
    tw.master->run.score = c.score;
    tw.master->run.stage = c.stage;
    tw.Step(1);  // the same frame shows the new values
    EXPECT_EQ(hud->textScore->text, c.scoreLine);
    EXPECT_EQ(hud->textLevel->text, c.levelLine);
  }
}

TEST_F(HudTest, HealthPictureFollowsTheHealthValue) {
  for (int hp = 0; hp <= 6; ++hp) {
    tw.master->run.hp = hp;
    tw.Step(1);
    EXPECT_EQ(hud->imageHealth->sprite, hud->hpSprites[static_cast<size_t>(hp)]) << hp;
  }
  // A value without a picture leaves the last one up.
  tw.master->run.hp = 7;
  tw.Step(1);
  EXPECT_EQ(hud->imageHealth->sprite, hud->hpSprites[6]);
}

TEST_F(HudTest, FlashesStartFinishedAndReplayOnRequest) {
  tw.Step(1);
  EXPECT_EQ(Flasher().CurrentState(), Statdrawer::kAnimHurt);
  EXPECT_EQ(FlashSprite(), "lose4");  // already over: the empty last frame

  // The first picture is up at once, without a step in between.
  hud->PlayHpAnim(0);
  EXPECT_EQ(FlashSprite(), "lose0");
  tw.Step(4);  // 15 frames a second: the second picture after 1/15 s
  EXPECT_EQ(FlashSprite(), "lose1");
  tw.Step(30);
  EXPECT_EQ(FlashSprite(), "lose4");  // holds its last frame

  hud->PlayHpAnim(1);
  EXPECT_EQ(Flasher().CurrentState(), Statdrawer::kAnimHealed);
  EXPECT_EQ(FlashSprite(), "gain0");
  // Two steps are 1/30 s, less than the 1/15 s a picture lasts, so gain0 is still showing when the
  // unknown index is tried.
  tw.Step(2);
  hud->PlayHpAnim(2);  // no such flash: nothing changes
  EXPECT_EQ(Flasher().CurrentState(), Statdrawer::kAnimHealed);
  EXPECT_EQ(FlashSprite(), "gain0");
}

// Only the heart that changes flashes: the one just emptied by a hit, the one just filled by a
// health item, whatever the health was.
TEST_F(HudTest, FlashSitsOnTheHeartThatChanges) {
  struct Case {
    int hpBefore;
    bool heal;
    int heart;
  };
  // A hit empties heart hpBefore - 1 and a heal fills heart hpBefore, counted from 0. So a hit at
  // 6 flashes heart 5 at x = 50, and a heal at 4 flashes heart 4 at x = 30.
  const Case cases[] = {{6, false, 5}, {5, false, 4}, {1, false, 0}, {4, true, 4}, {0, true, 0}, {2, true, 2}};
  tr::UiRect& rect = *Flasher().Obj().GetComponent<tr::UiRect>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hpBefore);
    tw.master->run.hp = c.hpBefore;
    // The change goes through the master rather than PlayHpAnim, so the test also covers how a
    // change of health reaches the flash.
    if (c.heal)
      tw.master->AddHp();
    else
      tw.master->LoseHp();
    tw.Step(1);
    EXPECT_EQ(Flasher().CurrentState(), c.heal ? Statdrawer::kAnimHealed : Statdrawer::kAnimHurt);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, -50.0f + 20.0f * static_cast<float>(c.heart));
  }
}

TEST_F(HudTest, BeamButtonHiddenUntilUnlocked) {
  tw.Step(1);
  EXPECT_TRUE(hud->buttonForJump->Obj().ActiveSelf());
  EXPECT_FALSE(hud->buttonForBeam->Obj().ActiveSelf());
  // The bar's look at level start is the scene's: the HUD leaves it as laid out.
  EXPECT_TRUE(hud->beamBar->Obj().ActiveSelf());
}

// The height is 33 * (1 - cooldown): 0 right after a shot, 16.5 at half and 33 when ready.
TEST_F(HudBeamTest, BeamBarGrowsAsTheBeamRecharges) {
  tw.master->run.beamCooldown = 1;  // right after a shot
  tw.Step(1);
  EXPECT_TRUE(hud->buttonForBeam->Obj().ActiveSelf());
  EXPECT_TRUE(hud->beamBar->Obj().ActiveSelf());
  auto* bar = hud->beamBar->Obj().GetComponent<tr::UiRect>();
  EXPECT_NEAR(bar->sizeDelta.y, 0, 0.3);  // the master has recharged one frame's worth
  EXPECT_FLOAT_EQ(bar->sizeDelta.x, 12);
  tw.master->run.beamCooldown = 0.5f;
  tw.Step(1);
  EXPECT_NEAR(bar->sizeDelta.y, 16.5f, 0.3);
  // The cooldown is read back after the step, so this check can be tight, while the one above has
  // to allow for the frame's recharge.
  EXPECT_NEAR(bar->sizeDelta.y, 33 - 33 * tw.master->run.beamCooldown, 1e-4);
  tw.master->run.beamCooldown = 0;
  tw.Step(1);
  EXPECT_FLOAT_EQ(bar->sizeDelta.y, 33);
}

TEST_F(HudTest, BonusBadgeEasesInOnlyWithTheBonus) {
  tw.Step(3);
  EXPECT_FALSE(hud->bonus->Obj().ActiveSelf());
  tw.master->run.bonus = true;
  tw.Step(1);
  EXPECT_TRUE(hud->bonus->Obj().ActiveSelf());
  // Each frame covers a tenth of the distance left to 64: 6.4 first, then 6.4 + 57.6 / 10 = 12.16.
  // A hundred frames later the rest is far below the 0.01 allowed.
  EXPECT_NEAR(hud->bonus->anchoredPosition.y, 6.4f, 1e-4);
  tw.Step(1);
  EXPECT_NEAR(hud->bonus->anchoredPosition.y, 12.16f, 1e-4);
  tw.Step(100);
  EXPECT_NEAR(hud->bonus->anchoredPosition.y, 64, 0.01);
  EXPECT_FLOAT_EQ(hud->bonus->anchoredPosition.x, 0);
}

TEST_F(HudBeamTest, GameOverTakesTheControlsAndRespawnGivesThemBack) {
  tw.master->run.score = 42;
  tw.master->scoreColorDefault = {1, 1, 1, 1};
  tw.Step(1);
  EXPECT_TRUE(hud->gameoverFinalScore->text.empty());
  hud->GameOver(false);
  tw.Step(1);
  EXPECT_TRUE(hud->Over());
  EXPECT_FALSE(hud->buttonForJump->Obj().ActiveSelf());
  EXPECT_FALSE(hud->buttonForBeam->Obj().ActiveSelf());
  EXPECT_FALSE(hud->beamBar->Obj().ActiveSelf());
  // The label has a fixed colour of its own; only the number takes scoreColorDefault.
  EXPECT_EQ(hud->gameoverFinalScore->text, "<color=#ffd800>FINAL SCORE: </color><color=#FFFFFF>42</color>");
  // The controls must be back straight after the call, so no step is taken before the checks.
  hud->Respawn();
  EXPECT_FALSE(hud->Over());
  EXPECT_TRUE(hud->buttonForJump->Obj().ActiveSelf());
  EXPECT_TRUE(hud->buttonForBeam->Obj().ActiveSelf());
  EXPECT_TRUE(hud->beamBar->Obj().ActiveSelf());
}

// At level start the bar is visible even with the beam locked, but once the game over has hidden
// it, Respawn brings it back only with the beam unlocked.
TEST_F(HudTest, RespawnWithTheBeamLockedGivesBackJumpOnly) {
  tw.Step(1);
  hud->GameOver(true);
  hud->Respawn();
  EXPECT_TRUE(hud->buttonForJump->Obj().ActiveSelf());
  EXPECT_FALSE(hud->buttonForBeam->Obj().ActiveSelf());
  EXPECT_FALSE(hud->beamBar->Obj().ActiveSelf());
}

}  // namespace
