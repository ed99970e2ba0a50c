/*
 * Eases the ball's scale up in every frame step and, unless its handler is over, answers a hit
 * with Jump, whose zero scale makes the same growth play again at the new place.
 */
#include "minigames/MinigameTapball.h"

#include "minigames/MinigameInput.h"
#include "minigames/MinigameMaster.h"
#include "platform/Random.h"

namespace {
constexpr float kGrow = 0.4f;  // fraction of the way to full size, per frame
constexpr float kJumpX = 1, kJumpY = 0.4f;
}  // namespace

void MinigameTapball::OnFrame() {
  tr::Vec3& s = Obj().localScale;
  // From 0 the scale runs 1, 1.6, 1.96 and on toward 2.5.
  const float grown = minigame::Lerp(s.x, kFullScale, kGrow);
  s = {grown, grown, grown};
  if (handler && handler->over) return;
  const tr::Touch* t = minigame::Tap(GetWorld());
  if (t && minigame::HitTest(GetWorld(), t->position)) Jump();
}

void MinigameTapball::Jump() {
  Obj().localScale = {0, 0, 0};
  const float x = tr::Random::Range(-kJumpX, kJumpX);
  const float y = tr::Random::Range(-kJumpY, kJumpY);
  Obj().localPosition = {x, y, Obj().localPosition.z};
}
