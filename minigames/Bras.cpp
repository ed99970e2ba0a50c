/*
 * Steps one throw per frame: look and shadow follow the position from before the move, then speed,
 * position and settling are updated. canHit opens the window in which MinigameBras::OnContact can
 * cost points. scored, set there on a hit or here on a dodge, shuts the dodge branch, so a bra
 * that hit earns nothing for falling past.
 */
#include "minigames/Bras.h"

#include <algorithm>

#include "game/Master.h"
#include "game/Ticks.h"
#include "minigames/MinigameBras.h"
#include "platform/Random.h"

namespace {
constexpr float kThrowSpeed = 0.06f;
constexpr float kDark = 0.1f;
constexpr float kThrowScale = 1.5f;
constexpr float kLightUp = 0.6f;   // colour per second
constexpr float kShrink = 0.6f;    // scale per second
constexpr float kGravity = 0.06f;  // speed per second
constexpr float kShadowClimb = 2.5f;
constexpr float kDodgedBelow = -0.3f;
constexpr float kBounce = 0.01f;
constexpr float kGoneBelow = -1;
constexpr int kDodgePoints = 5;
constexpr float kPopUpAbove = 0.2f;
}  // namespace

void Bras::OnStart() {
  yspeed = kThrowSpeed;
  shadowy = Obj().Position().y;
  if (sr) {
    sr->color = {kDark, kDark, kDark, 1};
    if (!braSprites.empty())
      sr->sprite = braSprites[static_cast<size_t>(tr::Random::Range(0, static_cast<int>(braSprites.size())))];
  }
  Obj().localScale.x = kThrowScale;
  Obj().localScale.y = kThrowScale;
  rotation = static_cast<float>(tr::Random::Range(-10, 10));
}

void Bras::OnFrame() {
  tr::World& w = GetWorld();
  const float dt = w.DeltaTime();
  tr::SceneObject& o = Obj();
  if (sr) {
    sr->Obj().localRotation += PerTick(rotation, dt);
    tr::Color& c = sr->color;
    if (c.r < 1) {
      c.r = std::min(1.0f, c.r + kLightUp * dt);
      c.g = std::min(1.0f, c.g + kLightUp * dt);
      c.b = std::min(1.0f, c.b + kLightUp * dt);
    }
  }
  if (o.localScale.x > 1) {
    o.localScale.x = std::max(1.0f, o.localScale.x - kShrink * dt);
    o.localScale.y = std::max(1.0f, o.localScale.y - kShrink * dt);
  }
  // Climbs only during the rise. Speed 0.06 losing 0.06 a second lasts one second and lifts the
  // bra about 1.8 units, so a shadow starting at -1 gains 1.8 / 2.5 = 0.72 and stops near -0.28,
  // close to the dodge line.
  if (yspeed >= 0 && !scored) shadowy += PerTick(yspeed / kShadowClimb, dt);
  tr::Vec3 p = o.Position();
  if (shadow) {
    // A gap of 0 gives 0.5; a gap of 0.8 or more gives 0.1, which leaves the shadow no width.
    const float s = std::clamp(0.5f - (p.y - shadow->Position().y) * 0.5f, 0.1f, 0.8f);
    shadow->localScale.x = s - 0.1f;
    shadow->localScale.y = s;
    shadow->SetPosition(p.x, shadowy);
  }
  yspeed -= kGravity * dt;
  if (yspeed <= 0 && p.y > 0 && !canHit) {
    canHit = true;
    if (sr) sr->sortingOrder = kDangerOrder;
  }
  p.x += PerTick(xspeed, dt);
  p.y += PerTick(yspeed, dt);
  o.SetPosition(p);

  Master* m = Master::instance.get();
  const bool transition = m && m->run.transitionInProgress;
  if (p.y < kDodgedBelow && yspeed <= 0 && !scored && !transition) {
    // This hop lifts the bra only about 0.05, so it stays below y 0 and canHit is not set again.
    yspeed = kBounce;
    scored = true;
    canHit = false;
    if (shadow) shadow->SetActive(false);
    if (m && minigameBras) {
      m->sound.PlaySound(minigameBras->sndScore);
      const tr::Vec3 h = minigameBras->Obj().Position();
      m->AddScore(kDodgePoints, h.x, h.y + kPopUpAbove, m->scoreColorDefault);
    }
  }
  if (p.y < kGoneBelow) w.Destroy(&o);
}
