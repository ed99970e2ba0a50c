// The game-over screens of the run HUD, as the run scene builds them: the darkening, the continue
// offer and its advertisement, the final statistics with their bonuses, the personal best.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "game/Transition.h"
#include "hud/Statdrawer.h"
#include "online/AdMaster.h"
#include "online/AdStandIn.h"
#include "scenes/RunParts.h"
#include "support/TestWorld.h"

namespace {

constexpr float kAdLoaded = 2.2f;  // the stand-in's rewarded video is ready two seconds in

// Advertising first, as the title scene makes it before any run: the HUD then reads this
// frame's readiness.
void BuildScene(tr::World& w) {
  w.CreateObject("AdStandIn").AddComponent<AdStandIn>();
  w.CreateObject("AdMaster").AddComponent<AdMaster>();
  scenes::run::BuildHud(w);
  w.CreateObject("Transition").AddComponent<Transition>();
}

void PushClick(tr::World& w, const char* button) {
  tr::InputEvent e;
  e.kind = tr::InputEvent::Kind::Button;
  e.name = button;
  e.action = "click";
  w.PushInput(e);
}

// What the player sees and what the game keeps, for comparing two endings.
std::map<std::string, std::string> Screen(const trtest::TestWorld& w) {
  std::map<std::string, std::string> out;
  for (const char* n : {"TextScore", "TextLevel", "ImageHealth", "ButtonJump", "GameoverFade", "GameoverAdScreen",
                        "GameoverPrompt", "GameoverItems", "GameoverEnemies", "GameoverCombo", "GameoverLevel",
                        "GameoverFinalScore", "GameoverNewHighscore", "ButtonOk", "ButtonNah"}) {
    tr::SceneObject* o = w.world.Find(n);
    auto* t = o ? o->GetComponent<tr::UiText>() : nullptr;
    out[n] = !o ? "hidden" : t ? t->text : "shown";
  }
  if (auto* fade = w.world.FindFirst<Statdrawer>()->gameoverFade.get()) out["darkness"] = std::to_string(fade->color.a);
  out["score"] = std::to_string(w.master->run.score);
  out["best"] = std::to_string(w.world.settings.GetInt(Options::kPrefBest, 0));
  return out;
}

struct GameoverTest : ::testing::Test {
  GameoverTest() : tw("Scene_run", BuildScene) {
    hud = tw.world.FindFirst<Statdrawer>();
    m = tw.master;
    m->scoreColorDefault = {1, 1, 1, 1};
    tw.Step(1);
  }
  trtest::TestWorld tw;
  Statdrawer* hud = nullptr;
  Master* m = nullptr;

