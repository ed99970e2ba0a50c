/*
 * Compares the boss's health with the value seen last frame and turns a drop into a short tint, so
 * the code that deals the damage need not call it.
 */
#include "boss/BossFlash.h"

#include "game/Master.h"

namespace {
const tr::Color kPlain{1, 1, 1, 1};
const tr::Color kHit{1, 0.45f, 0.45f, 1};
}  // namespace

void BossFlash::OnStart() {
  if (auto* r = Obj().GetComponent<tr::SpriteRenderer>()) renderer_ = r->RefTo(r);
  if (Master::instance) lastHp_ = Master::instance->bossHp;
}

void BossFlash::OnFrame() {
  const float hp = Master::instance ? Master::instance->bossHp : 0;
  // A further drop during a flash restarts the timer rather than adding to it.
  if (hp < lastHp_) left = seconds;
  lastHp_ = hp;
  if (left > 0) left -= GetWorld().DeltaTime();
  if (renderer_) renderer_->color = left > 0 ? kHit : kPlain;
}
