#include "run/EffectCardead.h"

#include <cmath>
#include <numbers>

#include "game/Ticks.h"
#include "platform/Reflect.h"

namespace {
constexpr float kRiseSpeed = 3.0f;  // units per second
constexpr float kGoneAboveY = 1.5f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}  // namespace

void EffectCardead::OnFrame() {
  const float dt = GetWorld().DeltaTime();
  tr::SceneObject& o = Obj();
  // The turn adds the z part of the rotation as a unit quaternion, sin(angle / 2): a wobble of at
  // most a degree a frame on top of the spin. The angle is kept unwrapped, so the quaternion's
  // sign follows the turns as a composed rotation's would.
  const float qz = std::sin(o.localRotation * kDegToRad * 0.5f);
  o.localRotation += qz - PerTick(rotateSpeed, dt);

  const tr::Vec3 p = o.Position();
  o.SetPosition(tr::Vec3{p.x + PerTick(xspeed, dt), p.y + kRiseSpeed * dt, 0});
  if (o.Position().y > kGoneAboveY) GetWorld().Destroy(&o);
}
