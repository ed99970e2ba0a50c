/*
 * Eases the panel between its two heights, fetching its rectangle on first use.
 */
#include "title/MenuBlock.h"

#include <algorithm>

#include "platform/World.h"

void MenuBlock::TakeRect() {
  if (!rt)
    if (auto* r = Obj().GetComponent<tr::UiRect>()) rt = r->RefTo(r);
}

void MenuBlock::OnEnable() {
  TakeRect();
  if (rt && move) rt->anchoredPosition.y = kHiddenY;
}

void MenuBlock::OnStart() { TakeRect(); }

void MenuBlock::OnFrame() {
  if (!rt) return;
  // At 60 frames per second half the remaining way; long frames can't overshoot.
  const float t = std::clamp(kEase * GetWorld().DeltaTime(), 0.0f, 1.0f);
  float& y = rt->anchoredPosition.y;
  y += ((move ? kShownY : kHiddenY) - y) * t;
}
