#pragma once
// The title scene as the game builds it (scenes::AddTitle), with the master, and a stand-in
// leaderboard service that records the requests and answers when a test tells it to.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/LeaderboardView.h"
#include "game/Master.h"
#include "platform/Singleton.h"
#include "platform/audio/Mixer.h"
#include "scenes/Scenes.h"
#include "scenes/TitleParts.h"
#include "title/Title.h"

namespace trtest {

class ServiceStandIn : public LeaderboardView {
 public:
  static tr::Ref<ServiceStandIn> instance;
  std::vector<std::string> winnerIds;
  // Callbacks are kept in the order of the requests, so winner[i] belongs to winnerIds[i]. They
  // are not removed once answered.
  std::vector<Callback> winner, topTen;
  void OnCreate() override {
    // Only the component that wins the claim is published as the current leaderboard.
    if (tr::ClaimInstance(this, instance)) current = instance;
  }
  void PushHighscore(const Highscore&, Callback) override {}
  void GetTopTen(Callback c) override { topTen.push_back(std::move(c)); }
  void GetRun(bool, int, Callback) override {}
  void GetWinnerInfo(const std::string& id, Callback c) override {
    winnerIds.push_back(id);
    winner.push_back(std::move(c));
  }
  TR_REFLECT(ServiceStandIn);
};
inline tr::Ref<ServiceStandIn> ServiceStandIn::instance;

inline LambdaResponse Reply(bool succeed, nlohmann::json message, nlohmann::json message2 = nullptr) {
  return LambdaResponse{succeed, std::move(message), std::move(message2)};
}

struct TitleRig {
  // A sixtieth of a second in nanoseconds, rounded up.
  static constexpr std::int64_t kFrame = 16666667;
  tr::World world;
  tr::audio::Mixer mixer;
  Master* master = nullptr;
  std::vector<std::string> opened;
  std::vector<std::vector<std::string>> shared;
  tr::ShareOutcome shareOutcome = tr::ShareOutcome::CopiedAndMailOpened;  // what the share action reports

  // `before` runs after the title scene is built and before its first frame.
  explicit TitleRig(const std::function<void(TitleRig&)>& before = {}) {
    world.mixer = &mixer;
    world.device.deviceId = "0123456789abcdef0123456789abcdef";
    // The device actions capture the rig's address, so a rig must stay where it was built and not
    // be copied.
    world.device.openUrl = [this](const std::string& url) { opened.push_back(url); };
    world.device.share = [this](const std::string& a, const std::string& b, const std::string& c) {
      shared.push_back({a, b, c});
      return shareOutcome;
    };
    scenes::RegisterScenes(world);  // the key bindings; the title below is built without its singletons
    world.RegisterScene("Scene_title", [](tr::World& w) {
      tr::SceneObject& m = w.CreateObject("Master");
      auto& mm = m.AddComponent<Master>();
      auto& fx = m.AddComponent<tr::AudioSource>();
      mm.sound.aso = fx.RefTo(&fx);
      w.CreateObject("Service").AddComponent<ServiceStandIn>();
      w.CreateObject("Main Camera").AddComponent<tr::Camera>();
      scenes::AddTitle(w);
    });
    world.RegisterScene("Scene_other", [](tr::World& w) { w.CreateObject("Main Camera").AddComponent<tr::Camera>(); });
    world.LoadScene("Scene_title");
    // Tests go on using this pointer after Revisit, so it relies on the same Master living through
    // scene changes.
    master = Master::instance.get();
    if (before) before(*this);
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Frame(kFrame);
  }
  // Adding a half before the cut rounds to the nearest frame: 0.5 seconds is 30.5, cut to 30
  // frames.
  void StepSeconds(float s) { Step(static_cast<int>(s * 60 + 0.5f)); }
  // Leaves the title and comes back, as after a game.
  void Revisit() {
    world.LoadScene("Scene_other");
    world.LoadScene("Scene_title");
    Step();
  }

  [[nodiscard]] Title& title() const { return *world.FindFirst<Title>(); }
  [[nodiscard]] ServiceStandIn& service() const { return *ServiceStandIn::instance; }
  [[nodiscard]] bool Shown(const char* name) const { return world.Find(name) != nullptr; }
  // Gives the index of the one active page, -1 when none is active and -2 when several are, so an
  // overlap can never pass for a page.
  [[nodiscard]] int ShownPage() const {
    int shown = -1;
    for (size_t i = 0; i < title().allMenus.size(); ++i)
      if (title().allMenus[i]->ActiveInHierarchy()) shown = shown == -1 ? static_cast<int>(i) : -2;
    return shown;
  }
  [[nodiscard]] bool Loading() const { return title().canvasLoading->ActiveSelf(); }
  [[nodiscard]] bool Menus() const { return title().canvasNormal->ActiveSelf(); }

  // Answers the latest request, and there must be one, since back() on an empty list is undefined.
  // The callback is copied first, so a request made while it runs can grow the list without
  // destroying it.
  void AnswerWinner(const std::optional<LambdaResponse>& r) {
    auto cb = service().winner.back();
    cb(r);
    Step();
  }
  void AnswerTopTen(const std::optional<LambdaResponse>& r) {
    auto cb = service().topTen.back();
    cb(r);
    Step();
  }
  void Click(const char* button) {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Button;
    e.name = button;
    e.action = "click";
    world.PushInput(e);
    Step();
  }
  // Press and release get a frame each, so one key costs two frames.
  void Key(const char* key) {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Key;
    e.name = key;
    e.down = true;
    world.PushInput(e);
    Step();
    e.down = false;
    world.PushInput(e);
    Step();
  }
  // Unlike Click and Key this runs no frame, so a test can put a press and its release into the
  // same one.
  void Touch(int id, tr::TouchPhase phase, tr::Vec2 at) {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Touch;
    e.id = id;
    e.phase = phase;
    e.position = at;
    world.PushInput(e);
  }
};

}  // namespace trtest
