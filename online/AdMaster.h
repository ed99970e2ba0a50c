#pragma once
// The persistent advertising singleton: the interstitial "video" between a level and its
// minigame, the rewarded "rewardedVideo" that buys one continue. It starts the advertising
// client once, follows the rewarded video's readiness every frame for the HUD, and passes the
// rewarded video's result on to the game master.
//
// The client is the first live AdClient component of the world, found at first activation
// (on this platform the stand-in AdStandIn). Without one, nothing is ever ready or shown.
#include <cstddef>
#include <string>
#include <string_view>

#include "game/AdView.h"
#include "online/AdClient.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/World.h"

class AdMaster : public AdView {
 public:
  static tr::Ref<AdMaster> instance;

 private:
  std::string adid;  // the game's identifier at the advertising service, seven digits
  std::string videoad = "video";
  std::string rewardedad = "rewardedVideo";

 public:
  // The rewarded video can be shown now; refreshed every frame step, read by the HUD.
  bool rewardedAdIsReady = false;

  AdMaster();

  // The first copy becomes the instance (and the game's AdView::current), later ones remove
  // themselves; the object persists.
  void OnCreate() override;
  // First activation: finds the client and starts it with `adid`, test mode off.
  void OnStart() override;
  // rewardedAdIsReady = is ready("rewardedVideo").
  void OnFrame() override;
  [[nodiscard]] bool RewardedAdIsReady() const override { return rewardedAdIsReady; }

  // Shows the interstitial if it is ready; nobody waits for it and no result comes back.
  void ShowAdSingle() override;
  // Shows the rewarded video if it is ready; its result comes later to DidRewardedAdFinish.
  // When it is not ready nothing happens and no result follows.
  void ShowAdRewarded() override;
  // "finished": Master.Respawn (the run continues); "skipped" or "failed": Master.AdSkipped.
  void DidRewardedAdFinish(const std::string& result);

  // The advertising game identifier this build was made with.
  [[nodiscard]] static const char* BuildGameId();
  // Whether `id` has the form of a game identifier: seven decimal digits.
  [[nodiscard]] static constexpr bool IsGameId(std::string_view id) {
    if (id.size() != kGameIdDigits) return false;
    for (char ch : id)
      if (ch < '0' || ch > '9') return false;
    return true;
  }
  static constexpr std::size_t kGameIdDigits = 7;

  TR_REFLECT(AdMaster, TR_FIELDS(adid, videoad, rewardedad, rewardedAdIsReady), TR_OPS(ShowAdSingle, ShowAdRewarded));

 private:
  // Shows the placement's video content when there is one ready; false when nothing was shown.
  bool ShowPlacement(const std::string& placement, AdClient::FinishCall onFinish);

  tr::Ref<AdClient> client_;  // engine bookkeeping, not a field of the game
};
