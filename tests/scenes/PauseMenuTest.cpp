// The pause in the whole game: a pause at any moment of a run changes nothing but the pause itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "game/Master.h"
#include "game/Options.h"
#include "game/PauseMenu.h"
#include "game/SceneNames.h"
#include "platform/Random.h"
#include "run/Player.h"
#include "session/Fields.h"

namespace {

constexpr std::int64_t kFrameNs = 16666667;
constexpr int kStage = 4;

tr::InputEvent Click(const char* button) {
  tr::InputEvent e;
  e.kind = tr::InputEvent::Kind::Button;
  e.name = button;
  e.action = "click";
  return e;
}

tr::InputEvent Key(const char* key, bool down) {
  tr::InputEvent e;
  e.kind = tr::InputEvent::Kind::Key;
  e.name = key;
  e.down = down;
  return e;
}

tr::InputEvent Focus(bool focused) {
  tr::InputEvent e;
  e.kind = tr::InputEvent::Kind::Focus;
  e.down = focused;
  return e;
}

// Everything the game holds, the pause's own overlay aside: every field of every component and
// where every object is.
nlohmann::json GameState(const tr::World& w) {
  nlohmann::json st = nlohmann::json::array({w.SceneName()});
  for (const auto& o : w.Objects()) {
    if (o->Root()->GetComponent<PauseMenu>()) continue;
    nlohmann::json obj{{"name", o->name},
                       {"active", o->ActiveSelf()},
                       {"x", o->localPosition.x},
                       {"y", o->localPosition.y},
                       {"sx", o->localScale.x}};
    for (tr::Component* c : w.AllComponents())
      if (&c->Obj() == o.get()) obj[c->ClassName()].push_back(app::FieldsAsJson(*c));
    st.push_back(std::move(obj));
  }
  return st;
}

class PauseMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = (std::filesystem::temp_directory_path() / ("tr-pause-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A run at kStage, seeded alike every time; a level timer below 1 ends the level early.
  void Boot(tr::World& w, float endTimer = 1) const {
    app::Prepare(w, dir_);
    tr::Random::Seed(11);
    w.LoadScene("Scene_title");
    Master::instance->run.stage = kStage;
    Master::instance->options.optionsSounds = 0;
    w.LoadScene("Scene_run");
    Master::instance->run.endTimer = endTimer;
  }
  static void Step(tr::World& w, int frames) {
    for (int i = 0; i < frames; ++i) w.Frame(kFrameNs);
  }
  // Steps until the pause has counted down and let go; returns the frames it took.
  static int StepUntilPlaying(tr::World& w) {
    int n = 0;
    while (PauseMenu::instance && PauseMenu::instance->paused && n < 1000) {
      w.Frame(kFrameNs);
      ++n;
    }
    return n;
  }
  std::string dir_;
};

TEST_F(PauseMenuTest, APauseAtAnyMomentChangesNothingButThePauseItself) {
  constexpr int kAfter = 240;
  struct Case {
    const char* how;  // "button", "escape" or "focus"
    int before;       // frames of play before the pause
    int held;         // frames the menu shows
    float endTimer;   // 0.02: the level ends after 40 frames and waits a second for the transition
  };
  const Case cases[] = {{"button", 1, 5, 1},   {"escape", 97, 40, 1},     {"focus", 233, 90, 1},
                        {"button", 410, 1, 1}, {"button", 50, 70, 0.02f}, {"escape", 100, 3, 0.02f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.how << " after " << c.before << " frames, held " << c.held);
    nlohmann::json expected;
    {
      tr::World w;
      Boot(w, c.endTimer);
      Step(w, c.before + kAfter);
      expected = GameState(w);
    }
    tr::World w;
    Boot(w, c.endTimer);
    Step(w, c.before);
    const std::string how = c.how;
    if (how == "button") w.PushInput(Click(PauseMenu::kButtonPause));
    if (how == "escape") {
      w.PushInput(Key("escape", true));
      w.PushInput(Key("escape", false));
    }
    if (how == "focus") w.PushInput(Focus(false));
    Step(w, 1);
    ASSERT_TRUE(PauseMenu::instance->paused);
    ASSERT_TRUE(w.Paused());
    if (how == "focus") w.PushInput(Focus(true));
    Step(w, c.held);
    EXPECT_TRUE(PauseMenu::instance->paused) << "the pause ended without a tap or a key";
    if (how == "escape") {
      w.PushInput(Key("escape", true));  // Esc again resumes
      w.PushInput(Key("escape", false));
    } else {
      w.PushInput(Click("ButtonResume"));
    }
    const int counted = StepUntilPlaying(w);
    EXPECT_GE(counted, static_cast<int>(PauseMenu::kCountFrom * PauseMenu::kCountStep * 60) - 1);
    Step(w, kAfter);
    EXPECT_FALSE(w.Paused());
    const nlohmann::json diff = nlohmann::json::diff(expected, GameState(w));
    EXPECT_TRUE(diff.empty())
        << "first differences: "
        << nlohmann::json(std::vector(diff.begin(), diff.begin() + std::min<std::ptrdiff_t>(diff.size(), 4))).dump();
  }
}

TEST_F(PauseMenuTest, OnlyAGameInPlayPausesAndEscKeepsItsBackMeaningElsewhere) {
  tr::World w;
  Boot(w);
  w.LoadScene("Scene_title");
  Step(w, 2);
  w.PushInput(Focus(false));
  Step(w, 1);
  EXPECT_FALSE(w.Paused()) << "the title has nothing to pause";
  w.PushInput(Focus(true));
  Step(w, 1);

  w.LoadScene("Scene_run");
  Step(w, 30);
  Master::instance->GameOver();
  Step(w, 2);
  w.PushInput(Click(PauseMenu::kButtonPause));
  Step(w, 1);
  EXPECT_FALSE(PauseMenu::instance->paused) << "a game over is no game in play";
}

TEST_F(PauseMenuTest, FocusLostWhileNothingCanPauseStopsTheNextGameInPlay) {
  tr::World w;
  Boot(w);
  w.LoadScene("Scene_title");
  Step(w, 2);
  w.PushInput(Focus(false));  // e.g. during a transition: nothing to pause yet
  Step(w, 1);
  EXPECT_FALSE(w.Paused());
  w.LoadScene("Scene_run");
  Step(w, 3);
  EXPECT_TRUE(PauseMenu::instance->paused) << "the run that comes up in the background waits";
  w.PushInput(Focus(true));
  Step(w, 1);
  EXPECT_TRUE(PauseMenu::instance->paused) << "coming back resumes only on a tap or key";

  // A scripted press is a pointer's: the game's buttons under the pause take nothing.
  tr::InputEvent press = Click("ButtonJump");
  press.action = "press";
  w.PushInput(press);
  Step(w, 1);
  auto* hero = dynamic_cast<Player*>(Master::instance->currentPlayer.get());
  ASSERT_NE(hero, nullptr);
  EXPECT_FALSE(hero->jumpHeld);
}

TEST_F(PauseMenuTest, FocusLostDuringTheCountShowsTheMenuAgainAndGivingUpEndsTheGameOnceConfirmed) {
  tr::World w;
  Boot(w);
  Step(w, 20);
  w.PushInput(Click(PauseMenu::kButtonPause));
  Step(w, 1);
  w.PushInput(Click("ButtonResume"));
  Step(w, 10);
  ASSERT_TRUE(PauseMenu::instance->counting);
  w.PushInput(Focus(false));
  Step(w, 200);
  EXPECT_TRUE(PauseMenu::instance->paused);
  EXPECT_FALSE(PauseMenu::instance->counting);

  // Giving up asks first; the default answer, and Esc, play on.
  w.PushInput(Click("ButtonGiveUp"));
  Step(w, 1);
  ASSERT_TRUE(w.Find("PauseConfirm"));
  for (const char* key : {"return", "escape"}) {
    SCOPED_TRACE(key);
    w.PushInput(Key(key, true));
    w.PushInput(Key(key, false));
    Step(w, 1);
    EXPECT_FALSE(w.Find("PauseConfirm"));
    EXPECT_TRUE(w.Find("ButtonResume"));
    EXPECT_TRUE(PauseMenu::instance->paused);
    w.PushInput(Click("ButtonGiveUp"));
    Step(w, 1);
  }
  // Confirmed, the game ends as a game over does: the final statistics of the score so far, the
  // best kept, the score entry open; no continue is offered.
  Master::instance->run.score = 4321;
  w.PushInput(Key("right", true));
  w.PushInput(Key("right", false));
  w.PushInput(Key("return", true));
  w.PushInput(Key("return", false));
  Step(w, 1);
  EXPECT_EQ(w.SceneName(), "Scene_run");
  EXPECT_TRUE(Master::instance->run.gameOver);
  EXPECT_FALSE(w.Paused());
  Step(w, 240);
  EXPECT_FALSE(w.Find("GameoverAdScreen"));
  EXPECT_TRUE(w.Find("GameoverPrompt"));
  EXPECT_TRUE(w.Find("ButtonOk"));
  EXPECT_FALSE(w.Find(names::kPlayer));
  EXPECT_GE(w.settings.GetInt(Options::kPrefBest, 0), 4321);
  w.PushInput(Click("ButtonOk"));
  Step(w, 1);
  EXPECT_TRUE(w.Find("SubmitscreenInput"));
}

TEST_F(PauseMenuTest, AMinigameGivenUpEndsOnTheRunScene) {
  tr::World w;
  Boot(w, 0.01f);
  for (int i = 0; i < 600 && w.SceneName() != "Scene_minigame"; ++i) Step(w, 1);
  ASSERT_EQ(w.SceneName(), "Scene_minigame");
  Step(w, 200);
  w.PushInput(Click(PauseMenu::kButtonPause));
  Step(w, 1);
  ASSERT_TRUE(PauseMenu::instance->paused);
  w.PushInput(Click("ButtonGiveUp"));
  Step(w, 1);
  w.PushInput(Click("ButtonEndGame"));
  for (int i = 0; i < 600 && !(Master::instance->run.gameOver && w.SceneName() == "Scene_run"); ++i) Step(w, 1);
  EXPECT_EQ(w.SceneName(), "Scene_run");
  EXPECT_TRUE(Master::instance->run.gameOver);
  Step(w, 240);
  EXPECT_TRUE(w.Find("GameoverPrompt"));
  EXPECT_TRUE(w.Find("ButtonOk"));
  EXPECT_FALSE(w.Find(names::kButtonJump));
  EXPECT_FALSE(Master::instance->run.move);
}

}  // namespace
