/*
 * Moves the flash along the heart row from the current health, doing nothing without an animator,
 * rect, live run or hearts.
 */
#include "hud/HeartFlash.h"

#include <algorithm>

#include "game/RunState.h"
#include "hud/Statdrawer.h"
#include "hud/UiImageAnimator.h"
#include "platform/Ui.h"

void HeartFlash::OnLateFrame() {
  const auto* anim = Obj().GetComponent<UiImageAnimator>();
  auto* rect = Obj().GetComponent<tr::UiRect>();
  if (!anim || !rect || !RunState::Live() || hearts <= 0) return;
  const int hp = RunState::Live()->hp;
  const int changed = anim->CurrentState() == Statdrawer::kAnimHealed ? hp - 1 : hp;
  // A hurt that leaves hp at 6 of 6 hearts would give index 6; the clamp holds 5.
  heart = std::clamp(changed, 0, hearts - 1);
  rect->anchoredPosition.x = firstHeartX + heartStep * static_cast<float>(heart);
}
