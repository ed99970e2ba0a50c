// The title: the winner and version check of the first visit, later visits, the loading dots,
// the menus, options, info pages, the share sheet, the credits roll and the keys.
#include <gtest/gtest.h>

#include <string>

#include "app/App.h"
#include "minigames/MinigameTapball.h"
#include "title/MenuKeys.h"
#include "title/TitleRig.h"

namespace {

using trtest::Reply;
using trtest::TitleRig;

// Every case gets a fresh rig, because the outcome is kept in the Master and would carry over to
// the next one.
TEST(TitleWinnerCheck, EachReplyLeadsWhereItShould) {
  struct Case {
    const char* what;
    std::optional<LambdaResponse> reply;
    bool winner, oldVersion;
  };
  // The rules behind the rows: the text "oldversion" outranks the succeed flag, and a winner needs
  // both succeed and a message that is text. Anything else, including no reply, opens the normal
  // menus.
  const Case cases[] = {
      {"a winner", Reply(true, "KEY-42"), true, false},
      {"not a winner", Reply(false, "nope"), false, false},
      {"outdated, even with succeed", Reply(true, "oldversion"), false, true},
      {"outdated without succeed", Reply(false, "oldversion"), false, true},
      {"no reply", std::nullopt, false, false},
      {"a message that is not text", Reply(true, nlohmann::json::array({1, 2})), false, false},
      {"succeed without a message", Reply(true, nullptr), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TitleRig rig;
    // The rig's first frame has already sent the request, and it must be exactly one.
    ASSERT_EQ(rig.service().winnerIds.size(), 1u);
    EXPECT_EQ(rig.service().winnerIds[0], rig.world.device.deviceId);
    EXPECT_TRUE(rig.Loading());
    EXPECT_FALSE(rig.Menus());
    rig.AnswerWinner(c.reply);
    EXPECT_TRUE(rig.master->title.loadingScreenDone);
    EXPECT_EQ(rig.master->title.secretWinner, c.winner);
    EXPECT_EQ(rig.master->title.oldVersion, c.oldVersion);
    EXPECT_EQ(rig.title().buttonSecret->ActiveSelf(), c.winner);
    if (c.oldVersion) {
      // The update request stays on the loading screen, the running hero and the dots gone.
      EXPECT_TRUE(rig.Loading());
      EXPECT_FALSE(rig.Menus());
      EXPECT_TRUE(rig.Shown("OldversionString"));
      EXPECT_FALSE(rig.Shown("RunningTamu"));
      EXPECT_FALSE(rig.Shown("LoadingString"));
    } else {
      EXPECT_FALSE(rig.Loading());
      EXPECT_TRUE(rig.Menus());
      // A winner lands on the secret page, everyone else on page 0.
      EXPECT_EQ(rig.ShownPage(), c.winner ? static_cast<int>(Title::Page::kSecret) : 0);
      EXPECT_TRUE(rig.title().SequenceRunning("Credits"));
      EXPECT_FALSE(rig.title().SequenceRunning("LoadingScreen"));
    }
    if (c.winner) {
      EXPECT_EQ(rig.master->title.secretKey, "KEY-42");
      EXPECT_EQ(rig.title().secretText->text, "KEY-42");
    }
  }
}

// The loading screen has to hold until a touch, open the store page once, and then give way to the
// menus.
TEST(TitleWinnerCheck, TheUpdateRequestWaitsForATapThenOpensTheStore) {
  TitleRig rig;
  rig.AnswerWinner(Reply(true, "oldversion"));
  // Three seconds without a touch show that no timer opens the store or ends the screen.
  rig.StepSeconds(3);
  EXPECT_TRUE(rig.opened.empty());
  EXPECT_TRUE(rig.Loading());
  rig.Touch(0, tr::TouchPhase::Began, {640, 360});
  rig.Step();
  ASSERT_EQ(rig.opened.size(), 1u);
  EXPECT_EQ(rig.opened[0], Title::StorePage());
  // With the next single step this makes 30 frames, which is half a second. Checking at 29 and at
  // 30 pins the delay to the exact frame.
  rig.Step(29);
  EXPECT_TRUE(rig.Loading());
  rig.Step();  // half a second after the tap
  EXPECT_FALSE(rig.Loading());
  EXPECT_TRUE(rig.Menus());
  EXPECT_TRUE(rig.title().SequenceRunning("Credits"));
  EXPECT_EQ(rig.opened.size(), 1u);
}

TEST(TitleWinnerCheck, ADevelopmentBuildAsksNothingAndSaysSo) {
  {
    // The switch is set before the first frame, since that is when the title would send its
    // request.
    TitleRig rig([](TitleRig& r) { r.master->title.IN_DEV_MODE = true; });
    EXPECT_TRUE(rig.service().winnerIds.empty());
    EXPECT_TRUE(rig.Menus());
    EXPECT_FALSE(rig.Loading());
    EXPECT_TRUE(rig.Shown("TextDevBuild"));
    EXPECT_TRUE(rig.master->title.loadingScreenDone);
    EXPECT_TRUE(rig.title().SequenceRunning("Credits"));
  }
  // The counterpart: an ordinary build, once answered, must not show the development label.
  TitleRig release;
  release.AnswerWinner(std::nullopt);
  EXPECT_FALSE(release.title().textDevBuild->ActiveSelf());
}

// What the first visit learned stays in the Master. A return therefore sends no new request, opens
// on page 0 instead of the secret page, and does not start the credits' idle wait.
TEST(TitleWinnerCheck, ALaterVisitAsksNothingAndStillShowsTheWinnersButton) {
  TitleRig rig;
  rig.AnswerWinner(Reply(true, "KEY-42"));
  rig.Revisit();
  EXPECT_EQ(rig.service().winnerIds.size(), 1u);
  EXPECT_TRUE(rig.Menus());
  EXPECT_FALSE(rig.Loading());
  EXPECT_EQ(rig.ShownPage(), 0);
  EXPECT_TRUE(rig.Shown("ButtonMenu4"));
  EXPECT_FALSE(rig.title().SequenceRunning("Credits"));
}

TEST(TitleWinnerCheck, AReplyAfterTheTitleHasGoneIsDropped) {
  TitleRig rig;
  // Copies the callback so it can still be called once the title that made it is gone.
  auto late = rig.service().winner.back();
  rig.world.LoadScene("Scene_other");
  late(Reply(true, "KEY-42"));
  rig.Step();
  // The reply named a winner, so an unchanged flag shows that it was ignored.
  EXPECT_FALSE(rig.master->title.secretWinner);
}

TEST(TitleLoading, DotsGrowToThreeAndStartOver) {
  TitleRig rig;
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    // Samples before stepping, so the first entry is the text after the rig's opening frame. Four
    // texts take turns every half second, and six samples run past the point where the dots start
    // over.
    seen.push_back(rig.title().loadingString->text);
    rig.StepSeconds(0.5f);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"LOADING.", "LOADING..", "LOADING...", "LOADING", "LOADING.", "LOADING.."}));
}

