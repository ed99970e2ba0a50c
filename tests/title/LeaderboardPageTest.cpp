// The leaderboard page: one request per visit, the 100 rows per list and their texts, the tabs,
// the update prompt, lists that could not be loaded, row scaling and scrolling.
#include <gtest/gtest.h>

#include <string>

#include "title/HighscoreText.h"
#include "title/ScoreList.h"
#include "title/TitleRig.h"

namespace {

using trtest::Reply;
using trtest::TitleRig;

nlohmann::json Entries(int n, const char* prefix) {
  auto list = nlohmann::json::array();
  for (int i = 1; i <= n; ++i) list.push_back({{"name", prefix + std::to_string(i)}, {"score", std::to_string(1000 - i)}});
  return list;
}

std::vector<std::string> Rows(const tr::Ref<tr::SceneObject>& list) {
  std::vector<std::string> out;
  for (tr::SceneObject* row : list->Children()) out.push_back(row->GetComponent<tr::UiText>()->text);
  return out;
}

struct Page : TitleRig {
  Page() {
    AnswerWinner(Reply(false, ""));
    title().highscoreColours = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    master->scoreColorDefault = {1, 1, 0, 1};
    Click("ButtonMenu1");
  }
};

TEST(LeaderboardPage, AskedOncePerVisitWithTheSpinnerTurning) {
  Page p;
  EXPECT_EQ(p.ShownPage(), static_cast<int>(Title::Page::kLeaderboard));
  EXPECT_EQ(p.service().topTen.size(), 1u);
  EXPECT_TRUE(p.Shown("LoadingIcon"));
  p.Click("ButtonMenu0");
  p.Click("ButtonMenu1");
  EXPECT_EQ(p.service().topTen.size(), 1u);
  p.Revisit();
  EXPECT_FALSE(p.title().highscoresLoaded);
  p.Click("ButtonMenu1");
  EXPECT_EQ(p.service().topTen.size(), 2u);
}

TEST(LeaderboardPage, ThreeEntriesGiveThreeFullRowsAndNinetySevenRanks) {
  Page p;
  p.AnswerTopTen(Reply(true, Entries(3, "A"), Entries(120, "W")));
  EXPECT_FALSE(p.Shown("LoadingIcon"));
  const auto all = Rows(p.title().scoresAlltime);
  const auto week = Rows(p.title().scoresWeekly);
  ASSERT_EQ(all.size(), 100u);
  ASSERT_EQ(week.size(), 100u);
  EXPECT_EQ(all[0], "<color=#FF0000>1.</color> A1 <color=#FFFF00>999</color>");
  EXPECT_EQ(all[2], "<color=#0000FF>3.</color> A3 <color=#FFFF00>997</color>");
  EXPECT_EQ(all[3], "<color=#FF0000>4.</color>");
  EXPECT_EQ(all[99], "<color=#FF0000>100.</color>");
  // More than 100 entries: the first 100 show.
  EXPECT_EQ(week[99], "<color=#FF0000>100.</color> W100 <color=#FFFF00>900</color>");
  // Both lists' row n share its colour.
  for (size_t n = 0; n < 100; ++n) EXPECT_EQ(all[n].substr(0, 15), week[n].substr(0, 15)) << n;
  // Every row points at the reference point and starts shrunk to nothing.
  for (tr::SceneObject* row : p.title().scoresAlltime->Children()) {
    EXPECT_TRUE(row->GetComponent<HighscoreText>()->refPos.Is(p.title().scoreRefPos.get()));
  }
}

TEST(LeaderboardPage, EntriesReadAsText) {
  Page p;
  auto list = nlohmann::json::array({{{"name", "NUM"}, {"score", 4711}},
                                     {{"score", "12"}},
                                     {{"name", "X"}, {"extra", true}},
                                     {{"name", "<color=#FF0000>RED</color>"}, {"score", "1"}}});
  p.AnswerTopTen(Reply(false, list, nlohmann::json::array()));
  const auto all = Rows(p.title().scoresAlltime);
  EXPECT_EQ(all[0], "<color=#FF0000>1.</color> NUM <color=#FFFF00>4711</color>");
  EXPECT_EQ(all[1], "<color=#00FF00>2.</color>  <color=#FFFF00>12</color>");
  EXPECT_EQ(all[2], "<color=#0000FF>3.</color> X <color=#FFFF00></color>");
  // A name cannot bring markup of its own.
  EXPECT_EQ(all[3], "<color=#FF0000>4.</color> (color=#FF0000>RED(/color> <color=#FFFF00>1</color>");
  EXPECT_EQ(Rows(p.title().scoresWeekly)[0], "<color=#FF0000>1.</color>");
}

TEST(LeaderboardPage, ListsThatCannotBeReadSayTheyCouldNotBeLoaded) {
  const std::optional<LambdaResponse> bad[] = {
      std::nullopt,
      Reply(true, "not a list", nlohmann::json::array()),
      Reply(true, nlohmann::json::array(), nullptr),
      Reply(true, nlohmann::json::array({1, 2}), nlohmann::json::array()),
  };
  for (const auto& reply : bad) {
    Page p;
    p.AnswerTopTen(reply);
    EXPECT_FALSE(p.Shown("LoadingIcon"));
    EXPECT_TRUE(p.Shown("TextScoresStatus"));
    EXPECT_EQ(p.title().textScoresStatus->text, Title::kNoLists);
    EXPECT_TRUE(p.title().scoresAlltime->Children().empty());
  }
}

TEST(LeaderboardPage, AnOutdatedAppShowsTheUpdatePromptAndAsksNothing) {
  TitleRig rig;
  rig.AnswerWinner(Reply(false, "oldversion"));
  rig.Touch(0, tr::TouchPhase::Began, {640, 360});
  rig.StepSeconds(1);
  rig.Touch(0, tr::TouchPhase::Ended, {640, 360});
  rig.Click("ButtonMenu1");
  rig.Step();
  EXPECT_TRUE(rig.service().topTen.empty());
  EXPECT_TRUE(rig.Shown("TextUpdatePrompt"));
  EXPECT_FALSE(rig.Shown("LoadingIcon"));
  EXPECT_FALSE(rig.Shown("ScoresAlltime"));
  EXPECT_FALSE(rig.title().scoresWeekly->ActiveSelf());
}

TEST(LeaderboardPage, TabsSwitchTheListsAndOtherValuesDoNothing) {
  Page p;
  Title& t = p.title();
  auto look = [](const tr::Ref<tr::UiButton>& b) { return b->Obj().GetComponent<tr::UiImage>()->sprite; };
  struct Case {
    int to;
    bool alltimeShown;
    bool sound;
  };
  for (Case c :
       {Case{0, false, true}, Case{1, true, true}, Case{0, false, true}, Case{2, false, false}, Case{-1, false, false}}) {
    SCOPED_TRACE(c.to);
    p.mixer.StopAll();
    t.ButtonSwitchScores(c.to);
    EXPECT_EQ(p.mixer.ActiveVoices(), c.sound ? 1 : 0);
    EXPECT_EQ(t.scoresAlltimeParent->ActiveSelf(), c.alltimeShown);
    EXPECT_EQ(t.scoresWeeklyParent->ActiveSelf(), !c.alltimeShown);
    EXPECT_EQ(look(t.buttonAlltime), c.alltimeShown ? t.buttonBlue : t.buttonRed);
    EXPECT_EQ(look(t.buttonWeekly), c.alltimeShown ? t.buttonRed : t.buttonBlue);
  }
}

TEST(LeaderboardPage, RowsShrinkWithDistanceAndScroll) {
  Page p;
  p.AnswerTopTen(Reply(true, Entries(100, "A"), Entries(0, "W")));
  p.Step();
  auto& rows = p.title().scoresAlltime->Children();
  auto scale = [&](size_t i) { return rows[i]->localScale.x; };
  // 40 canvas units apart: rank 1 on the reference point, rank 3 80 away, rank 6 and on gone.
  EXPECT_FLOAT_EQ(scale(0), 1);
  EXPECT_NEAR(scale(2), 1 - 80.0f / 200, 1e-4);
  EXPECT_FLOAT_EQ(scale(5), 0);
  EXPECT_FLOAT_EQ(scale(50), 0);

  auto& list = *p.title().scoresAlltime->GetComponent<ScoreList>();
  tr::InputEvent wheel;
  wheel.kind = tr::InputEvent::Kind::Wheel;
  wheel.wheel = -1;  // towards the player: later ranks come up
  p.world.PushInput(wheel);
  p.Step(2);
  EXPECT_FLOAT_EQ(list.scroll, 3 * 40);
  EXPECT_FLOAT_EQ(scale(3), 1);
  wheel.wheel = 50;
  p.world.PushInput(wheel);
  p.Step();
  EXPECT_FLOAT_EQ(list.scroll, 0);  // never above rank 1

  // Dragging up by 100 screen pixels inside the list.
  p.Touch(0, tr::TouchPhase::Began, {640, 320});
  p.Step();
  p.Touch(0, tr::TouchPhase::Moved, {640, 420});
  p.Step();
  EXPECT_FLOAT_EQ(list.scroll, 100);
  p.Touch(0, tr::TouchPhase::Ended, {640, 420});
  p.Step();
  // The down key (its held button) scrolls on, to the last row at most.
  tr::InputEvent down;
  down.kind = tr::InputEvent::Kind::Key;
  down.name = "down";
  down.down = true;
  p.world.PushInput(down);
  p.StepSeconds(20);
  EXPECT_FLOAT_EQ(list.scroll, 99 * 40);
}

}  // namespace
