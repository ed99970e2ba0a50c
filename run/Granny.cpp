/*
 * Walks the old lady down the street while `move` is set and turns her angry on either kind of
 * hit. Both of the obstacle's calls end in GotHit, which clears `move`.
 */
#include "run/Granny.h"

#include <string>

#include "game/GameSound.h"
#include "game/Master.h"

namespace {
constexpr float kWalkSpeed = 0.06f;  // per second, down across the street
constexpr float kWalkFromX = 2.2f;
constexpr float kWalkToX = -5.0f;
constexpr const char* kAnimAngry = "Anim_granny_angry";
constexpr int kDestroyedPenalty = -20;
}  // namespace

void Granny::OnStart() {
  if (auto* a = Obj().GetComponentInChildren<tr::SpriteAnimator>(true)) animator = a->RefTo(a);
}

void Granny::OnFrame() {
  if (!move) return;
  const tr::Vec3 p = Obj().Position();
  // Only the height changes here: ten seconds of walking lower her by 0.6.
  if (p.x > kWalkToX && p.x <= kWalkFromX) Obj().SetPosition(p.x, p.y - kWalkSpeed * GetWorld().DeltaTime());
}

void Granny::GotHit() {
  move = false;
  // A hit may come before her first frame; find the animator then.
  if (!animator)
    if (auto* a = Obj().GetComponentInChildren<tr::SpriteAnimator>(true)) animator = a->RefTo(a);
  if (animator) animator->Play(kAnimAngry);
  if (GameSound* sound = GameSound::Live()) sound->PlaySound(sndGranny);
}

ObstacleFigure::Destroyed Granny::ObstacleDestroyed(tr::Vec2 popUpAt) {
  if (Master* m = Master::instance.get()) m->AddScore(kDestroyedPenalty, popUpAt.x, popUpAt.y, m->scoreColorHurt);
  GotHit();
  // This answer makes Obstacle::Donefor return before its effect, points, count and removal, so
  // the next hit costs 20 points again.
  return Destroyed::kStays;
}
