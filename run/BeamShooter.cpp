/*
 * The Player found by OnStart supplies the pose to end and the sound; without a Player or a Master
 * those steps are skipped and the shot is still made.
 */
#include "run/BeamShooter.h"

#include "game/Master.h"
#include "run/Player.h"

namespace {
constexpr float kShotAhead = 0.16f;
constexpr float kShotAbove = 0.16f;
}  // namespace

void BeamShooter::OnStart() {
  if (auto* p = Obj().GetComponentInParent<Player>()) parent = p->RefTo(p);
}

void BeamShooter::ShootBeam() {
  Master* m = Master::instance.get();
  if (parent) parent->ShootingOver();
  if (m) {
    if (parent) m->PlaySound(parent->sndBeam);
    m->beamCooldown = 1;
  }
  const tr::Vec3 p = Obj().Position();
  if (beamPrefab) GetWorld().Instantiate(beamPrefab, {p.x + kShotAhead, p.y + kShotAbove, p.z});
}
