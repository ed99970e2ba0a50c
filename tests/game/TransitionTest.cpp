// The scene transition: cover, text, load, uncover; dropped requests; the master's flag.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/Transition.h"
#include "platform/Random.h"
#include "support/TestWorld.h"

namespace {

// Makes the requests it is given during its next frame step, as game code does.
class Requester : public tr::Behaviour {
 public:
  struct Request {
    std::string where, text;
    bool canAd = false;
  };
  std::vector<Request> pending;
  void OnFrame() override {
    auto now = std::move(pending);
    pending.clear();
    for (const Request& r : now) Transition::instance->Action(r.where, r.text, r.canAd);
  }
  [[nodiscard]] const char* ClassName() const override { return "Requester"; }
};

struct TransitionTest : ::testing::Test {
  trtest::TestWorld tw;
  tr::UiImage* cover = nullptr;
  tr::UiRect* coverRect = nullptr;
  tr::UiText* text = nullptr;
  Requester* requester = nullptr;
  std::vector<std::string> loads;

  TransitionTest() {
    for (const char* s : {"Scene_next", "Scene_other"}) tw.world.RegisterScene(s, [](tr::World&) {});
    tw.world.SubscribeSceneLoaded([this](const std::string& s) { loads.push_back(s); });
    tr::World& w = tw.world;
    tr::SceneObject& root = w.CreateObject("Transition");
    root.AddComponent<tr::Canvas>().sortingOrder = 100;
    tr::SceneObject& c = w.CreateObject("Cover", &root);
    coverRect = &c.AddComponent<tr::UiRect>();
    coverRect->pivot = {0, 0.5f};
    coverRect->sizeDelta = {120, 720};
    cover = &c.AddComponent<tr::UiImage>();
    tr::SceneObject& t = w.CreateObject("CoverText", &root);
    t.AddComponent<tr::UiRect>();
    text = &t.AddComponent<tr::UiText>();
    root.AddComponent<Transition>();
    requester = &w.CreateObject("Requester").AddComponent<Requester>();
    w.DontDestroyOnLoad(&requester->Obj());
    tw.Step(1);  // first activation hides the cover and the text
  }

