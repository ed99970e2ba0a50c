/*
 * Steps one ball's height each frame: shadow, gravity, landing, then motion, in that order, so the
 * speed given at a landing already moves the ball in the same frame.
 */
#include "boss/Cannonball.h"

#include "game/GameSound.h"
#include "game/RunState.h"
#include "game/Ticks.h"

namespace {
constexpr float kDropFrom = 0.5f;  // above the ground line, at start-up
constexpr float kGravity = 0.12f;  // per second, on a speed in units per sixtieth
constexpr float kLiftOff = 0.01f;
constexpr float kShadowShrink = 0.5f;
constexpr float kSilentLeftOfX = -2;
}  // namespace

void Cannonball::OnStart() {
  const tr::Vec3 p = Obj().Position();
  ystart = p.y;
  Obj().SetPosition(tr::Vec3{p.x, ystart + kDropFrom, p.z});
}

void Cannonball::OnFrame() {
  const float dt = GetWorld().DeltaTime();
  tr::SceneObject& o = Obj();
  tr::Vec3 p = o.Position();

  if (shadow) {
    const tr::Vec3 sp = shadow->Position();
    // Half a unit above the shadow gives 1 - 0.5 x 0.5 = 0.75 of full size.
    const float s = 1 - (p.y - sp.y) * kShadowShrink;
    shadow->localScale.x = s;
    shadow->localScale.y = s;
    shadow->SetPosition(tr::Vec3{p.x, sp.y, sp.z});
  }

  if (!onGround) yspeed -= kGravity * dt;

  if (p.y > ystart) {
    onGround = false;
  } else if (!onGround) {
    onGround = true;
    // Drops any overshoot below the line, so each bounce starts from the same height.
    p.y = ystart;
    o.SetPosition(p);
    if (prefabDustEffect) GetWorld().Instantiate(prefabDustEffect, p);
    yspeed = 0;
    const RunState* run = RunState::Live();
    if (run && p.x > kSilentLeftOfX && !run->gameOver) GameSound::Live()->PlaySound(sndBounce);
    yspeed = jumpspeed;
    onGround = false;
    // Lifts the ball off the line, so that the next frame does not count a second landing.
    p.y += kLiftOff;
  }

  p.y += PerTick(yspeed, dt);
  o.SetPosition(p);
}