TEST(TitleMenus, ThePersonalBestAndVersionLines) {
  TitleRig rig([](TitleRig& r) { r.world.settings.SetInt(Options::kPrefBest, 4321); });
  rig.AnswerWinner(std::nullopt);
  // The best was stored after the Master had been created, so it has to be loaded by hand to reach
  // the options.
  rig.master->LoadPrefs();
  // Becomes FF8000 in the text: 1 gives FF, 0.5 gives 80 and 0 gives 00. The alpha is left out.
  rig.master->scoreColorDefault = {1, 0.5f, 0, 1};
  rig.Step();
  EXPECT_EQ(rig.title().textPersonalBest->text, "PERSONAL BEST: <color=#FF8000>4321</color>");
  EXPECT_EQ(rig.title().textVersion->text, std::string("VER. ") + tr::kAppVersion);
}

TEST(TitleMenus, SwitchingSoundsOffIsSilentAndOnClicks) {
  TitleRig rig;
  rig.AnswerWinner(std::nullopt);
  // Silences what is already playing, so the voice counts below come from the switch alone.
  rig.mixer.StopAll();
  rig.title().ButtonOptionsSounds();
  EXPECT_EQ(rig.master->options.optionsSounds, 0);
  EXPECT_EQ(rig.world.settings.GetInt(Options::kPrefSounds, -1), 0);
  // Switching off plays no click, while switching on plays one, so the click follows the new
  // setting and not the old.
  EXPECT_EQ(rig.mixer.ActiveVoices(), 0);
  // The tick is redrawn on the next frame, not inside the button's method.
  rig.Step();
  EXPECT_EQ(rig.title().optionsTickSounds->sprite, rig.title().optionsIcons[0]);
  rig.title().ButtonOptionsSounds();
  EXPECT_EQ(rig.master->options.optionsSounds, 1);
  EXPECT_EQ(rig.world.settings.GetInt(Options::kPrefSounds, -1), 1);
  EXPECT_EQ(rig.mixer.ActiveVoices(), 1);
  rig.Step();
  EXPECT_EQ(rig.title().optionsTickSounds->sprite, rig.title().optionsIcons[1]);

  rig.title().ButtonOptionsMusic();
  EXPECT_EQ(rig.master->options.optionsMusic, 0);
  EXPECT_EQ(rig.world.settings.GetInt(Options::kPrefMusic, -1), 0);
  rig.Step();
  EXPECT_EQ(rig.title().optionsTickMusic->sprite, rig.title().optionsIcons[0]);
}