  [[nodiscard]] float Scale() const { return cover->Obj().localScale.x; }
  [[nodiscard]] bool Flag() const { return tw.master->run.transitionInProgress; }
  void Ask(const std::string& where, const std::string& line = "", bool canAd = false) {
    requester->pending.push_back({where, line, canAd});
  }
  // Steps until the flag clears; returns the frames taken.
  int RunOut(int limit = 400) {
    int n = 0;
    while (Flag() && n < limit) {
      tw.Step(1);
      ++n;
    }
    return n;
  }
};

TEST_F(TransitionTest, StartsHidden) {
  EXPECT_FALSE(cover->Enabled());
  EXPECT_FALSE(text->Enabled());
  EXPECT_FALSE(Flag());
}

TEST_F(TransitionTest, CoversLoadsAndUncoversOnTime) {
  Ask("Scene_next");
  tw.Step(1);  // the request's frame: flag set and the first wipe step at once
  EXPECT_TRUE(Flag());
  EXPECT_TRUE(cover->Enabled());
  EXPECT_FLOAT_EQ(coverRect->anchorMin.x, 1);
  EXPECT_FLOAT_EQ(coverRect->anchorMax.y, 0.5f);
  EXPECT_FLOAT_EQ(Scale(), -2);
  EXPECT_FLOAT_EQ(cover->Obj().localScale.y, 1);
  tw.Step(4);
  EXPECT_FLOAT_EQ(Scale(), -10);
  tw.Step(1);  // six wipe steps: covered
  EXPECT_FLOAT_EQ(Scale(), -12);
  EXPECT_TRUE(loads.empty());
  tw.Step(1);  // no text, no advertisement: the load
  ASSERT_EQ(loads, (std::vector<std::string>{"Scene_next"}));
  EXPECT_FALSE(text->Enabled());
  tw.Step(2);  // 0.05 s settle, still covered from the right
  EXPECT_FLOAT_EQ(Scale(), -12);
  EXPECT_FLOAT_EQ(coverRect->anchorMin.x, 1);
  tw.Step(1);  // uncover from the left edge
  EXPECT_FLOAT_EQ(coverRect->anchorMin.x, 0);
  EXPECT_FLOAT_EQ(coverRect->anchorMax.x, 0);
  EXPECT_FLOAT_EQ(coverRect->anchoredPosition.x, 0);
  EXPECT_FLOAT_EQ(Scale(), 10);
  EXPECT_TRUE(cover->Enabled());
  tw.Step(5);
  EXPECT_FLOAT_EQ(Scale(), 0);
  EXPECT_TRUE(Flag());
  tw.Step(1);
  EXPECT_FALSE(Flag());
  EXPECT_FALSE(cover->Enabled());
  EXPECT_EQ(tw.world.SceneName(), "Scene_next");
}

TEST_F(TransitionTest, TextShowsHalfASecondOnTheCoveredScreen) {
  Ask("Scene_next", "GREAT!");
  tw.Step(6);  // covered
  tw.Step(1);
  EXPECT_TRUE(text->Enabled());
  EXPECT_EQ(text->text, "GREAT!");
  EXPECT_TRUE(loads.empty());
  tw.Step(29);
  EXPECT_TRUE(loads.empty());
  tw.Step(1);  // 0.5 s later
  EXPECT_EQ(loads, (std::vector<std::string>{"Scene_next"}));
  EXPECT_TRUE(text->Enabled());  // still up while the scene settles
  tw.Step(3);                    // uncovering: the text is gone
  EXPECT_FALSE(text->Enabled());
  EXPECT_TRUE(text->text.empty());
  EXPECT_GT(Scale(), 0);
  EXPECT_EQ(RunOut(), 6);
}

TEST_F(TransitionTest, SecondRequestInTheSameFrameIsDropped) {
  Ask("Scene_next");
  Ask("Scene_other");
  tw.Step(1);
  RunOut();
  tw.Step(60);
  EXPECT_EQ(loads, (std::vector<std::string>{"Scene_next"}));
}

TEST_F(TransitionTest, RequestDuringTheUncoverIsDroppedNotQueued) {
  Ask("Scene_next");
  tw.Step(11);  // uncovering
  ASSERT_GT(Scale(), 0);
  ASSERT_TRUE(Flag());
  Ask("Scene_other");
  tw.Step(1);
  RunOut();
  tw.Step(60);
  EXPECT_EQ(loads, (std::vector<std::string>{"Scene_next"}));
  // Asked again once the flag is clear, it goes through.
  Ask("Scene_other");
  tw.Step(1);
  RunOut();
  EXPECT_EQ(loads, (std::vector<std::string>{"Scene_next", "Scene_other"}));
  EXPECT_FALSE(Flag());
}

TEST_F(TransitionTest, AdvertisementPauseOnlyWhenAllowedAboutOneInTen) {
  tr::Random::Seed(7);
  // Frames from the request to the load: 6 plain, 66 with the advertisement's second.
  auto framesToLoad = [this](bool canAd) {
    const size_t before = loads.size();
    Ask(loads.size() % 2 ? "Scene_next" : "Scene_other", "", canAd);
    int n = 0;
    while (loads.size() == before && n < 200) {
      tw.Step(1);
      ++n;
    }
    RunOut();
    return n;
  };
  int ads = 0;
  for (int i = 0; i < 200; ++i) {
    const int n = framesToLoad(true);
    ASSERT_TRUE(n == 7 || n == 67) << n;
    if (n == 67) ++ads;
  }
  EXPECT_GE(ads, 8);
  EXPECT_LE(ads, 35);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(framesToLoad(false), 7);
}

}  // namespace
