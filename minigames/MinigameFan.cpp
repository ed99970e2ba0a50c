#include "minigames/MinigameFan.h"

#include "game/Master.h"
#include "minigames/MinigameInput.h"
#include "minigames/MinigameMaster.h"

namespace {
constexpr int kPoints = 5;
constexpr float kPopUpAbove = 0.1f;
// The walk, in world units and per second of frame time.
constexpr float kQueueGap = 0.7f;    // the head of the queue stands this far right of the desk
constexpr float kWalkRate = 12.0f;   // fraction of the way left to the desk covered per second
constexpr float kCheer = 0.3f;       // seconds the signed fan cheers at the desk
constexpr float kLeaveSpeed = 3.6f;  // then down and out of the picture
}  // namespace

void MinigameFan::OnStart() {
  if (auto* c = Obj().GetComponent<tr::Collider>()) bc = c->RefTo(c);
  if (auto* a = Obj().GetComponent<tr::SpriteAnimator>()) animator = a->RefTo(a);
  if (signatureRenderer) signatureRenderer->SetEnabled(false);
  standAt = Obj().localPosition;
  Obj().localPosition.x = standAt.x + kQueueGap;
}

void MinigameFan::OnFrame() {
  const float dt = GetWorld().DeltaTime();
  tr::Vec3& p = Obj().localPosition;
  if (leaving) {
    leftFor += dt;
    if (leftFor > kCheer) p.y -= kLeaveSpeed * dt;
  } else if (!canTap)
    p.x = minigame::Lerp(p.x, standAt.x, kWalkRate * dt);

  if (const tr::Touch* t = minigame::Tap(GetWorld()))
    if (bc && minigame::HitTest(GetWorld(), t->position) == bc.get()) Tapped();
}

void MinigameFan::Tapped() {
  if (!canTap || !minigame::Playing(minigameMaster.get())) return;
  canTap = false;
  if (faceRenderer && face.size() > 1) faceRenderer->sprite = face[1];
  if (signatureRenderer) signatureRenderer->SetEnabled(true);
  if (animator) animator->Play(kAnimOut);
  leaving = true;
  leftFor = 0;
  Master* m = Master::instance.get();
  if (!m) return;
  m->sound.PlaySound(sndScore);
  const tr::Vec3 p = Obj().Position();
  m->AddScore(kPoints, p.x, p.y + kPopUpAbove, m->scoreColorDefault);
}

void MinigameFan::BecomeTappable() {
  canTap = true;
  Obj().localPosition = standAt;
}

void MinigameFan::ResetSelf() {
  if (faceRenderer && !face.empty()) faceRenderer->sprite = face[0];
  if (signatureRenderer) signatureRenderer->SetEnabled(false);
  leaving = false;
  Obj().localPosition = {standAt.x + kQueueGap, standAt.y, standAt.z};
}
