// The leaderboard page: one request per visit, the 100 rows per list and their texts, the tabs,
// the update prompt, lists that could not be loaded, row scaling and scrolling.
#include <gtest/gtest.h>

#include <string>

#include "platform/draw/PixelFont.h"
#include "title/HighscoreText.h"
#include "title/ScoreList.h"
#include "title/TitleRig.h"

namespace {

using trtest::Reply;
using trtest::TitleRig;

// Scores fall from 999 by one per rank and are sent as text. With n = 0 the result is an empty
// array, not null.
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

// Opens the leaderboard with its request still unanswered. The colours are set before any rows are
// built: red, green and blue for the ranks, yellow for the scores.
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
  // One list shorter than 100 and one longer, so both the filling up and the cutting off are seen.
  p.AnswerTopTen(Reply(true, Entries(3, "A"), Entries(120, "W")));
  EXPECT_FALSE(p.Shown("LoadingIcon"));
  const auto all = Rows(p.title().scoresAlltime);
  const auto week = Rows(p.title().scoresWeekly);
  ASSERT_EQ(all.size(), 100u);
  ASSERT_EQ(week.size(), 100u);
  // The first entry's score is 1000 - 1. Rank colours repeat every three rows, so ranks 1, 4 and
  // 100 are all red.
  EXPECT_EQ(all[0], "<color=#FF0000>1.</color> A1 <color=#FFFF00>999</color>");
  EXPECT_EQ(all[2], "<color=#0000FF>3.</color> A3 <color=#FFFF00>997</color>");
  // A rank without an entry shows its number alone, with no empty score markup behind it.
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
  // In turn: a score sent as a number, a missing name, a missing score beside an unknown key, and
  // a name with colour tags.
  auto list = nlohmann::json::array({{{"name", "NUM"}, {"score", 4711}},
                                     {{"score", "12"}},
                                     {{"name", "X"}, {"extra", true}},
                                     {{"name", "<color=#FF0000>RED</color>"}, {"score", "1"}}});
  // The reply's first argument is false, yet the rows are filled: the lists are judged by their
  // own contents.
  p.AnswerTopTen(Reply(false, list, nlohmann::json::array()));
  const auto all = Rows(p.title().scoresAlltime);
  EXPECT_EQ(all[0], "<color=#FF0000>1.</color> NUM <color=#FFFF00>4711</color>");
  // The missing name leaves nothing between its two spaces, while the score keeps its place.
  EXPECT_EQ(all[1], "<color=#00FF00>2.</color>  <color=#FFFF00>12</color>");
  EXPECT_EQ(all[2], "<color=#0000FF>3.</color> X <color=#FFFF00></color>");
  // A name cannot bring markup of its own.
  EXPECT_EQ(all[3], "<color=#FF0000>4.</color> (color=#FF0000>RED(/color> <color=#FFFF00>1</color>");
  // An empty list is still a valid one and gets its numbered rows.
  EXPECT_EQ(Rows(p.title().scoresWeekly)[0], "<color=#FF0000>1.</color>");
}

TEST(LeaderboardPage, ListsThatCannotBeReadSayTheyCouldNotBeLoaded) {
  // No reply at all, text in place of a list, null in place of a list, and a list whose items are
  // not objects.
  const std::optional<LambdaResponse> bad[] = {
      std::nullopt,
      Reply(true, "not a list", nlohmann::json::array()),
      Reply(true, nlohmann::json::array(), nullptr),
      Reply(true, nlohmann::json::array({1, 2}), nlohmann::json::array()),
  };
  for (const auto& reply : bad) {
    // A fresh page for each reply, since a page asks only once per visit.
    Page p;
    p.AnswerTopTen(reply);
    EXPECT_FALSE(p.Shown("LoadingIcon"));
    EXPECT_TRUE(p.Shown("TextScoresStatus"));
    EXPECT_EQ(p.title().textScoresStatus->text, Title::kNoLists);
    // One unreadable list spoils both: in the third case the all-time list is valid but gets no
    // rows either.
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
  // Nothing to switch or scroll: no tabs, no arrows; the request fits on its plate.
  for (const char* gone : {"ButtonSwitchScores0", "ButtonSwitchScores1", "ButtonScrollUp", "ButtonScrollDown"})
    EXPECT_FALSE(rig.Shown(gone)) << gone;
  const auto plate = rig.world.Find("ScoresArea")->GetComponent<tr::UiRect>()->ScreenBox();
  const auto* prompt = rig.world.Find("TextUpdatePrompt")->GetComponent<tr::UiText>();
  const auto box = prompt->Obj().GetComponent<tr::UiRect>()->ScreenBox();
  tr::draw::TextStyle st;
  st.pixel = prompt->fontPixel;
  const tr::Vec2 size = tr::draw::MeasureText(tr::draw::WrapText(prompt->text, st, box.w), st);
  EXPECT_LE(size.x, plate.w);
  EXPECT_LE(size.y, plate.h);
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
    // The choice shows by more than colour: a mark under the chosen tab alone.
    EXPECT_TRUE(t.buttonAlltime->Obj().FindChild(Title::kTabChosenMark)->ActiveSelf() == c.alltimeShown);
    EXPECT_TRUE(t.buttonWeekly->Obj().FindChild(Title::kTabChosenMark)->ActiveSelf() == !c.alltimeShown);
  }
}

