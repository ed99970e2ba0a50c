/*
 * Moves a ninja up and down, scales its shadow and starts its one special act, a throw or a leap.
 * OnStart settles which it can be: a tomato ninja returns early and so is never made a jumper
 * there. OnFrame does the vertical motion first, then checks x for the act, clearing `hasTomato`
 * or `jumper` so that it starts once. The tomato itself leaves later, in ThrowTomato.
 */
#include "run/Ninja.h"

#include <algorithm>
#include <string>

#include "game/GameSound.h"
#include "game/RunState.h"
#include "game/Ticks.h"
#include "platform/Random.h"
#include "run/Obstacle.h"

namespace {
constexpr float kGravity = 0.06f;      // per second
constexpr float kShadowShrink = 0.5f;  // per unit of height
constexpr float kSmellDx = -0.12f;
constexpr float kSmellDy = 0.15f;
constexpr float kThrowAtX = 1.4f;
constexpr float kLeapAtX = 0.5f;
constexpr float kLeapSpeed = 0.042f;
constexpr float kLeapLift = 0.01f;
constexpr float kHandDx = -0.17495f;  // times the ninja's horizontal scale
constexpr float kHandDy = 0.2051f;
constexpr int kJumperOddsBase = 15;
constexpr int kJumperOddsLow = 2;  // never more than one in two
constexpr int kJumperOddsHigh = 15;
constexpr const char* kAnimIdle = "Anim_ninja_idle";
constexpr const char* kAnimIdleAlt = "Anim_ninja_idle_alt";
constexpr const char* kAnimThrow = "Anim_ninja_throw";
constexpr const char* kAnimJump = "Anim_ninja_jump";

bool GameOver() { return RunState::Live() && RunState::Live()->gameOver; }

}  // namespace

void Ninja::OnStart() {
  tr::SceneObject& o = Obj();
  ystart = o.Position().y;
  if (auto* r = o.GetComponent<tr::SpriteRenderer>()) sr = r->RefTo(r);
  if (auto* a = o.GetComponent<tr::SpriteAnimator>()) animator = a->RefTo(a);
  if (auto* ob = o.GetComponentInParent<Obstacle>()) parentObstacle = ob->RefTo(ob);

  if (hasTomato) {
    if (animator) animator->Play(kAnimIdle);
    return;
  }
  const int stage = RunState::Live() ? RunState::Live()->stage : 1;
  // With startForHard at 8, one ninja in 15 jumps at stage 8, one in 8 at stage 15, and one in 2
  // from stage 21 on.
  if (stage >= startForHard &&
      tr::Random::Range(0, std::clamp(startForHard - stage + kJumperOddsBase, kJumperOddsLow, kJumperOddsHigh)) == 0) {
    if (animator) animator->Play(kAnimIdleAlt);
    jumper = true;
    isJumper = true;
    // Neither stomped nor jumped over for points.
    if (bouncer) bouncer->SetActive(false);
    if (overScore) overScore->SetActive(false);
  }
}

void Ninja::OnFrame() {
  const float dt = GetWorld().DeltaTime();
  tr::SceneObject& o = Obj();

  if (shadow) {
    const tr::Vec3 sp = shadow->Position();
    // Full size at the shadow's own height; a ninja 0.4 above it shrinks it to 0.8.
    const float k = 1 - kShadowShrink * (o.Position().y - sp.y);
    shadow->localScale.x = k;
    shadow->localScale.y = k;
    shadow->SetPosition(tr::Vec3{o.Position().x, sp.y, 0});
  }

  // Gravity is per second but yspeed per sixtieth: a leap at 0.042 loses 0.06 a second and peaks
  // after about 0.7 seconds.
  if (!onGround) yspeed -= kGravity * dt;

  tr::Vec3 p = o.Position();
  // Tests the height the last frame left, so a falling ninja may dip below ystart for one frame
  // before it is put back.
  if (p.y <= ystart && !onGround) {
    onGround = true;
    p.y = ystart;
    o.SetPosition(tr::Vec3{p.x, p.y, 0});
    yspeed = 0;
    if (isJumper && animator) animator->Play(kAnimIdleAlt);
  }
  if (p.y > ystart) onGround = false;

  p.y += PerTick(yspeed, dt);
  p.z = 0;
  o.SetPosition(p);

  if (hasTomato) {
    // One puff a frame while the tomato is held, including the frame that starts the throw.
    GetWorld().Instantiate(smellEffect, {p.x + kSmellDx, p.y + kSmellDy, p.z});
    if (p.x <= kThrowAtX) {
      hasTomato = false;
      if (animator) animator->Play(kAnimThrow);
    }
  }

  if (jumper && p.x <= kLeapAtX) {
    onGround = false;
    yspeed = kLeapSpeed;
    // The lift puts the ninja above ystart; without it the next frame's landing test would end the
    // leap at once.
    o.SetPosition(tr::Vec3{p.x, p.y + kLeapLift, 0});
    jumper = false;
    if (animator) animator->Play(kAnimJump);
    if (!GameOver() && GameSound::Live()) GameSound::Live()->PlaySound(sndNinjaJump);
  }
}

void Ninja::ThrowTomato() {
  if (!GameOver() && GameSound::Live()) GameSound::Live()->PlaySound(sndThrowTomato);
  // Thrown even during game over; a mirrored ninja throws from its other hand.
  const tr::SceneObject& o = Obj();
  const tr::Vec3 p = o.Position();
  GetWorld().Instantiate(prefabTomato, {p.x + kHandDx * o.localScale.x, p.y + kHandDy, p.z});
}
