// The advertising singleton against a scripted client: start-up, what is shown when, and the
// interstitial's odds in scene transitions.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/Transition.h"
#include "online/AdClient.h"
#include "online/AdMaster.h"
#include "platform/Random.h"
#include "support/TestWorld.h"

namespace {

// Reports what the test says and records every call.
class FakeAdClient : public tr::Behaviour, public AdClient {
 public:
  // A placement missing from this map counts as not ready, and looking one up does not add it.
  std::map<std::string, bool> ready;
  ContentKind kind = ContentKind::Video;
  std::vector<std::string> initialised;
  // Starts as true so that the test's EXPECT_FALSE passes only if Initialize really ran with test
  // mode off.
  bool testModeSeen = true;
  struct Shown {
    std::string placement;
    bool withFinishCall = false;
  };
  std::vector<Shown> shown;
  FinishCall lastFinish;

  void Initialize(const std::string& id, bool test) override {
    initialised.push_back(id);
    testModeSeen = test;
  }
  [[nodiscard]] bool IsReady(const std::string& p) const override {
    auto it = ready.find(p);
    return it != ready.end() && it->second;
  }
  [[nodiscard]] std::optional<Content> ContentOf(const std::string& p) const override {
    // Content exists only while the placement is ready, so a test that leaves a placement unready
    // sees the nullopt path. The kind is one setting shared by all placements.
    if (!IsReady(p)) return std::nullopt;
    return Content{p, kind};
  }
  void Show(const Content& c, FinishCall onFinish) override {
    // Whether a finish call came along has to be noted before the next line moves it away;
    // afterwards the parameter's state says nothing.
    shown.push_back({c.placement, static_cast<bool>(onFinish)});
    lastFinish = std::move(onFinish);
  }
  [[nodiscard]] const char* ClassName() const override { return "FakeAdClient"; }
};

struct AdMasterTest : ::testing::Test {
  trtest::TestWorld tw{"Scene_a"};
  FakeAdClient* client = nullptr;
  AdMaster* ads = nullptr;

