#pragma once
// The wreck of a destroyed car: spins clockwise and flies off to the upper right.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/World.h"

class EffectCardead : public tr::Behaviour {
 public:
  float xspeed = 0.05f;    // to the right, units per sixtieth of a second
  float rotateSpeed = 20;  // degrees per sixtieth of a second, clockwise

  void OnFrame() override;

  TR_REFLECT(EffectCardead, TR_FIELDS(xspeed, rotateSpeed));
};
