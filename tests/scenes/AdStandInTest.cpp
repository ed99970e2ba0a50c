// The stand-in advertising service as the title scene builds it, driving a real game over:
// loading, the three results, the simulator's hook and the screen that blocks the game.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/Master.h"
#include "game/Transition.h"
#include "hud/Statdrawer.h"
#include "online/AdMaster.h"
#include "online/AdStandIn.h"
#include "platform/Random.h"
#include "scenes/Scenes.h"
#include "session/Script.h"
#include "support/TestWorld.h"

namespace {

constexpr int kLoadFrames = 120;      // 2 s at 60 frames per second
constexpr int kRewardedFrames = 300;  // 5 s

// One world at a time: each test (and each case of a table) builds its own.
struct AdGame {
  // The pointers below lead into objects of this world, and the scene functions hold a pointer to
  // this struct, so it must not be copied or moved.
  tr::World w;
  Master* master = nullptr;
  Statdrawer* stats = nullptr;
  AdStandIn* ads = nullptr;
  int gamePresses = 0;

  AdGame() {
    // Classes and both scenes are registered before the first load, which looks the scene up by
    // name.
    scenes::RegisterAllClasses();
    tr::Random::Seed(1);
    w.RegisterScene("Scene_title", scenes::BuildTitleScene);
    w.RegisterScene("Scene_test", [this](tr::World& sw) {
      scenes::AddCamera(sw);
      sw.CreateObject("Statdrawer").AddComponent<Statdrawer>();
      // A game button under the whole screen, to see whether presses get through.
      tr::SceneObject& canvas = scenes::AddCanvas(sw);
      // Centred and as large as the 1280 by 720 screen, so a touch anywhere counts unless
      // something above takes it.
      tr::SceneObject& b = scenes::AddUi(sw, canvas, "ButtonJump", {0.5f, 0.5f}, {0, 0}, {1280, 720});
      b.AddComponent<tr::UiButton>().onPress = [this] { ++gamePresses; };
    });
    // The title scene creates the lasting services, which survive the change to the test scene.
    // The order matters: the pointers are fetched only after both loads, when the statistics exist
    // too.
    w.LoadScene("Scene_title");
    w.LoadScene("Scene_test");
    master = Master::instance.get();
    stats = w.FindFirst<Statdrawer>();
    ads = AdStandIn::instance.get();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) w.Frame(trtest::kFrame60);
  }
  // The first game over of a run, with the continue on offer and the video loaded.
  void OfferContinue() {
    Step(kLoadFrames);
    ASSERT_TRUE(AdMaster::instance->rewardedAdIsReady);
    // The run must be out of health before GameOver is called. The extra frame afterwards lets the
    // statistics take it up.
    master->run.hp = 0;
    master->GameOver();
    Step(1);
  }
  void Touch(tr::Vec2 at) {
    // Press and release arrive in separate frames, so one touch costs two frames. Tests that count
    // frames have to allow for that.
    for (tr::TouchPhase ph : {tr::TouchPhase::Began, tr::TouchPhase::Ended}) {
      tr::InputEvent e;
      e.phase = ph;
      e.position = at;
      w.PushInput(e);
      Step(1);
    }
  }
  // Gives the middle of an element in the coordinates touches use. The named object must exist and
  // have a UiRect, as neither is checked.
  [[nodiscard]] tr::Vec2 CentreOf(const char* name) const {
    const tr::UiRect::Box b = w.Find(name)->GetComponent<tr::UiRect>()->ScreenBox();
    return {b.x + b.w / 2, b.y + b.h / 2};
  }
  // The reference is tested first, so this also works when there is no screen object.
  [[nodiscard]] bool ScreenUp() const { return ads->screen && ads->screen->ActiveInHierarchy(); }
  // What a reward leaves behind: one health point, the run moving again, and a mark that the video
  // was watched.
  void ExpectContinued() const {
    EXPECT_EQ(master->run.hp, 1);
    EXPECT_TRUE(master->run.respawnAdWatched);
    EXPECT_TRUE(master->run.move);
    EXPECT_FALSE(master->run.gameOver);
    EXPECT_FALSE(stats->Over());
  }
  // The other outcome: no health, no mark, and the closing sequence running. A sequence that is
  // not running means the offer is still open.
  void ExpectFinalStatistics() const {
    EXPECT_EQ(master->run.hp, 0);
    EXPECT_FALSE(master->run.respawnAdWatched);
    EXPECT_TRUE(master->run.gameOver);
    EXPECT_TRUE(stats->Over());
    EXPECT_TRUE(stats->SequenceRunning("GameOverSequence"));
  }
};