  void Seconds(float s) { tw.Step(static_cast<int>(s * 60 + 0.5f)); }
  [[nodiscard]] bool Shown(const char* name) const { return tw.world.Find(name) != nullptr; }
  [[nodiscard]] float Darkness() const { return hud->gameoverFade->color.a; }
  void Click(const char* button) {
    PushClick(tw.world, button);
    tw.Step(1);
  }
  // The run has ended with the continue spent (or refused) and the statistics have played out.
  void RunFinalStatistics() {
    hud->GameOver(true);
    Seconds(3.4f);
  }
  // Plays the rewarded video from the offer's button and ends it as the service would.
  void WatchAd(const std::string& result) {
    Click("ButtonAdButton");
    ASSERT_TRUE(AdStandIn::instance->showing);
    EXPECT_TRUE(AdStandIn::Report(tw.world, result));
    tw.Step(1);  // results arrive in the service's frame step
  }
};

TEST_F(GameoverTest, FirstGameOverDarkensAndOffersTheContinue) {
  m->run.beamUnlocked = true;
  hud->GameOver(false);
  EXPECT_TRUE(hud->Over());
  EXPECT_FALSE(Shown("ButtonJump"));
  EXPECT_FALSE(Shown("ButtonBeam"));
  EXPECT_FALSE(Shown("BeamBar"));
  EXPECT_TRUE(Shown("GameoverFade"));
  Seconds(0.45f);
  EXPECT_FALSE(Shown("GameoverAdScreen"));
  EXPECT_FALSE(Shown("ButtonOk"));
  Seconds(0.1f);
  EXPECT_TRUE(Shown("GameoverAdScreen"));
  EXPECT_TRUE(Shown("ButtonOk"));
  EXPECT_TRUE(Shown("TextScore"));
  EXPECT_TRUE(Shown("TextLevel"));
  EXPECT_TRUE(Shown("ImageHealth"));
  Seconds(1);
  EXPECT_GE(Darkness(), 0.5f);
  EXPECT_LT(Darkness(), 0.51f);
  EXPECT_TRUE(Shown("GameoverAdScreen"));  // the offer waits for the player
  EXPECT_FALSE(Shown("GameoverPrompt"));
}

TEST_F(GameoverTest, AdButtonIsLiveOnlyWhileAVideoIsReady) {
  hud->GameOver(false);
  Seconds(0.6f);  // the offer is up, the video still loading
  EXPECT_FALSE(hud->gameoverAdButton->interactable);
  EXPECT_TRUE(Shown("Veil"));
  Click("ButtonAdButton");
  EXPECT_FALSE(AdStandIn::instance->showing);

  Seconds(kAdLoaded - 0.6f);
  EXPECT_TRUE(hud->gameoverAdButton->interactable);
  EXPECT_FALSE(Shown("Veil"));
  AdStandIn::instance->rewardedReady = false;
  tw.Step(1);
  EXPECT_FALSE(hud->gameoverAdButton->interactable);
  EXPECT_TRUE(Shown("Veil"));
  AdStandIn::instance->rewardedReady = true;
  tw.Step(1);
  EXPECT_TRUE(hud->gameoverAdButton->interactable);
}

TEST(GameoverRunTest, AdResultDecidesBetweenContinuingAndTheStatistics) {
  struct Case {
    const char* result;
    bool continues;
  };
  for (const Case c : {Case{"finished", true}, Case{"skipped", false}, Case{"failed", false}}) {
    SCOPED_TRACE(c.result);
    trtest::TestWorld w("Scene_run", BuildScene);
    auto* sd = w.world.FindFirst<Statdrawer>();
    w.Step(1);
    w.master->run.hp = 0;
    w.master->GameOver();
    w.Step(static_cast<int>(kAdLoaded * 60));
    PushClick(w.world, "ButtonAdButton");
    w.Step(1);
    ASSERT_TRUE(AdStandIn::instance->showing);
    EXPECT_TRUE(AdStandIn::Report(w.world, c.result));
    w.Step(1);
    EXPECT_EQ(sd->Over(), !c.continues);
    EXPECT_EQ(w.master->run.hp, c.continues ? 1 : 0);
    EXPECT_EQ(w.master->run.respawnAdWatched, c.continues);
    EXPECT_FALSE(w.world.Find("GameoverAdScreen"));
    EXPECT_EQ(w.world.Find("ButtonJump") != nullptr, c.continues);
    w.Step(40);
    EXPECT_EQ(w.world.Find("GameoverPrompt") != nullptr, !c.continues);
  }
}

TEST_F(GameoverTest, ContinueGivesBackTheControlsAndClearsTheScreen) {
  for (bool beam : {false, true}) {
    SCOPED_TRACE(beam);
    m->run.beamUnlocked = beam;
    m->GameOver();
    Seconds(kAdLoaded);
    WatchAd("finished");
    EXPECT_TRUE(Shown("ButtonJump"));
    EXPECT_EQ(Shown("ButtonBeam"), beam);
    EXPECT_EQ(Shown("BeamBar"), beam);
    EXPECT_FALSE(Shown("ButtonOk"));
    Seconds(0.7f);
    EXPECT_TRUE(Shown("GameoverFade"));
    EXPECT_GT(Darkness(), 0);
    Seconds(0.2f);  // 50 steps of 0.01 s, one a frame
    EXPECT_FALSE(Shown("GameoverFade"));
    EXPECT_LE(Darkness(), 0);
    m->run.respawnAdWatched = false;
  }
}

TEST_F(GameoverTest, ContinueGrantedBeforeTheScreenWasDarkStillClears) {
  hud->GameOver(false);
  tw.Step(10);
  m->Respawn();
  Seconds(1.5f);
  EXPECT_FALSE(Shown("GameoverFade"));
  EXPECT_LE(Darkness(), 0);
}

TEST_F(GameoverTest, GameOverAfterAContinueGoesStraightToTheStatistics) {
  m->run.respawnAdWatched = true;
  m->GameOver();
  Seconds(0.55f);
  EXPECT_FALSE(Shown("GameoverAdScreen"));
  EXPECT_TRUE(Shown("GameoverPrompt"));
  EXPECT_TRUE(Shown("GameoverFinalScore"));
  EXPECT_FALSE(Shown("TextScore"));
  EXPECT_FALSE(Shown("ImageHealth"));
}

TEST_F(GameoverTest, BonusLinesCountInOneByOne) {
  m->options.optionsSounds = 1;
  m->run.score = 1000;
  m->run.items = 12;
  m->run.enemiesDefeated = 30;
  m->run.bestCombo = 8;
  m->run.stage = 9;
  hud->GameOver(true);
  Seconds(1.2f);
  EXPECT_FALSE(Shown("GameoverItems"));
  EXPECT_EQ(m->run.score, 1000);
  struct Line {
    const char* element;
    const char* text;
    int scoreAfter;
    float pitch;
  };
  const Line lines[] = {
      {"GameoverItems", "ITEMS COLLECTED: <color=#FFFFFF>12</color>", 1120, 1.0f},
      {"GameoverEnemies", "BOGIES DEFEATED: <color=#FFFFFF>30</color>", 1420, 1.1f},
      {"GameoverCombo", "LONGEST COMBO: <color=#FFFFFF>8</color>", 2220, 1.2f},
      {"GameoverLevel", "LEVEL REACHED: <color=#FFFFFF>9</color>", 3120, 1.3f},
  };
  Seconds(0.1f);  // 1.3 s
  for (const Line& l : lines) {
    SCOPED_TRACE(l.element);
    EXPECT_TRUE(Shown(l.element));
    EXPECT_EQ(tw.world.Find(l.element)->GetComponent<tr::UiText>()->text, l.text);
    EXPECT_EQ(m->run.score, l.scoreAfter);
    EXPECT_EQ(hud->gameoverFinalScore->text,
              "<color=#ffd800>FINAL SCORE: </color><color=#FFFFFF>" + std::to_string(l.scoreAfter) + "</color>");
    EXPECT_FLOAT_EQ(m->sound.asoStomp->Pitch(), l.pitch);
    EXPECT_FALSE(Shown("ButtonOk"));
    Seconds(0.5f);
  }
  // 3.3 s: the verdict has been given and OK offered; nothing more is added.
  EXPECT_TRUE(Shown("ButtonOk"));
  Seconds(2);
  EXPECT_EQ(m->run.score, 3120);
}

// One world at a time: each run below brings its own.
TEST(GameoverRunTest, BonusesStopAtTheLargestScore) {
  struct Case {
    const char* what;
    int score, items, combo;
  };
  const Case cases[] = {
      {"the sum", INT_MAX - 50, 12, 0}, {"one line's bonus", 0, 0, 30000000},  // a combo bonus of three billion
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trtest::TestWorld w("Scene_run", BuildScene);
    auto* sd = w.world.FindFirst<Statdrawer>();
    w.master->run.score = c.score;
    w.master->run.items = c.items;
    w.master->run.bestCombo = c.combo;
    w.master->run.stage = 3;
    w.master->scoreColorDefault = {1, 1, 1, 1};
    w.Step(1);
    sd->GameOver(true);
    w.Step(210);
    EXPECT_EQ(w.master->run.score, INT_MAX);
    EXPECT_EQ(sd->gameoverFinalScore->text, "<color=#ffd800>FINAL SCORE: </color><color=#FFFFFF>2147483647</color>");
    EXPECT_EQ(w.world.settings.GetInt(Options::kPrefBest, 0), INT_MAX);
    EXPECT_TRUE(w.world.Find("GameoverNewHighscore"));
  }
}

TEST(GameoverRunTest, SkippedVideoEndsTheGameLikeDeclining) {
  // The same run ended both ways, sampled at the same moments after the choice, each well clear
  // of the statistics' steps (the skip reaches the HUD a frame later than a click).
  auto ending = [](bool viaAd) {
    trtest::TestWorld w("Scene_run", BuildScene);
    w.master->run.score = 700;
    w.master->run.items = 3;
    w.master->run.enemiesDefeated = 4;
    w.master->run.bestCombo = 2;
    w.master->run.stage = 5;
    w.Step(1);
    w.master->GameOver();
    w.Step(static_cast<int>(kAdLoaded * 60));
    if (viaAd) {
      PushClick(w.world, "ButtonAdButton");
      w.Step(1);
      EXPECT_TRUE(AdStandIn::Report(w.world, "skipped"));
    } else {
      PushClick(w.world, "ButtonOk");
      w.Step(1);
    }
    std::vector<std::map<std::string, std::string>> samples;
    int frame = 0;
    for (int at : {18, 60, 90, 120, 150, 180, 216}) {  // 0.3 s to 3.6 s
      w.Step(at - frame);
      frame = at;
      samples.push_back(Screen(w));
    }
    return samples;
  };
  const auto declined = ending(false);
  const auto skipped = ending(true);
  ASSERT_EQ(declined.size(), skipped.size());
  for (size_t i = 0; i < declined.size(); ++i) EXPECT_EQ(declined[i], skipped[i]) << "sample " << i;
  EXPECT_EQ(declined.back().at("score"), "1470");  // 700 + 30 + 40 + 200 + 500, added once
  EXPECT_EQ(declined.back().at("ButtonOk"), "shown");
  EXPECT_EQ(declined.back().at("GameoverAdScreen"), "hidden");
}

TEST(GameoverRunTest, PersonalBestIsStoredOnlyWhenBeaten) {
  struct Case {
    const char* what;
    int stored, previous, score;  // previous: the best as read at the last title load
    bool banner;
    int storedAfter;
  };
  // With no bonuses (stage 0, nothing collected) the final score is the run's score.
  const Case cases[] = {
      {"first run", 0, 0, 500, true, 500},
      {"beaten", 400, 400, 500, true, 500},
      {"equalled", 500, 500, 500, false, 500},
      {"short of it", 900, 900, 500, false, 900},
      {"beaten here, stored higher elsewhere", 800, 400, 500, true, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trtest::TestWorld w("Scene_run", BuildScene);
    auto* sd = w.world.FindFirst<Statdrawer>();
    w.world.settings.SetInt(Options::kPrefBest, c.stored);
    w.master->options.prefsPreviousScore = c.previous;
    w.master->run.score = c.score;
    w.master->run.stage = 0;
    w.Step(1);
    sd->GameOver(true);
    w.Step(190);  // just before the verdict at 3.25 s
    EXPECT_EQ(w.world.settings.GetInt(Options::kPrefBest, 0), c.stored);
    EXPECT_FALSE(w.world.Find("ButtonOk"));
    w.Step(10);
    EXPECT_EQ(w.world.settings.GetInt(Options::kPrefBest, 0), c.storedAfter);
    EXPECT_EQ(w.world.Find("GameoverNewHighscore") != nullptr, c.banner);
    EXPECT_TRUE(w.world.Find("ButtonOk"));
    EXPECT_TRUE(sd->CanSubmit());
    // Written at the verdict and never again.
    w.world.settings.SetInt(Options::kPrefBest, -1);
    w.Step(120);
    EXPECT_EQ(w.world.settings.GetInt(Options::kPrefBest, 0), -1);
  }
}

TEST_F(GameoverTest, NewBestBannerCyclesItsColours) {
  m->run.score = 10;
  m->run.stage = 0;
  RunFinalStatistics();
  ASSERT_TRUE(Shown("GameoverNewHighscore"));
  const tr::Color cycle[] = {{1, 0, 0, 1}, {1, 235 / 255.0f, 4 / 255.0f, 1}, {0, 1, 0, 1}, {0, 1, 1, 1}, {0, 0, 1, 1},
                             {1, 0, 1, 1}};
  // Three frames a colour at 60 frames a second; find red, then walk two rounds.
  for (int i = 0; i < 20 && !(hud->gameoverNewHighscore->color == cycle[0]); ++i) tw.Step(1);
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hud->gameoverNewHighscore->color, cycle[i % 6]);
    tw.Step(3);
  }
  hud->ButtonOk();  // the entry hides the banner; the cycle goes on regardless
  EXPECT_FALSE(Shown("GameoverNewHighscore"));
  EXPECT_TRUE(hud->SequenceRunning("NewHighscore"));
}

