#pragma once
// On the hero's sprite object: the shooting pose's animation event releases the shot here.
#include <string_view>

#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/World.h"

class Player;

class BeamShooter : public tr::Behaviour {
 public:
  tr::Ref<Player> parent;      // the hero, found at first activation
  tr::TemplateRef beamPrefab;  // scene: the shot

  // First activation: the nearest Player on this object or its parents.
  void OnStart() override;
  // Ends the pose, plays the shot sound, starts the recharge and makes the shot at
  // (x + 0.16, y + 0.16) of this object. Called by the event of the shooting states.
  void ShootBeam();

  TR_REFLECT(BeamShooter, TR_FIELDS(parent, beamPrefab), TR_OPS(ShootBeam));
};
