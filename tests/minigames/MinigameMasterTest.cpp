// The minigame frame: the rotation, the count-in, the timer and its plate, the praise and where
// a finished minigame leads.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/Transition.h"
#include "minigames/MinigameMaster.h"
#include "platform/Random.h"
#include "support/TestWorld.h"

namespace {

constexpr const char* kSceneTitle = "SCENE TITLE";

// What the scene gives the frame; changed by a test before the next load.
struct FrameSetup {
  int whichGame = -1;
  float timeLoss = 0.05f;  // 1/3 s of play
  int games = 5;
};

void BuildFrame(tr::World& w, const FrameSetup& s) {
  auto& mm = w.CreateObject(MinigameMaster::kObjectName).AddComponent<MinigameMaster>();
  mm.whichGame = s.whichGame;
  mm.timeLoss = s.timeLoss;
  for (int i = 0; i < s.games; ++i) {
    tr::SceneObject& g = w.CreateObject("Game" + std::to_string(i));
    g.SetActive(false);
    mm.games.push_back({g.RefTo(), i < 5 ? "TITLE " + std::to_string(i) : ""});
  }
  tr::SceneObject& canvas = w.CreateObject("Canvas");
  canvas.AddComponent<tr::Canvas>();
  auto ui = [&](const char* name, tr::SceneObject& parent) -> tr::SceneObject& {
    tr::SceneObject& o = w.CreateObject(name, &parent);
    o.AddComponent<tr::UiRect>();
    return o;
  };
  tr::SceneObject& back = ui("TimerBack", canvas);
  back.localScale = {4, 4, 1};
  auto& bi = back.AddComponent<tr::UiImage>();
  mm.timerBack = bi.RefTo(&bi);
  auto& ti = ui("TimerTick", back).AddComponent<tr::UiImage>();
  ti.filled = true;
  mm.timerTick = ti.RefTo(&ti);
  auto& tt = ui("Title", canvas).AddComponent<tr::UiText>();
  tt.text = kSceneTitle;
  mm.title = tt.RefTo(&tt);
  auto& pt = ui("Prompt", canvas).AddComponent<tr::UiText>();
  mm.prompt = pt.RefTo(&pt);
}

struct MinigameMasterTest : ::testing::Test {
  FrameSetup setup;
  trtest::TestWorld tw{"Scene_title"};
  std::vector<std::string> loads;
  tr::UiText* coverText = nullptr;

  MinigameMasterTest() {
    tr::World& w = tw.world;
    w.RegisterScene("Scene_minigame", [this](tr::World& world) { BuildFrame(world, setup); });
    for (const char* s : {"Scene_run", "Scene_cutscene"}) w.RegisterScene(s, [](tr::World&) {});
    // The persistent transition with its cover and its line of text.
    tr::SceneObject& t = w.CreateObject("Transition");
    t.AddComponent<tr::Canvas>();
    tr::SceneObject& cover = w.CreateObject("Cover", &t);
    cover.AddComponent<tr::UiRect>();
    cover.AddComponent<tr::UiImage>();
    tr::SceneObject& text = w.CreateObject("CoverText", &t);
    text.AddComponent<tr::UiRect>();
    coverText = &text.AddComponent<tr::UiText>();
    t.AddComponent<Transition>();
    w.SubscribeSceneLoaded([this](const std::string& s) { loads.push_back(s); });
    tr::Random::Seed(1);
  }

