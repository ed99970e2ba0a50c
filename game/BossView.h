#pragma once
// The one call the HUD makes on the boss: its warning ends and the boss wakes. game/ owns this
// view so that the HUD never links the boss's folder; the boss implements it.
#include "platform/Behaviour.h"

class BossView : public tr::Behaviour {
 public:
  // Shows the boss and starts its entrance. Called once per boss level.
  virtual void Activate() = 0;
};