TEST(TitleMenus, ResetForgetsTheBestAndStaysInertUntilTheNextVisit) {
  TitleRig rig([](TitleRig& r) {
    r.world.settings.SetInt(Options::kPrefBest, 900);
    // Brings the stored best into the options before the first frame, so there is a score to lose.
    r.master->LoadPrefs();
  });
  rig.AnswerWinner(std::nullopt);
  rig.Click("ButtonMenu2");
  // RESET DATA asks first; no (the default under the keys, or Esc) keeps the best.
  for (const char* no : {"return", "escape"}) {
    // Return presses the dialog's default button and Escape closes it. Both have to leave the best
    // and the options page as they were.
    SCOPED_TRACE(no);
    rig.Click("ButtonAskReset");
    ASSERT_TRUE(rig.Shown("ResetConfirm"));
    rig.Key(no);
    EXPECT_FALSE(rig.Shown("ResetConfirm"));
    EXPECT_EQ(rig.world.settings.GetInt(Options::kPrefBest, 0), 900);
    EXPECT_EQ(rig.ShownPage(), static_cast<int>(Title::Page::kOptions));
  }
  rig.Click("ButtonAskReset");
  rig.Key("right");  // the frame shows on the default
  rig.Key("right");
  rig.Key("return");
  EXPECT_FALSE(rig.Shown("ResetConfirm"));
  // Reset removes the key itself. A stored 0 would fail here.
  EXPECT_FALSE(rig.world.settings.HasKey(Options::kPrefBest));
  EXPECT_EQ(rig.master->options.prefsPreviousScore, 0);
  EXPECT_NE(rig.title().textPersonalBest->text.find(">0</color>"), std::string::npos);
  EXPECT_FALSE(rig.title().optionsButtonReset->interactable);
  // The button is dimmed as well as disabled, seen here in its red part falling below 1.
  EXPECT_LT(rig.title().optionsButtonReset->Obj().GetComponent<tr::UiImage>()->color.r, 1);
  // Puts a best back, so that a reset which still worked would show as a missing key.
  rig.world.settings.SetInt(Options::kPrefBest, 5);
  rig.Click("ButtonAskReset");  // inert: nothing happens
  EXPECT_FALSE(rig.Shown("ResetConfirm"));
  EXPECT_TRUE(rig.world.settings.HasKey(Options::kPrefBest));
  // Coming back builds the title anew, and with it a button that can be pressed again.
  rig.Revisit();
  EXPECT_TRUE(rig.title().optionsButtonReset->interactable);
}

