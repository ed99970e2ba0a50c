/*
 * Turns the shooting pose's event into a shot: ending the pose needs the hero, the recharge needs
 * a live run, the sound needs both, and the shot itself needs only its template.
 */
#include "run/BeamShooter.h"

#include "game/GameSound.h"
#include "game/RunState.h"
#include "run/Player.h"

namespace {
constexpr float kShotAhead = 0.16f;
constexpr float kShotAbove = 0.16f;
}  // namespace

void BeamShooter::OnStart() {
  if (auto* p = Obj().GetComponentInParent<Player>()) parent = p->RefTo(p);
}

void BeamShooter::ShootBeam() {
  if (parent) parent->ShootingOver();
  if (RunState* run = RunState::Live()) {
    if (parent) GameSound::Live()->PlaySound(parent->sndBeam);
    run->beamCooldown = 1;
  }
  const tr::Vec3 p = Obj().Position();
  if (beamPrefab) GetWorld().Instantiate(beamPrefab, {p.x + kShotAhead, p.y + kShotAbove, p.z});
}