  // Loads the minigame scene and runs its first frame, in which the frame picks the game.
  MinigameMaster& Enter() {
    tw.world.LoadScene("Scene_minigame");
    tw.Step(1);
    return *tw.world.FindFirst<MinigameMaster>();
  }
  [[nodiscard]] std::vector<int>& Rotation() const { return tw.master->run.allMinigames; }
  [[nodiscard]] int ActiveGames(const MinigameMaster& mm) const {
    return static_cast<int>(std::count_if(mm.games.begin(), mm.games.end(),
                                          [](const MinigameMaster::Game& g) { return g.root && g.root->ActiveSelf(); }));
  }
  [[nodiscard]] static float PlateScale(const MinigameMaster& mm) { return mm.timerBack->Obj().localScale.x; }
  // Steps until `over` clears ("GO!"); returns the frames taken.
  int StepToGo(const MinigameMaster& mm) {
    int n = 0;
    while (mm.over && n < 200) {
      tw.Step(1);
      ++n;
    }
    return n;
  }
  // Steps until the next scene has been loaded; returns the frames taken.
  int StepToLeave() {
    const size_t before = loads.size();
    int n = 0;
    while (loads.size() == before && n < 600) {
      tw.Step(1);
      ++n;
    }
    return n;
  }
};

TEST_F(MinigameMasterTest, FiveScenesShowTheFiveOnceEachThenTheRotationRefills) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
    tr::Random::Seed(seed);
    Rotation() = {0, 1, 2, 3, 4};
    std::set<int> seen;
    for (int round = 0; round < 5; ++round) {
      MinigameMaster& mm = Enter();
      ASSERT_GE(mm.whichGame, 0);
      ASSERT_LT(mm.whichGame, 5);
      seen.insert(mm.whichGame);
      EXPECT_TRUE(mm.games[static_cast<size_t>(mm.whichGame)].root->ActiveSelf());
      EXPECT_EQ(ActiveGames(mm), 1);
      EXPECT_EQ(mm.title->text, "TITLE " + std::to_string(mm.whichGame));
      EXPECT_EQ(Rotation().size(), static_cast<size_t>(4 - round));
    }
    EXPECT_EQ(seen.size(), 5u) << "seed " << seed;
    // The sixth draws from a list refilled at its load.
    MinigameMaster& sixth = Enter();
    EXPECT_GE(sixth.whichGame, 0);
    EXPECT_LT(sixth.whichGame, 5);
    EXPECT_EQ(Rotation().size(), 4u);
    EXPECT_EQ(std::count(Rotation().begin(), Rotation().end(), sixth.whichGame), 0);
  }
}

TEST_F(MinigameMasterTest, PresetGamePlaysThatOneAndLeavesTheRotationAlone) {
  for (int preset = 0; preset < 5; ++preset) {
    setup.whichGame = preset;
    MinigameMaster& mm = Enter();
    EXPECT_EQ(mm.whichGame, preset);
    EXPECT_TRUE(mm.games[static_cast<size_t>(preset)].root->ActiveSelf());
    EXPECT_EQ(ActiveGames(mm), 1);
    EXPECT_EQ(mm.title->text, "TITLE " + std::to_string(preset));
    EXPECT_EQ(Rotation(), (std::vector<int>{0, 1, 2, 3, 4}));
  }
}

TEST_F(MinigameMasterTest, GameWithoutANumberKeepsTheScenesTitle) {
  // The tap ball: a sixth object, fixed by the scene.
  setup.games = 6;
  setup.whichGame = 5;
  MinigameMaster& mm = Enter();
  EXPECT_TRUE(mm.games[5].root->ActiveSelf());
  EXPECT_EQ(mm.title->text, kSceneTitle);
  EXPECT_EQ(Rotation().size(), 5u);
  // A number with no object at all shows nothing and still runs the frame.
  setup.games = 5;
  setup.whichGame = 9;
  MinigameMaster& none = Enter();
  EXPECT_EQ(ActiveGames(none), 0);
  EXPECT_EQ(none.title->text, kSceneTitle);
  EXPECT_EQ(StepToLeave() > 0, true);
  EXPECT_EQ(loads.back(), "Scene_run");
}

TEST_F(MinigameMasterTest, CountInHoldsTheTimerUntilGo) {
  MinigameMaster& mm = Enter();
  EXPECT_EQ(mm.prompt->text, "READY?");
  tw.Step(30);
  EXPECT_TRUE(mm.over);
  EXPECT_FLOAT_EQ(mm.time, 1);
  EXPECT_FLOAT_EQ(mm.timerTick->fillAmount, 1);
  EXPECT_FLOAT_EQ(PlateScale(mm), 4);
  const int frames = StepToGo(mm) + 31;
  EXPECT_NEAR(frames, 60, 1);  // one second of "READY?"
  EXPECT_EQ(mm.prompt->text, "GO!");
  // The plate pops; it settles back to 4 within ten frames and rests there.
  EXPECT_GT(PlateScale(mm), 4.8f);
  tw.Step(10);
  EXPECT_FLOAT_EQ(PlateScale(mm), 4);
  EXPECT_FLOAT_EQ(mm.timerBack->Obj().localScale.y, 4);
  tw.Step(5);
  EXPECT_FLOAT_EQ(PlateScale(mm), 4);
  EXPECT_TRUE(mm.prompt->Obj().ActiveSelf());
}

