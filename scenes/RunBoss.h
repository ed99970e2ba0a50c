#pragma once
// The beam and the boss of "Scene_run": the shooter on the hero's picture with its shot, and the
// boss with its cannonballs, falling pieces, warning and health bar.
#include "platform/World.h"

namespace scenes::run {

// Puts the shooter on the hero's picture object (the one whose animator plays the shooting pose).
void AddBeamShooter(tr::SceneObject& heroPicture);

// The boss, asleep (inactive) until the HUD's warning wakes it, and the HUD's boss warning and bar.
// Built after the HUD, which it hooks into.
void BuildBoss(tr::World& w);

}  // namespace scenes::run
