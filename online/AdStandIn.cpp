#include "online/AdStandIn.h"

#include <cmath>

#include "online/AdMaster.h"
#include "platform/Device.h"
#include "platform/Reflect.h"
#include "platform/Saturating.h"
#include "platform/Singleton.h"

tr::Ref<AdStandIn> AdStandIn::instance;

namespace {
constexpr float kLoadTime = 2.0f;        // seconds from Initialize or the end of a show to ready
constexpr float kVideoLength = 3.0f;     // seconds of the interstitial
constexpr float kRewardedLength = 5.0f;  // seconds of the rewarded video
constexpr float kTimeSlack = 0.001f;     // float frame times summed fall a hair short
constexpr const char* kFinished = "finished";
constexpr const char* kSkipped = "skipped";
constexpr const char* kFailed = "failed";

constexpr const char* kRewardedHeadline = "WATCH IT ALL TO KEEP RUNNING!";
constexpr const char* kRewardedHint = "CLOSING NOW SKIPS YOUR EXTRA LIFE.";
constexpr const char* kVideoHeadline = "A SHORT BREAK - BACK SOON!";
constexpr const char* kVideoHint = "CLOSE IT WHENEVER YOU LIKE.";

// Counts a load down; the flag goes up when it completes.
void Load(float& left, bool& ready, float dt) {
  if (left <= 0) return;
  left -= dt;
  if (left > kTimeSlack) return;
  left = 0;
  ready = true;
}

}  // namespace

void AdStandIn::OnCreate() { tr::ClaimInstance(this, instance); }

void AdStandIn::OnEnable() { hookInstalled = instance.Is(this); }

void AdStandIn::OnDisable() { hookInstalled = false; }

bool AdStandIn::Report(tr::World& w, const std::string& result) {
  AdStandIn* self = instance.get();
  if (!self || !self->hookInstalled || &self->GetWorld() != &w) return false;
  self->EndAd(result);
  return true;
}

void AdStandIn::OnStart() {
  if (!showing && screen) screen->SetActive(false);
}

void AdStandIn::OnFrame() {
  const float dt = GetWorld().DeltaTime();
  Load(videoLoad, videoReady, dt);
  Load(rewardedLoad, rewardedReady, dt);
  if (showing) {
    countdown -= dt;
    if (countdown <= kTimeSlack)
      EndAd(kFinished);
    else
      ShowCountdown();
  }
  Deliver();
}

void AdStandIn::Initialize(const std::string& id, bool test) {
  if (initialized) return;
  gameId = id;
  testMode = test;
  if (!AdMaster::IsGameId(id)) {
    // A real service refuses an unknown game too: nothing will ever be ready.
    tr::Log::Error("advertising: game identifier \"" + id +
                   "\" is not seven digits; configure with -DTR_AD_GAME_ID=NNNNNNN or set AdMaster.adid");
    return;
  }
  initialized = true;
  StartLoad(kVideo);
  StartLoad(kRewardedVideo);
}

bool AdStandIn::IsReady(const std::string& which) const {
  if (!initialized || showing) return false;
  if (which == kVideo) return videoReady;
  if (which == kRewardedVideo) return rewardedReady;
  return false;
}

std::optional<AdClient::Content> AdStandIn::ContentOf(const std::string& which) const {
  if (!IsReady(which)) return std::nullopt;
  return Content{which, ContentKind::Video};
}

void AdStandIn::Show(const Content& content, FinishCall finish) {
  if (content.kind != ContentKind::Video || !IsReady(content.placement)) {
    if (finish) pending.emplace_back(std::move(finish), kFailed);
    return;
  }
  (content.placement == kVideo ? videoReady : rewardedReady) = false;
  if (failNextLoad) {
    failNextLoad = false;
    StartLoad(content.placement);
    if (finish) pending.emplace_back(std::move(finish), kFailed);
    return;
  }
  showing = true;
  placement = content.placement;
  countdown = placement == kVideo ? kVideoLength : kRewardedLength;
  onFinish = std::move(finish);
  Present();
  GetWorld().PauseAllBut(&Obj());  // the game waits under the advertisement
}

void AdStandIn::ButtonCloseAd() { EndAd(kSkipped); }

void AdStandIn::EndAd(const std::string& result) {
  if (!showing) return;
  showing = false;
  GetWorld().PauseAllBut(nullptr);
  countdown = 0;
  if (screen) screen->SetActive(false);
  StartLoad(placement);
  placement.clear();
  if (onFinish) pending.emplace_back(std::move(onFinish), result);
  onFinish = nullptr;
}

// Leaves the ready flag alone: a flag set from outside stays up while the load runs.
void AdStandIn::StartLoad(const std::string& which) {
  if (which == kVideo)
    videoLoad = kLoadTime;
  else if (which == kRewardedVideo)
    rewardedLoad = kLoadTime;
}

void AdStandIn::Present() {
  const bool rewarded = placement == kRewardedVideo;
  if (textHeadline) textHeadline->text = rewarded ? kRewardedHeadline : kVideoHeadline;
  if (textHint) textHint->text = rewarded ? kRewardedHint : kVideoHint;
  if (buttonClose) buttonClose->takesKeys = !rewarded;
  ShowCountdown();
  if (screen) screen->SetActive(true);
}

void AdStandIn::ShowCountdown() {
  if (textCountdown) textCountdown->text = std::to_string(tr::SaturatingInt(std::ceil(countdown)));
}

void AdStandIn::Deliver() {
  // A finish call may start another show, which queues its own results for the next round.
  auto due = std::move(pending);
  pending.clear();
  for (auto& [call, result] : due) call(result);
}