TEST_F(MinigameMasterTest, TimerRunsPerSecondAndEndsOnce) {
  setup.timeLoss = 0.01f;  // empties in 1/0.6 s
  MinigameMaster& mm = Enter();
  StepToGo(mm);
  const float atGo = mm.time;
  tw.Step(30);
  EXPECT_NEAR(atGo - mm.time, 0.01f * 30, 1e-4f);
  EXPECT_FLOAT_EQ(mm.timerTick->fillAmount, mm.time);
  tw.Step(30);
  EXPECT_FALSE(mm.prompt->Obj().ActiveSelf());  // gone 1 s after "GO!"
  int frames = 60;
  while (!mm.over && frames < 300) {
    tw.Step(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 100, 2);
  EXPECT_FLOAT_EQ(mm.time, 0);
  EXPECT_FLOAT_EQ(mm.timerTick->fillAmount, 0);
  EXPECT_NEAR(PlateScale(mm), 4.9f, 1e-5f);  // popped to 5, and that frame's settling step
  // Over from here on: the timer stands, the music fades, the scene is left once.
  tw.Step(30);
  EXPECT_TRUE(mm.over);
  EXPECT_FLOAT_EQ(mm.time, 0);
  EXPECT_FLOAT_EQ(PlateScale(mm), 4);
  EXPECT_LE(tw.master->sound.asoMusic->Volume(), 0);
  const size_t before = loads.size();
  StepToLeave();
  tw.Step(120);
  EXPECT_EQ(loads.size(), before + 1);
}

TEST_F(MinigameMasterTest, ComicFollowsStagesThreeSixAndTenOnly) {
  const struct {
    int stage;
    const char* next;
  } cases[] = {{3, "Scene_cutscene"}, {6, "Scene_cutscene"}, {10, "Scene_cutscene"}, {1, "Scene_run"}, {2, "Scene_run"},
               {4, "Scene_run"},      {13, "Scene_run"},     {16, "Scene_run"},      {20, "Scene_run"}};
  for (const auto& c : cases) {
    EXPECT_STREQ(MinigameMaster::NextSceneFor(c.stage), c.next);
    tw.master->run.stage = c.stage;
    Enter();
    StepToLeave();
    EXPECT_EQ(loads.back(), c.next) << "stage " << c.stage;
    tw.Step(30);  // let the uncover finish
    EXPECT_FALSE(tw.master->run.transitionInProgress);
  }
}

TEST_F(MinigameMasterTest, PraiseShowsOnTheCoverAndNeverWaitsForAnAdvert) {
  const std::vector<std::string>& praise = MinigameMaster::PraiseTexts();
  EXPECT_EQ(praise, (std::vector<std::string>{"GREAT!", "AWESOME!", "DOING GOOD!", "KEEP IT UP!"}));
  std::set<std::string> shown;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    tr::Random::Seed(seed);
    MinigameMaster& mm = Enter();
    StepToGo(mm);
    while (!mm.over) tw.Step(1);
    // 0.2 s, the cover (about 0.1 s), then the praise for 0.5 s while the scene is still up.
    tw.Step(30);
    ASSERT_TRUE(coverText->Enabled());
    EXPECT_NE(std::find(praise.begin(), praise.end(), coverText->text), praise.end()) << coverText->text;
    shown.insert(coverText->text);
    // An advertisement would add a second before the load.
    EXPECT_LT(StepToLeave(), 30) << "seed " << seed;
    tw.Step(30);
    EXPECT_FALSE(coverText->Enabled());
  }
  EXPECT_GT(shown.size(), 1u);
}

}  // namespace
