/*
 * Moves one thrown tomato through two phases, split by `onGround`. In flight it keeps the sideways
 * speed set at launch while gravity bends its path; after touching the street it follows the
 * current street speed until it is far enough left to be removed.
 */
#include "run/Tomato.h"

#include <string>

#include "game/RunState.h"
#include "game/Ticks.h"
#include "platform/Reflect.h"

namespace {
constexpr float kThrowUp = 0.01f;
constexpr float kFasterThanStreet = 0.05f;
constexpr float kGravityPerFrame = 0.001f;
constexpr float kStreetY = -0.45f;
constexpr float kGoneLeftOfX = -3.0f;

float StreetSpeed() { return RunState::Live() ? RunState::Live()->streetSpeed : 0.0f; }
}  // namespace

void Tomato::OnStart() {
  if (auto* a = Obj().GetComponent<tr::SpriteAnimator>()) {
    animator = a->RefTo(a);
    animator->speed = 0;  // frozen while it flies
  }
  yspeed = kThrowUp;
  // Faster than the street by 0.05, so it gains on things that merely move with it.
  xspeed = -(StreetSpeed() + kFasterThanStreet);
}

void Tomato::OnFrame() {
  const float dt = GetWorld().DeltaTime();
  tr::SceneObject& o = Obj();
  // One effect per frame of flight leaves a trail behind it.
  if (!onGround) GetWorld().Instantiate(smellEffect, o.Position());

  if (onGround)
    xspeed = -StreetSpeed();
  else
    yspeed -= kGravityPerFrame;

  tr::Vec3 p = o.Position();
  p = {p.x + PerTick(xspeed, dt), p.y + PerTick(yspeed, dt), 0};
  // Testing the flag as well keeps the landing to a single time, since a lying tomato stays at
  // exactly this height.
  if (p.y <= kStreetY && !onGround) {
    onGround = true;
    p.y = kStreetY;
    yspeed = 0;
    if (animator) animator->speed = 1;  // the splat plays
  }
  o.SetPosition(p);

  if (p.x < kGoneLeftOfX) GetWorld().Destroy(&o);
}

void Tomato::Donefor() { GetWorld().Destroy(&Obj()); }
