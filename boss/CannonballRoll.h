#pragma once
// On the root of a cannonball's template: carries the ball towards the hero, faster than the
// street, and removes it once it is off the left edge of the screen. The ball bounces on its
// own (Cannonball, on a child). However fast the street, the ball comes no faster than maxSpeed:
// from its launch the player always has a third of a second and more to read it and answer.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"

class CannonballRoll : public tr::Behaviour {
 public:
  float xspeed = 0.006f;    // units per sixtieth of a second, to the left, on top of the street
  float maxSpeed = 0.055f;  // units per sixtieth of a second, in all (the street of level 50 and on)
  float goneLeftOfX = -3.2f;

  void OnFrame() override;

  TR_REFLECT(CannonballRoll, TR_FIELDS(xspeed, maxSpeed, goneLeftOfX));
};
