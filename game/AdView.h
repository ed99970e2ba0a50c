#pragma once
// What the rules ask of the advertising: the transition shows the interstitial, the HUD offers
// and shows the rewarded video. game/ owns this view; the advertising singleton implements it
// and fills `current` when it claims its own instance slot. Absent: no advertisement ever.
#include "platform/Behaviour.h"
#include "platform/Ref.h"

class AdView : public tr::Behaviour {
 public:
  static tr::Ref<AdView> current;  // set by the implementation's claim

  // The rewarded video can be shown now.
  [[nodiscard]] virtual bool RewardedAdIsReady() const = 0;
  // Shows the interstitial if it is ready; nobody waits for it and no result comes back.
  virtual void ShowAdSingle() = 0;
  // Shows the rewarded video if it is ready; a finished one leads to Master.Respawn, anything
  // else to Master.AdSkipped.
  virtual void ShowAdRewarded() = 0;
};