TEST(TitleMenus, InfoPagesWrapAndTurnWithASound) {
  TitleRig rig;
  rig.AnswerWinner(std::nullopt);
  rig.Click("ButtonMenu3");
  const auto& infos = rig.title().allInfos;
  ASSERT_GE(infos.size(), 2u);
  // Gives the index of the one active info page, -1 for none and -2 for several, as
  // TitleRig::ShownPage does for the menus.
  auto shown = [&] {
    int s = -1;
    for (size_t i = 0; i < infos.size(); ++i)
      if (infos[i]->ActiveSelf()) s = s == -1 ? static_cast<int>(i) : -2;
    return s;
  };
  EXPECT_EQ(shown(), 0);
  // Clicks as often as there are pages, so the last click must wrap. With three pages the clicks
  // show 1, 2 and 0.
  for (size_t i = 1; i <= infos.size(); ++i) {
    // Clears the voices before each click, so a count of one is the sound of this page turn.
    rig.mixer.StopAll();
    rig.Click("ButtonInfoNext");
    EXPECT_EQ(shown(), static_cast<int>(i % infos.size()));
    EXPECT_EQ(rig.mixer.ActiveVoices(), 1);
  }
}

TEST(TitleMenus, EveryPageOneAtATimeAndBack) {
  TitleRig rig;
  rig.AnswerWinner(Reply(true, "KEY-42"));
  for (int page = 0; page < Title::kPageCount; ++page) {
    // Pages are switched directly, without their buttons. ShownPage gives -2 if the page before
    // was left active, so a match also proves that it was hidden.
    rig.title().ShowPage(static_cast<Title::Page>(page));
    EXPECT_EQ(rig.ShownPage(), page);
  }
  // The loop ends on the last page, and from there Escape must lead back to the main one.
  rig.Key("escape");
  EXPECT_EQ(rig.ShownPage(), 0);
}

TEST(TitleMenus, TheShareSheetGetsTheCode) {
  TitleRig rig;
  rig.AnswerWinner(Reply(true, "KEY-42"));
  rig.Click("ButtonSendCode");
  ASSERT_EQ(rig.shared.size(), 1u);
  // The share action receives three texts in this order: the prompt, the subject-like line and the
  // code itself.
  EXPECT_EQ(rig.shared[0],
            (std::vector<std::string>{"SEND THE CODE WITH AN EMAIL APP OF CHOICE", "HERE IS THE SECRET CODE!", "KEY-42"}));
  // The page says what happened, and when nothing worked.
  struct Case {
    tr::ShareOutcome outcome;
    const char* says;
  };
  for (Case c : {Case{tr::ShareOutcome::CopiedAndMailOpened, "COPIED AND MAIL OPENED"},
                 Case{tr::ShareOutcome::MailOpened, "MAIL OPENED"}, Case{tr::ShareOutcome::Sheet, "SHARE SHEET OPENED"},
                 Case{tr::ShareOutcome::Failed, "COULD NOT COPY IT OR OPEN A MAIL"}}) {
    rig.shareOutcome = c.outcome;
    rig.Click("ButtonSendCode");
    // rfind with position 0 matches only at the start, so the status line may go on after the
    // expected words.
    EXPECT_EQ(rig.title().textShareStatus->text.rfind(c.says, 0), 0u) << c.says;
  }
}

// Steps to just before and just after the idle minute, then lets the roll run to its end.
TEST(TitleCredits, RollAfterAMinuteIdle) {
  TitleRig rig;
  rig.AnswerWinner(std::nullopt);
  tr::UiRect& credits = *rig.title().credits;
  const float start = credits.anchoredPosition.y;
  // 59.9 seconds are 3594 frames, a little short of the minute's 3600. The 0.2 seconds that follow
  // add 12 and cross it.
  rig.StepSeconds(59.9f);
  EXPECT_EQ(credits.anchoredPosition.y, start);
  EXPECT_TRUE(rig.Shown("Logo"));
  rig.StepSeconds(0.2f);
  EXPECT_FALSE(rig.Shown("Logo"));
  EXPECT_GT(credits.anchoredPosition.y, start);
  // The roll moves 5 units a frame, so the distance divided by 5 is frames, and by 60 again
  // seconds. The extra second is slack.
  rig.StepSeconds((2000 - start) / 5 / 60 + 1);
  EXPECT_GE(credits.anchoredPosition.y, 2000);
  // The roll stops on the first frame at or past 2000, so it overshoots by less than one step of
  // 5.
  EXPECT_LT(credits.anchoredPosition.y, 2005);
  EXPECT_TRUE(rig.Shown("Logo"));
  EXPECT_FALSE(rig.title().SequenceRunning("Credits"));
}

