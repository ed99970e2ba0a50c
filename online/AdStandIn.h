#pragma once
// The advertising service of this platform, which has no ad network: a persistent stand-in that
// plays our own clearly labelled advertisement screen instead of a video.
//
// "video" and "rewardedVideo" load for a moment after Initialize and again after each show.
// Showing one activates `screen` (a canvas over everything, the transition included, whose
// full-screen blocker takes every pointer press) with a countdown. A rewarded video that
// counts down to its end reports "finished"; closed early it reports "skipped"; with
// failNextLoad set it is not shown at all and reports "failed". The interstitial just closes.
// Results are delivered in this behaviour's frame step, so always on the main thread inside a
// frame, whichever way the ad ended.
//
// The simulator's {"ad": result} lines arrive through Report, which reaches the instance while it
// is enabled: they end the advertisement on screen with that result. Its
// readiness flags can be set with "set" (a load still running sets its flag when it completes).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "online/AdClient.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"
#include "platform/World.h"

class AdStandIn : public tr::Behaviour, public AdClient {
 public:
  static tr::Ref<AdStandIn> instance;

  // ---- state, traceable and settable ----
  bool initialized = false;
  std::string gameId;
  bool testMode = false;
  bool videoReady = false;
  bool rewardedReady = false;
  float videoLoad = 0;        // seconds until "video" has loaded; 0: not loading
  float rewardedLoad = 0;     // the same for "rewardedVideo"
  bool failNextLoad = false;  // the next show fails to load its video: "failed", nothing shown
  bool showing = false;
  std::string placement;  // the placement on screen, while showing
  float countdown = 0;    // seconds left of the one on screen

  // ---- set in the scene ----
  tr::Ref<tr::SceneObject> screen;    // the advertisement screen, active only while showing
  tr::Ref<tr::UiText> textHeadline;   // what this break is for
  tr::Ref<tr::UiText> textCountdown;  // the big number of seconds left
  tr::Ref<tr::UiText> textHint;       // what closing does
  // The close button: a pointer closes any advertisement, but keys (Enter, Esc) only one that may
  // be closed without a loss, so a key meant for the game never throws the extra life away.
  tr::Ref<tr::UiButton> buttonClose;

  static constexpr const char* kVideo = "video";
  static constexpr const char* kRewardedVideo = "rewardedVideo";

  // The first copy becomes the instance, later ones remove themselves; the object persists.
  void OnCreate() override;
  // The instance takes Report's results while enabled.
  void OnEnable() override;
  void OnDisable() override;
  // First activation: the screen starts hidden unless something is already showing.
  void OnStart() override;
  // Loads progress, the countdown runs, and finished results are delivered.
  void OnFrame() override;

  // ---- AdClient ----
  void Initialize(const std::string& id, bool test) override;
  [[nodiscard]] bool IsReady(const std::string& which) const override;
  [[nodiscard]] std::optional<Content> ContentOf(const std::string& which) const override;
  void Show(const Content& content, FinishCall onFinish) override;

  // The screen's close button: ends the advertisement on screen early ("skipped").
  void ButtonCloseAd();
  // Ends the advertisement on screen with `result`; nothing happens when none is showing.
  void EndAd(const std::string& result);
  // A script's or test's verdict ("finished", "skipped", "failed") on the advertisement on the
  // screen of `w`: goes to the enabled instance living in `w`. False when there is none.
  static bool Report(tr::World& w, const std::string& result);

  TR_REFLECT(AdStandIn,
             TR_FIELDS(initialized, gameId, testMode, videoReady, rewardedReady, videoLoad, rewardedLoad, failNextLoad, showing,
                       placement, (countdown, countdown, 0, tr::kMaxSeconds), screen, textHeadline, textCountdown, textHint,
                       buttonClose, onFinish, (pending, tr::Joined(pending, " ", [](const auto& due) { return due.second; })),
                       hookInstalled),
             TR_OPS(ButtonCloseAd));

 private:
  void StartLoad(const std::string& which);
  void Present();
  void ShowCountdown();
  void Deliver();

  FinishCall onFinish;                                      // the finish call of the one on screen
  std::vector<std::pair<FinishCall, std::string>> pending;  // results due this frame
  bool hookInstalled = false;
};
