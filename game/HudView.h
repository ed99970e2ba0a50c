#pragma once
// The few calls the master makes on the run scene's HUD (the behaviour on the object named
// names::kStatdrawer). game/ owns this view so that it never links the HUD's folder; the HUD
// implements it, and the master finds it on each scene load.
#include "platform/Behaviour.h"

class HudView : public tr::Behaviour {
 public:
  // 0: the hurt flash, 1: the healed flash, from their start; anything else does nothing.
  virtual void PlayHpAnim(int which) = 0;
  // The run has ended: forReal false offers the continue, true shows the final statistics.
  virtual void GameOver(bool forReal) = 0;
  // Back to the run after a watched advertisement.
  virtual void Respawn() = 0;
};
