#include "boss/CannonballRoll.h"

#include <algorithm>

#include "game/Master.h"
#include "game/Ticks.h"

void CannonballRoll::OnFrame() {
  const float street = Master::instance ? Master::instance->streetSpeed : 0;
  tr::Vec3 p = Obj().Position();
  p.x -= PerTick(std::min(street + xspeed, maxSpeed), GetWorld().DeltaTime());
  Obj().SetPosition(p);
  if (p.x < goneLeftOfX) GetWorld().Destroy(&Obj());
}
