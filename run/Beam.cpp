/*
 * Moves the shot and turns its first counted contact into a hit. OnFrame drops a particle behind
 * the shot and advances it until it leaves the screen. OnContact passes the hit on according to
 * the collider's tag, then shakes the camera and calls Die for the burst. Trail and burst share
 * Particle, which does nothing without a prefab.
 */
#include "run/Beam.h"

#include "game/Master.h"
#include "game/SceneNames.h"
#include "game/Ticks.h"
#include "platform/Random.h"
#include "run/BeamTarget.h"
#include "run/Effect.h"
#include "run/Obstacle.h"
#include "run/Tomato.h"

namespace {
constexpr float kGoneAtX = 2;
constexpr float kHitShake = 0.03f;
constexpr float kTrailBehind = 0.2f;
constexpr float kTrailXMin = -0.05f, kTrailXMax = -0.01f;
constexpr float kTrailYMin = -0.01f, kTrailYMax = 0.005f;
constexpr int kBurstParticles = 10;
constexpr float kBurstXMin = -0.075f, kBurstXMax = 0.05f;
constexpr float kBurstYMin = -0.05f, kBurstYMax = 0.05f;
}  // namespace

void Beam::Particle(float x, float y, float xs, float ys) {
  if (!particlePrefab) return;
  tr::SceneObject* p = GetWorld().Instantiate(particlePrefab, {x, y, Obj().Position().z});
  if (!p) return;
  // Speeds go in after Instantiate because Effect::OnCreate has already run by then. A prefab
  // without an Effect still appears, just without a push.
  if (auto* e = p->GetComponent<Effect>()) {
    e->xspeed = xs;
    e->yspeed = ys;
  }
}

void Beam::OnFrame() {
  const tr::Vec3 p = Obj().Position();
  Particle(p.x - kTrailBehind, p.y, tr::Random::Range(kTrailXMin, kTrailXMax), tr::Random::Range(kTrailYMin, kTrailYMax));
  const float x = p.x + PerTick(xspeed, GetWorld().DeltaTime());
  Obj().SetPosition(tr::Vec3{x, p.y, 0});
  if (x >= kGoneAtX) GetWorld().Destroy(&Obj());
}

void Beam::OnContact(tr::Collider& other) {
  // Destroy may wait until the end of the frame, so further contacts can still arrive after the
  // hit.
  if (dead_) return;
  const std::string& tag = other.Tag();
  if (tag == names::kTagHurt) {
    // An obstacle's collider may sit on a child object, hence the search through the parents.
    if (auto* o = other.Obj().GetComponentInParent<Obstacle>())
      o->Donefor();
    else if (auto* t = other.Obj().GetComponent<Tomato>())
      t->Donefor();
  } else if (tag == names::kTagBoss) {
    if (auto* b = other.Obj().GetComponentInParent<BeamTarget>()) b->GetHurt();
  } else {
    return;  // flies through items, stomp tops and the space above obstacles
  }
  if (Master::instance) Master::instance->ShakeCam(kHitShake);
  Die();
}

void Beam::Die() {
  if (dead_) return;
  dead_ = true;
  const tr::Vec3 p = Obj().Position();
  for (int i = 0; i < kBurstParticles; ++i)
    Particle(p.x, p.y, tr::Random::Range(kBurstXMin, kBurstXMax), tr::Random::Range(kBurstYMin, kBurstYMax));
  GetWorld().Destroy(&Obj());
}
