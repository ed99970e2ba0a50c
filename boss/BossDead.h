#pragma once
// A falling piece of the beaten boss: thrown up, pulled down, drifting back with the street.
// Never removed by code; the scene ends a few seconds later.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"

class BossDead : public tr::Behaviour {
 public:
  float yspeed = 0;  // units per sixtieth of a second, set by the boss

  void OnFrame() override;

  TR_REFLECT(BossDead, TR_FIELDS(yspeed, xspeed_));

 private:
  float xspeed_ = 0;  // kept as the piece's own; the motion does not use it
};
