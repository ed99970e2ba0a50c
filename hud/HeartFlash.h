#pragma once
// Keeps the health flash over the one heart that changes: the heart just lost (at index
// Master.hp once it has fallen) or the heart just gained (at Master.hp - 1 once it has risen).
// Display only; it moves its own object along the heart row and reads nothing but the flash's
// state and the health.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/World.h"

class HeartFlash : public tr::Behaviour {
 public:
  float firstHeartX = 0;  // scene: canvas units from the row's pivot to the first heart's middle
  float heartStep = 0;    // scene: canvas units from one heart's middle to the next one's
  int hearts = 6;         // scene: hearts in the row
  int heart = -1;         // the heart the flash sits on now

  // Late, after the frame steps have changed the health and started a flash.
  void OnLateFrame() override;

  TR_REFLECT(HeartFlash, TR_FIELDS(firstHeartX, heartStep, hearts, heart));
};