  AdMasterTest() {
    // An empty second scene, so that the transition test has somewhere to go and come back from.
    tw.world.RegisterScene("Scene_b", [](tr::World&) {});
    tr::SceneObject& c = tw.world.CreateObject("FakeAds");
    client = &c.AddComponent<FakeAdClient>();
    // The fixture keeps a raw pointer to this component, and the transition test changes scenes
    // hundreds of times, so the object has to outlive scene loads.
    tw.world.DontDestroyOnLoad(&c);
    ads = &tw.world.CreateObject("AdMaster").AddComponent<AdMaster>();
  }
};

TEST_F(AdMasterTest, StartsTheServiceOnceWithTheBuildIdentifierAndFollowsReadiness) {
  // The singleton is already in place once the component is added, before any frame has run; the
  // service start is checked only after a step.
  EXPECT_TRUE(AdMaster::instance.Is(ads));
  EXPECT_TRUE(AdMaster::IsGameId(AdMaster::BuildGameId()));
  tw.Step(1);
  EXPECT_EQ(client->initialised, (std::vector<std::string>{AdMaster::BuildGameId()}));
  EXPECT_FALSE(client->testModeSeen);
  EXPECT_FALSE(ads->rewardedAdIsReady);
  client->ready["rewardedVideo"] = true;
  tw.Step(1);
  EXPECT_TRUE(ads->rewardedAdIsReady);
  client->ready["rewardedVideo"] = false;
  tw.Step(1);
  EXPECT_FALSE(ads->rewardedAdIsReady);

  // A second copy, as each title load builds one, removes itself and starts nothing.
  tr::SceneObject& copy = tw.world.CreateObject("AdMaster");
  copy.AddComponent<AdMaster>();
  // The handle can still be asked after the object is gone, when it turns false. The plain
  // reference above must not be used once the steps below have run.
  const tr::Ref<tr::SceneObject> copyRef = copy.RefTo();
  tw.Step(3);
  EXPECT_FALSE(copyRef);
  EXPECT_TRUE(AdMaster::instance.Is(ads));
  EXPECT_EQ(client->initialised.size(), 1u);
}

TEST_F(AdMasterTest, ShowsOnlyAReadyVideoAndOnlyTheRewardedOneWithAFinishCall) {
  tw.Step(1);
  struct Case {
    const char* name;
    bool ready;
    AdClient::ContentKind kind;
    bool shows;
  };
  const Case cases[] = {
      {"not ready", false, AdClient::ContentKind::Video, false},
      {"ready, not a video", true, AdClient::ContentKind::Other, false},
      {"ready video", true, AdClient::ContentKind::Video, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    client->shown.clear();
    // Both placements get the same readiness, so a case that shows nothing proves it for the plain
    // and the rewarded call alike.
    client->ready = {{"video", c.ready}, {"rewardedVideo", c.ready}};
    client->kind = c.kind;
    ads->ShowAdSingle();
    ads->ShowAdRewarded();
    if (!c.shows) {
      EXPECT_TRUE(client->shown.empty());
      continue;
    }
    // Stops the test here on a wrong count, because the lines below index the first two entries.
    ASSERT_EQ(client->shown.size(), 2u);
    EXPECT_EQ(client->shown[0].placement, "video");
    EXPECT_FALSE(client->shown[0].withFinishCall);
    EXPECT_EQ(client->shown[1].placement, "rewardedVideo");
    EXPECT_TRUE(client->shown[1].withFinishCall);
  }
}

TEST_F(AdMasterTest, WithoutAClientNothingIsReadyOrShown) {
  // From here on the fixture's client pointer dangles, so the rest of the test looks only at the
  // AdMaster.
  tw.world.Destroy(&client->Obj());
  tw.Step(2);
  EXPECT_FALSE(ads->rewardedAdIsReady);
  ads->ShowAdSingle();
  ads->ShowAdRewarded();  // must not reach a destroyed client
}

// The interstitial is drawn one time in ten, and only when the transition may show one.
TEST_F(AdMasterTest, TransitionsShowTheInterstitialOneTimeInTenOnlyWhenAllowed) {
  tr::SceneObject& t = tw.world.CreateObject("Transition");
  t.AddComponent<Transition>();
  // With both placements ready, the empty first run can only come from canAd being false, and
  // seeing only "video" later is a real choice rather than the only one available.
  client->ready = {{"video", true}, {"rewardedVideo", true}};
  tw.Step(1);
  // A fixed seed makes the draws repeat from run to run, so the count checked at the end does not
  // vary by chance.
  tr::Random::Seed(2024);

  // Makes the given number of transitions one after another and returns a copy of what was shown.
  // Clearing first keeps one run's entries out of the next run's count.
  auto run = [&](int transitions, bool canAd) {
    client->shown.clear();
    for (int i = 0; i < transitions; ++i) {
      // Even steps go to Scene_b and odd ones back to Scene_a, so each transition heads for a
      // different scene from the one before it. Both runs use an even count, so the second starts
      // from Scene_a again.
      Transition::instance->Action(i % 2 ? "Scene_a" : "Scene_b", "", canAd);
      // The cap of 200 frames turns a transition that never ends into a failed expectation instead
      // of a hang.
      for (int f = 0; f < 200 && tw.master->run.transitionInProgress; ++f) tw.Step(1);
      EXPECT_FALSE(tw.master->run.transitionInProgress);
    }
    return client->shown;
  };

  const std::vector<FakeAdClient::Shown> never = run(200, false);
  EXPECT_TRUE(never.empty());

  // With a chance of 0.1 the mean is 400 x 0.1 = 40 and the deviation is the root of 400 x 0.1 x
  // 0.9 = 36, which is 6. Changing the count means working out both bounds below again.
  constexpr int kRuns = 400;
  const std::vector<FakeAdClient::Shown> some = run(kRuns, true);
  // 40 expected; the bounds are well over three standard deviations (6) either side.
  EXPECT_GE(some.size(), 20u);
  EXPECT_LE(some.size(), 60u);
  for (const auto& s : some) {
    EXPECT_EQ(s.placement, "video");
    EXPECT_FALSE(s.withFinishCall);
  }
}

}  // namespace
