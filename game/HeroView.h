#pragma once
// The few calls the master makes on the hero (the behaviour on the object named names::kPlayer).
// game/ owns this view; the hero implements it, and the master finds it on each scene load.
#include "platform/Behaviour.h"

class HeroView : public tr::Behaviour {
 public:
  // Level complete: run off to the right at the street's last speed.
  virtual void LevelEnd() = 0;
  // The continue after game over; the master has already made his object active.
  virtual void Respawn() = 0;
  // The player gave the game up: he leaves the street, as a last hit would take him.
  virtual void Leave() = 0;
};