TEST(LeaderboardPage, RankOneOpensAtTheTopAndFiveRowsReadAtPhoneSize) {
  Page p;
  for (const char* shown : {"ButtonSwitchScores0", "ButtonSwitchScores1", "ButtonScrollUp", "ButtonScrollDown"})
    EXPECT_FALSE(p.Shown(shown)) << "before the lists: " << shown;
  p.AnswerTopTen(Reply(true, Entries(100, "A"), Entries(0, "W")));
  p.Step();
  for (const char* shown : {"ButtonSwitchScores0", "ButtonSwitchScores1", "ButtonScrollUp", "ButtonScrollDown"})
    EXPECT_TRUE(p.Shown(shown)) << shown;
  auto& rows = p.title().scoresAlltime->Children();
  const auto plate = p.world.Find("ScoresArea")->GetComponent<tr::UiRect>()->ScreenBox();
  auto box = [&](size_t i) { return rows[i]->GetComponent<tr::UiRect>()->ScreenBox(); };
  // Rank 1 at the top of the plate, at full size; the rows shrink with their distance from it.
  EXPECT_FLOAT_EQ(rows[0]->localScale.x, 1);
  const float pitch = p.title().scoresAlltime->GetComponent<ScoreList>()->rowPitch;
  EXPECT_NEAR(rows[2]->localScale.x, 1 - 2 * pitch / HighscoreText::kFade, 1e-4);
  EXPECT_FLOAT_EQ(rows[50]->localScale.x, 0);
  EXPECT_LE(box(0).y + box(0).h, plate.y + plate.h);
  EXPECT_GE(box(0).y + box(0).h, plate.y + plate.h - 40);
  // At 360 pixels of height a screen pixel is two of the 720 here: the first five rows keep two
  // or more of these per font pixel, each below the last and inside the plate.
  const float canvasScale = p.world.Find("ScoresCanvas")->GetComponent<tr::Canvas>()->scaleFactor;
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const float px = rows[i]->GetComponent<tr::UiText>()->fontPixel * canvasScale * rows[i]->localScale.y;
    EXPECT_GE(px, 2.0f);
    EXPECT_GE(box(i).y, plate.y);
    if (i > 0) {
      EXPECT_LT(box(i).y + box(i).h / 2, box(i - 1).y);
    }
  }
  // The row's right end is free (for what a row may carry later).
  EXPECT_LT(box(0).x + box(0).w, plate.x + plate.w - 100);
}

TEST(LeaderboardPage, ListsScrollByWheelDragFlingAndKeys) {
  Page p;
  p.AnswerTopTen(Reply(true, Entries(100, "A"), Entries(0, "W")));
  p.Step();
  auto& list = *p.title().scoresAlltime->GetComponent<ScoreList>();
  const float k = p.world.Find("ScoresCanvas")->GetComponent<tr::Canvas>()->scaleFactor;
  tr::InputEvent wheel;
  wheel.kind = tr::InputEvent::Kind::Wheel;
  wheel.wheel = -1;  // towards the player: later ranks come up
  p.world.PushInput(wheel);
  p.Step(2);
  EXPECT_FLOAT_EQ(list.scroll, 3 * list.rowPitch);
  EXPECT_FLOAT_EQ(p.title().scoresAlltime->Children()[3]->localScale.x, 1);
  wheel.wheel = 50;
  p.world.PushInput(wheel);
  p.Step();
  EXPECT_FLOAT_EQ(list.scroll, 0);  // never above rank 1

  // Dragging up slowly by 100 screen pixels inside the list moves it by as much, and no further.
  const float y0 = 300;
  p.Touch(0, tr::TouchPhase::Began, {600, y0});
  p.Step();
  for (int i = 1; i <= 20; ++i) {
    p.Touch(0, tr::TouchPhase::Moved, {600, y0 + 5.0f * static_cast<float>(i)});
    p.Step();
  }
  p.Step(10);  // held still before the lift
  p.Touch(0, tr::TouchPhase::Ended, {600, y0 + 100});
  p.Step();
  const float dragged = list.scroll;
  EXPECT_NEAR(dragged, 100 / k, 0.01f);
  p.StepSeconds(1);
  EXPECT_NEAR(list.scroll, dragged, 1) << "a drag stopped before the lift does not fling";

  // A flick: 120 pixels in three frames, let go while moving. The list carries on, slowing down,
  // and a few flicks reach rank 100.
  int flicks = 0;
  const float last = 99 * list.rowPitch;
  while (list.scroll < last && flicks < 10) {
    ++flicks;
    p.Touch(0, tr::TouchPhase::Began, {600, 200});
    p.Step();
    for (int i = 1; i <= 3; ++i) {
      p.Touch(0, tr::TouchPhase::Moved, {600, 200 + 40.0f * static_cast<float>(i)});
      p.Step();
    }
    p.Touch(0, tr::TouchPhase::Ended, {600, 320});
    p.Step();
    const float letGo = list.scroll;
    p.Step(10);
    if (flicks == 1) {
      EXPECT_GT(list.scroll, letGo + 50) << "the fling goes on after the finger";
      EXPECT_GT(list.fling, 0);
    }
    p.StepSeconds(4);
    if (flicks == 1) {
      EXPECT_EQ(list.fling, 0) << "and stops";
    }
  }
  EXPECT_FLOAT_EQ(list.scroll, last);
  EXPECT_LE(flicks, 4);

  // The up key (its held button) scrolls back, to the first row at most.
  tr::InputEvent up;
  up.kind = tr::InputEvent::Kind::Key;
  up.name = "up";
  up.down = true;
  p.world.PushInput(up);
  p.StepSeconds(20);
  EXPECT_FLOAT_EQ(list.scroll, 0);
}

}  // namespace