TEST_F(GameoverTest, OutdatedAppKeepsNoBestAndOkLeavesForTheTitle) {
  m->title.oldVersion = true;
  m->run.score = 5000;
  RunFinalStatistics();
  EXPECT_EQ(m->run.score, 5100);  // the level bonus still counts
  EXPECT_FALSE(tw.world.settings.HasKey(Options::kPrefBest));
  EXPECT_FALSE(Shown("GameoverNewHighscore"));
  EXPECT_FALSE(hud->CanSubmit());
  EXPECT_FALSE(m->run.transitionInProgress);
  Click("ButtonOk");
  EXPECT_TRUE(m->run.transitionInProgress);  // Master.Restart: off to the title
  EXPECT_FALSE(Shown("SubmitscreenPrompt"));
}

TEST_F(GameoverTest, OkAfterTheStatisticsOpensTheNameEntry) {
  RunFinalStatistics();
  ASSERT_TRUE(hud->CanSubmit());
  Click("ButtonOk");
  EXPECT_FALSE(m->run.transitionInProgress);
  for (const char* gone : {"GameoverPrompt", "GameoverItems", "GameoverEnemies", "GameoverCombo", "GameoverLevel", "ButtonOk",
                           "GameoverNewHighscore"})
    EXPECT_FALSE(Shown(gone)) << gone;
  for (const char* up : {"SubmitscreenPrompt", "SubmitscreenInput", "ButtonNah", "GameoverFinalScore"})
    EXPECT_TRUE(Shown(up)) << up;
  Click("ButtonNah");
  EXPECT_TRUE(m->run.transitionInProgress);
}

}  // namespace