TEST(AdStandInTest, PlacementsLoadTwoSecondsAfterStartAndAfterEachShow) {
  AdGame g;
  ASSERT_TRUE(g.ads && AdMaster::instance);
  EXPECT_TRUE(g.ads->Obj().Persistent());
  // One frame short of two seconds, to pin the load to its exact frame instead of merely some time
  // before it.
  g.Step(kLoadFrames - 1);
  EXPECT_FALSE(AdMaster::instance->rewardedAdIsReady);
  EXPECT_FALSE(g.ads->IsReady("video"));
  g.Step(1);
  EXPECT_TRUE(AdMaster::instance->rewardedAdIsReady);
  EXPECT_TRUE(g.ads->IsReady("video"));
  // A name that is not one of the placements is never ready, however long the wait.
  EXPECT_FALSE(g.ads->IsReady("banner"));

  AdMaster::instance->ShowAdSingle();
  EXPECT_TRUE(g.ads->showing);
  EXPECT_FALSE(g.ads->IsReady("rewardedVideo"));  // one at a time
  g.ads->ButtonCloseAd();
  // Only the placement just shown loads again. The rewarded one was held back while the screen was
  // up and is available as soon as it closes.
  g.Step(kLoadFrames - 1);
  EXPECT_FALSE(g.ads->IsReady("video"));
  EXPECT_TRUE(g.ads->IsReady("rewardedVideo"));
  g.Step(1);
  EXPECT_TRUE(g.ads->IsReady("video"));
}

TEST(AdStandInTest, ARewardedVideoNotReadyShowsNothingAndReportsNothing) {
  AdGame g;
  g.master->run.hp = 0;
  g.master->GameOver();
  g.Step(10);
  // After 10 of 120 load frames the request is refused and not remembered: finishing the load
  // later must not bring the video up.
  AdMaster::instance->ShowAdRewarded();
  EXPECT_FALSE(g.ads->showing);
  g.Step(kLoadFrames);
  EXPECT_FALSE(g.ads->showing);
  EXPECT_FALSE(g.ScreenUp());
  EXPECT_EQ(g.master->run.hp, 0);
  EXPECT_FALSE(g.master->run.respawnAdWatched);
  EXPECT_FALSE(g.stats->SequenceRunning("GameOverSequence"));  // the offer stays up
}

