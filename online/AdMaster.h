#pragma once
// The persistent advertising singleton: the interstitial "video" between a level and its
// minigame, the rewarded "rewardedVideo" that buys one continue. (Being completed.)
#include <string>

#include "platform/Behaviour.h"
#include "platform/World.h"

class AdMaster : public tr::Behaviour {
 public:
  static tr::Ref<AdMaster> instance;
  bool rewardedAdIsReady = false;
  void ShowAdSingle();
  void ShowAdRewarded();
  // "finished", "skipped" or "failed".
  void DidRewardedAdFinish(const std::string& result);
  [[nodiscard]] const char* ClassName() const override { return "AdMaster"; }
};