TEST(TitleCredits, AnyMenuButtonEndsTheRoll) {
  TitleRig again;
  again.AnswerWinner(std::nullopt);
  // Two seconds past the idle minute, so the roll is already moving when the button is clicked.
  again.StepSeconds(62);
  EXPECT_FALSE(again.Shown("Logo"));
  again.Click("ButtonMenu2");
  // Taken after the click. If the sequence were still running, the position would differ a second
  // later.
  const float stopped = again.title().credits->anchoredPosition.y;
  again.StepSeconds(1);
  EXPECT_EQ(again.title().credits->anchoredPosition.y, stopped);
  EXPECT_FALSE(again.title().credits->Obj().ActiveSelf());
  EXPECT_TRUE(again.title().logo->Obj().ActiveSelf());
}

TEST(TitleKeys, ArrowsMoveToTheNearestButtonThatWayAndReturnClicksIt) {
  TitleRig rig;
  rig.AnswerWinner(std::nullopt);
  auto& keys = *rig.world.FindFirst<MenuKeys>();
  // The marker is attached to the button that has the focus, so its parent's name tells where the
  // focus is.
  auto at = [&] { return keys.marker->Parent()->name; };
  EXPECT_FALSE(keys.marker->ActiveSelf());
  rig.Key("down");  // shows the focus on the first button
  EXPECT_TRUE(keys.marker->ActiveSelf());
  EXPECT_EQ(at(), "ButtonGo");
  // The main page is GO over a 2x2 grid: the arrows walk the grid, never the list, and stop at
  // its edges.
  struct Move {
    const char* key;
    const char* to;
  };
  // The grid has Minigames and Menu1 above Menu2 and Menu3. A move with no button that way stays
  // put, such as right from Menu1 or down from Menu3. Up from Menu2 passes Minigames on its way to
  // GO.
  for (Move m :
       {Move{"left", "ButtonGo"}, Move{"up", "ButtonGo"}, Move{"down", "ButtonMinigames"}, Move{"right", "ButtonMenu1"},
        Move{"right", "ButtonMenu1"}, Move{"down", "ButtonMenu3"}, Move{"down", "ButtonMenu3"}, Move{"left", "ButtonMenu2"},
        Move{"up", "ButtonMinigames"}, Move{"up", "ButtonGo"}, Move{"down", "ButtonMinigames"}, Move{"right", "ButtonMenu1"}}) {
    SCOPED_TRACE(std::string(m.key) + " to " + m.to);
    rig.Key(m.key);
    EXPECT_EQ(at(), m.to);
  }
  // Goes from Menu1 down to Menu3 and left to Menu2, the options button that Return then clicks.
  rig.Key("down");
  rig.Key("left");
  EXPECT_EQ(at(), "ButtonMenu2");
  rig.Key("return");
  EXPECT_EQ(rig.ShownPage(), static_cast<int>(Title::Page::kOptions));
  // A new page starts on its first button; its way back comes last.
  EXPECT_EQ(at(), "ButtonOptionsSounds");
  // A switch's row starts at its label, so down from it comes to the quieter button below.
  for (Move m : {Move{"down", "ButtonSoundQuieter"}, Move{"down", "ButtonOptionsMusic"}, Move{"down", "ButtonMusicQuieter"},
                 Move{"down", "ButtonMenu0"}, Move{"right", "ButtonAskReset"}}) {
    SCOPED_TRACE(std::string(m.key) + " to " + m.to);
    rig.Key(m.key);
    EXPECT_EQ(at(), m.to);
  }
  // The dialog takes the keys, starting on its safe answer.
  rig.Key("return");
  EXPECT_EQ(at(), "ButtonCancel");
  rig.Key("right");
  EXPECT_EQ(at(), "ButtonResetData");
  // Moves back to the cancel button before Return, so the dialog closes without a reset. The
  // button still being enabled below confirms it.
  rig.Key("left");
  rig.Key("return");
  EXPECT_FALSE(rig.Shown("ResetConfirm"));
  EXPECT_TRUE(rig.title().optionsButtonReset->interactable);
  // Any pointer press hides the frame, even one that lifts within the same frame (a touchpad's tap).
  rig.Touch(0, tr::TouchPhase::Began, {5, 5});
  rig.Touch(0, tr::TouchPhase::Ended, {5, 5});
  rig.Step();
  EXPECT_FALSE(keys.marker->ActiveSelf());
  // Escape works while the frame is hidden, so going back does not depend on the focus being
  // shown.
  rig.Key("escape");
  EXPECT_EQ(rig.ShownPage(), 0);
}

}  // namespace

