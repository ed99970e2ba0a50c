/*
 * Compares the health with the last frame's and restarts a countdown on a fall, so the filling bar
 * of the entrance causes no flash and a new hit prolongs a running one.
 */
#include "boss/BossFlash.h"

#include "game/RunState.h"
#include "platform/World.h"

namespace {
const tr::Color kPlain{1, 1, 1, 1};
const tr::Color kHit{1, 0.45f, 0.45f, 1};
}  // namespace

void BossFlash::OnStart() {
  if (auto* r = Obj().GetComponent<tr::SpriteRenderer>()) renderer_ = r->RefTo(r);
  if (const RunState* run = RunState::Live()) lastHp_ = run->bossHp;
}

void BossFlash::OnFrame() {
  const float hp = RunState::Live() ? RunState::Live()->bossHp : 0;
  if (hp < lastHp_) left = seconds;
  lastHp_ = hp;
  if (left > 0) left -= GetWorld().DeltaTime();
  if (renderer_) renderer_->color = left > 0 ? kHit : kPlain;
}
