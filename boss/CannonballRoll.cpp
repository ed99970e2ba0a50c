/*
 * Moves the object left by the capped sum of two speeds: a street of 0.03 gives 0.036, but 0.052
 * gives 0.055.
 */
#include "boss/CannonballRoll.h"

#include <algorithm>

#include "game/RunState.h"
#include "game/Ticks.h"
#include "platform/World.h"

void CannonballRoll::OnFrame() {
  const float street = RunState::Live() ? RunState::Live()->streetSpeed : 0;
  tr::Vec3 p = Obj().Position();
  p.x -= PerTick(std::min(street + xspeed, maxSpeed), GetWorld().DeltaTime());
  Obj().SetPosition(p);
  if (p.x < goneLeftOfX) GetWorld().Destroy(&Obj());
}