namespace {

// The title as the app boots it, in a development build so that nothing is asked.
TEST(TitleButtons, GoAndTheMinigameButtonLeaveThroughTheTransition) {
  struct Case {
    const char* button;
    const char* scene;
  };
  for (Case c : {Case{"ButtonGo", "Scene_cutscene"}, Case{"ButtonMinigames", "Scene_minigame"}}) {
    SCOPED_TRACE(c.button);
    tr::World w;
    app::Prepare(w, "");
    w.LoadScene("Scene_title");
    // Set after the load, which creates the Master, and before the first frame, in which the title
    // would ask the server.
    Master::instance->title.IN_DEV_MODE = true;
    for (int i = 0; i < 5; ++i) w.Frame(TitleRig::kFrame);
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Button;
    e.name = c.button;
    e.action = "click";
    w.PushInput(e);
    // Runs for two seconds at most and stops at the first change of scene. A title that never
    // leaves then fails the check below instead of hanging the test.
    for (int i = 0; i < 120 && w.SceneName() == "Scene_title"; ++i) w.Frame(TitleRig::kFrame);
    EXPECT_EQ(w.SceneName(), c.scene);
  }
}

}  // namespace

namespace {

// The toy for waiting: the tap ball plays on the loading screen without a frame and goes with it,
// and the update request shows without it.
TEST(TitleLoading, TheTapBallPlaysWhileLoadingAndGoesWithTheScreen) {
  {
    TitleRig rig;
    rig.StepSeconds(1);
    auto* ball = rig.world.FindFirst<MinigameTapball>();
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(ball->Obj().ActiveInHierarchy());
    // The ball's place in the world is turned into screen coordinates, so the touch lands on the
    // ball itself.
    const tr::Vec3 home = ball->Obj().Position();
    const tr::Vec2 at = rig.world.WorldToScreen({home.x, home.y});
    rig.Touch(0, tr::TouchPhase::Began, at);
    // The press and the release fall in separate frames here, so the ball sees a whole tap before
    // its new place is read.
    rig.Step();
    rig.Touch(0, tr::TouchPhase::Ended, at);
    rig.Step();
    const tr::Vec3 moved = ball->Obj().Position();
    EXPECT_TRUE(moved.x != home.x || moved.y != home.y);
    // It jumps within its corner of the street.
    const tr::Vec3 corner = ball->Obj().Parent()->Position();
    // The ball may land up to 0.5 to either side of its parent and 0.2 above or below it. The
    // small addition allows for float rounding.
    EXPECT_NEAR(moved.x, corner.x, 0.5f + 1e-5f);
    EXPECT_NEAR(moved.y, corner.y, 0.2f + 1e-5f);
    rig.AnswerWinner(std::nullopt);
    EXPECT_FALSE(ball->Obj().ActiveInHierarchy());
  }
  TitleRig outdated;
  outdated.AnswerWinner(Reply(false, "oldversion"));
  // The ball is looked up after the reply has hidden it, so this relies on FindFirst finding
  // inactive objects too.
  EXPECT_FALSE(outdated.world.FindFirst<MinigameTapball>()->Obj().ActiveInHierarchy());
}

}  // namespace