TEST(AdStandInTest, WatchedToTheEndContinuesClosedEarlyOrFailedEndsTheGame) {
  // Each case gives a way to end the video and says whether the run goes on. The failing one never
  // puts up a screen, yet its result still takes a frame.
  struct Case {
    const char* name;
    bool failLoad;
    std::function<void(AdGame&)> end;
    bool continues;
  };
  const Case cases[] = {
      {"finished", false, [](AdGame& g) { g.Step(kRewardedFrames); }, true},
      {"skipped", false, [](AdGame& g) { g.Touch(g.CentreOf("ButtonCloseAd")); }, false},
      {"failed", true, [](AdGame& g) { g.Step(1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made inside the loop so the previous world and its services are gone before the next case
    // begins.
    AdGame g;
    g.OfferContinue();
    // Set after the load is done, so the failure strikes when the video is shown and not while
    // waiting for it.
    g.ads->failNextLoad = c.failLoad;
    AdMaster::instance->ShowAdRewarded();
    // Results come in a frame, never from within the call that showed it.
    EXPECT_EQ(g.master->run.hp, 0);
    EXPECT_EQ(g.ScreenUp(), !c.failLoad);
    c.end(g);
    EXPECT_FALSE(g.ads->showing);
    EXPECT_FALSE(g.ScreenUp());
    if (c.continues)
      g.ExpectContinued();
    else
      g.ExpectFinalStatistics();
  }
}

TEST(AdStandInTest, TheRewardedVideoEndsOnItsLastFrameAndNotBefore) {
  AdGame g;
  g.OfferContinue();
  AdMaster::instance->ShowAdRewarded();
  g.Step(kRewardedFrames - 1);
  EXPECT_TRUE(g.ads->showing);
  // With one frame, 1/60 s, left the countdown still reads 1, so the remaining time is rounded up.
  EXPECT_EQ(g.ads->textCountdown->text, "1");
  EXPECT_EQ(g.master->run.hp, 0);
  g.Step(1);
  g.ExpectContinued();
}

TEST(AdStandInTest, ScriptLinesSetReadinessAndEndTheAdvertisementOnScreen) {
  AdGame g;
  app::Script script;
  // An empty string means the line was accepted, otherwise it holds the error. The steps are
  // applied by hand below, so their frame numbers do not decide when they act.
  ASSERT_EQ(app::ParseScriptLine(R"({"frame": 1, "set": {"AdStandIn.rewardedReady": true}})", 1, script), "");
  ASSERT_EQ(app::ParseScriptLine(R"({"frame": 2, "ad": "skipped"})", 2, script), "");
  ASSERT_EQ(app::ParseScriptLine(R"({"frame": 3, "ad": "finished"})", 3, script), "");
  g.master->run.hp = 0;
  g.master->GameOver();
  EXPECT_EQ(app::ApplyStep(g.w, script.steps[0]), "");
  g.Step(1);
  ASSERT_TRUE(AdMaster::instance->rewardedAdIsReady);  // long before its load is done

  // A verdict with nothing on screen changes nothing.
  EXPECT_EQ(app::ApplyStep(g.w, script.steps[1]), "");
  g.Step(1);
  EXPECT_FALSE(g.master->run.respawnAdWatched);
  EXPECT_FALSE(g.stats->SequenceRunning("GameOverSequence"));

  AdMaster::instance->ShowAdRewarded();
  // 30 of 300 frames, so the end can only come from the script and not from the video running out.
  g.Step(30);
  EXPECT_EQ(app::ApplyStep(g.w, script.steps[2]), "");
  EXPECT_FALSE(g.ScreenUp());  // gone at once; the result follows in the frame
  EXPECT_EQ(g.master->run.hp, 0);
  g.Step(1);
  g.ExpectContinued();

  // The hook belongs to the live stand-in only.
  g.w.Destroy(&g.ads->Obj());
  g.Step(1);
  EXPECT_FALSE(AdStandIn::Report(g.w, "finished"));
}

TEST(AdStandInTest, TheInterstitialSitsAboveTheTransitionAndEndsByItselfTellingNobody) {
  AdGame g;
  g.Step(kLoadFrames);
  const int transitionOrder = Transition::instance->Obj().GetComponent<tr::Canvas>()->sortingOrder;
  EXPECT_GT(g.ads->Obj().GetComponent<tr::Canvas>()->sortingOrder, transitionOrder);
  // A game over is in progress, so a result passed on by mistake would show up as health, a mark
  // or the closing sequence.
  g.master->run.hp = 0;
  g.master->GameOver();
  AdMaster::instance->ShowAdSingle();
  g.Step(60);
  ASSERT_TRUE(g.ads->showing);
  EXPECT_EQ(g.ads->placement, "video");
  // True says only that an advertisement was on screen to take the verdict.
  EXPECT_TRUE(AdStandIn::Report(g.w, "finished"));  // an interstitial has no reward to give
  g.Step(1);
  EXPECT_FALSE(g.ads->showing);
  AdMaster::instance->ShowAdSingle();  // still loading: nothing
  EXPECT_FALSE(g.ads->showing);
  g.Step(kLoadFrames);
  AdMaster::instance->ShowAdSingle();
  // Three seconds are enough for this one to end untouched, where the rewarded video needs five.
  g.Step(3 * 60);
  EXPECT_FALSE(g.ads->showing);
  EXPECT_EQ(g.master->run.hp, 0);
  EXPECT_FALSE(g.master->run.respawnAdWatched);
  EXPECT_FALSE(g.stats->SequenceRunning("GameOverSequence"));
}

TEST(AdStandInTest, TheScreenTakesEveryPointerPressWhileItShows) {
  AdGame g;
  g.Step(kLoadFrames);
  g.Touch({640, 360});
  // The press gets through once per touch, which proves the button works before the screen is put
  // over it.
  EXPECT_EQ(g.gamePresses, 1);
  AdMaster::instance->ShowAdSingle();
  g.Touch({640, 360});
  // Near the corner, away from the middle, to show that the whole area is covered and not just the
  // centre.
  g.Touch({20, 20});
  EXPECT_EQ(g.gamePresses, 1);
  EXPECT_TRUE(g.ads->showing);
  g.Touch(g.CentreOf("ButtonCloseAd"));
  EXPECT_FALSE(g.ads->showing);
  // Presses must reach the game again after closing, so the screen may not leave anything behind
  // that still catches them.
  g.Touch({640, 360});
  EXPECT_EQ(g.gamePresses, 2);
}

}  // namespace
