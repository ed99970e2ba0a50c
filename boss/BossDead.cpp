#include "boss/BossDead.h"

#include "game/RunState.h"
#include "game/Ticks.h"
#include "platform/World.h"

namespace {
constexpr float kGravity = 0.12f;  // per second, on a speed in units per sixtieth
}  // namespace

void BossDead::OnFrame() {
  const float dt = GetWorld().DeltaTime();
  const float street = RunState::Live() ? RunState::Live()->streetSpeed : 0;
  yspeed -= kGravity * dt;
  tr::Vec3 p = Obj().Position();
  p.x -= PerTick(street, dt);
  p.y += PerTick(yspeed, dt);
  Obj().SetPosition(p);
}
