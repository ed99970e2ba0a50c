// Keys at the continue offer and under its advertisement, in the whole game: a key acts on the
// button that looks chosen, and no key throws the extra life away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/App.h"
#include "game/KeyFocus.h"
#include "game/Master.h"
#include "hud/Statdrawer.h"
#include "online/AdStandIn.h"
#include "platform/Random.h"

namespace {

// Plays the whole game up to the continue offer, then presses keys and watches which button the
// focus frame sits on and whether an advertisement is showing. Each test starts its own game, with
// a fixed seed and an emptied data directory, and drives it in frames of a sixtieth of a second.
// State is read through the global Master and AdStandIn instances and by looking up scene objects
// by name.
constexpr std::int64_t kFrameNs = 16666667;

struct OfferGame {
  tr::World w;
  // The process id keeps test processes running side by side out of each other's directory.
  std::string dir = (std::filesystem::temp_directory_path() / ("tr-offer-" + std::to_string(::getpid()))).string();

  OfferGame() {
    std::filesystem::remove_all(dir);
    app::Prepare(w, dir);
    tr::Random::Seed(3);
    w.LoadScene("Scene_title");
    // Options and stage are set between the two scene loads, so the run starts with them.
    Master::instance->options.optionsSounds = 0;
    Master::instance->run.stage = 2;
    w.LoadScene("Scene_run");
    Step(150);  // the rewarded video has loaded
    Master::instance->GameOver();
    Step(40);  // the offer is up
  }
  ~OfferGame() { std::filesystem::remove_all(dir); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) w.Frame(kFrameNs);
  }
  // Press and release each get a frame of their own, so one key takes two frames.
  void Key(const char* key) {
    for (bool down : {true, false}) {
      tr::InputEvent e;
      e.kind = tr::InputEvent::Kind::Key;
      e.name = key;
      e.down = down;
      w.PushInput(e);
      Step(1);
    }
  }
  // The name of the button the frame is attached to, or an empty string when there is no frame.
  [[nodiscard]] std::string Framed() const {
    tr::SceneObject* f = w.Find("FocusFrame");
    return f && f->Parent() ? f->Parent()->name : "";
  }
};

TEST(OfferKeys, TheVideoButtonIsTheFramedDefaultAndTheAdIgnoresKeysUntilItEnds) {
  for (const char* ok : {"return", "space"}) {
    SCOPED_TRACE(ok);
    OfferGame g;
    ASSERT_TRUE(g.w.Find("GameoverAdScreen"));
    EXPECT_EQ(g.Framed(), "ButtonAdButton");
    g.Key(ok);
    ASSERT_TRUE(AdStandIn::instance->showing);
    // Enter and Esc under the rewarded video close nothing.
    for (const char* key : {"return", "escape", "start", "space"}) {
      g.Key(key);
      EXPECT_TRUE(AdStandIn::instance->showing) << key;
    }
    // Five seconds of frames let the video run to its end, which brings the hero back with 1 hp.
    g.Step(5 * 60);
    EXPECT_FALSE(AdStandIn::instance->showing);
    g.Step(2);
    EXPECT_FALSE(Master::instance->run.gameOver) << "the finished video continues the run";
    EXPECT_EQ(Master::instance->run.hp, 1);
  }
}

TEST(OfferKeys, ArrowsMoveTheFrameAndEnterTakesWhatItFrames) {
  OfferGame g;
  g.Key("down");
  EXPECT_EQ(g.Framed(), "ButtonOk");
  g.Key("down");  // nothing further down
  EXPECT_EQ(g.Framed(), "ButtonOk");
  g.Key("up");
  EXPECT_EQ(g.Framed(), "ButtonAdButton");
  g.Key("down");
  g.Key("return");
  EXPECT_FALSE(AdStandIn::instance->showing);
  EXPECT_FALSE(g.w.Find("GameoverAdScreen"));
  EXPECT_FALSE(g.w.Find("FocusFrame")) << "the frame goes with the offer";
  g.Step(4 * 60);
  EXPECT_TRUE(g.w.Find("GameoverPrompt"));
}

TEST(OfferKeys, WithNoVideoReadyTheFrameSitsOnTheWayOut) {
  OfferGame g;
  // Readiness is switched by hand, and the frame must follow within two frames each way.
  AdStandIn::instance->rewardedReady = false;
  AdStandIn::instance->rewardedLoad = 0;
  g.Step(2);
  EXPECT_EQ(g.Framed(), "ButtonOk");
  AdStandIn::instance->rewardedReady = true;
  g.Step(2);
  EXPECT_EQ(g.Framed(), "ButtonAdButton") << "the default comes back once it can be used";
  // A click anywhere hides the frame.
  tr::InputEvent e;
  e.kind = tr::InputEvent::Kind::Touch;
  e.id = 0;
  e.position = {5, 700};
  e.phase = tr::TouchPhase::Began;
  g.w.PushInput(e);
  e.phase = tr::TouchPhase::Ended;
  g.w.PushInput(e);
  g.Step(1);
  EXPECT_FALSE(g.w.Find("FocusFrame"));
}

TEST(OfferKeys, AnInterstitialStillClosesWithAKey) {
  OfferGame g;
  auto* ads = AdStandIn::instance.get();
  ASSERT_TRUE(ads->videoReady || ads->videoLoad > 0);
  g.Step(150);
  ads->Show({AdStandIn::kVideo, AdClient::ContentKind::Video}, nullptr);
  ASSERT_TRUE(ads->showing);
  // Unlike the rewarded video, which ignores this key, an interstitial closes on it at once.
  g.Key("return");
  EXPECT_FALSE(ads->showing);
}

}  // namespace
