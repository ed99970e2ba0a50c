/*
 * Gathers drag, wheel and held buttons into one scroll offset, clamps it, then lays out the child
 * rows from it every frame. Offset 0 centres the first row, and the largest offset centres the
 * last.
 */
#include "title/ScoreList.h"

#include <algorithm>

#include "platform/World.h"

void ScoreList::OnFrame() {
  tr::World& w = GetWorld();
  const auto* area = Obj().GetComponent<tr::UiRect>();
  const tr::Canvas* cv = Obj().GetComponentInParent<tr::Canvas>();
  const float k = cv && cv->scaleFactor > 0 ? cv->scaleFactor : 1;

  // Two fingers pinch (CanvasZoom); one drags.
  if (w.Touches().size() != 1) dragId_ = -1;
  for (const tr::Touch& t : w.Touches()) {
    if (w.Touches().size() != 1) break;
    if (t.phase == tr::TouchPhase::Began && area && area->ScreenBox().Contains(t.position)) dragId_ = t.id;
    if (t.id == dragId_) {
      // Added before the end of the touch is handled, so the last movement counts.
      scroll += t.deltaPosition.y / k;
      if (t.phase == tr::TouchPhase::Ended) dragId_ = -1;
    }
  }
  if (!w.WheelCtrl()) scroll -= w.Wheel() * wheelRows * rowPitch;
  const float held = holdSpeed * w.DeltaTime();
  if (buttonUp && buttonUp->Held()) scroll -= held;
  if (buttonDown && buttonDown->Held()) scroll += held;

  const auto& rows = Obj().Children();
  const float last = rows.empty() ? 0 : static_cast<float>(rows.size() - 1) * rowPitch;
  scroll = std::clamp(scroll, 0.0f, last);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (auto* r = rows[i]->GetComponent<tr::UiRect>()) {
      r->SetAnchors({0.5f, 0.5f});
      r->pivot = {0.5f, 0.5f};
      // With a pitch of 40 and a scroll of 80, row 2 sits at 0 and row 3 at -40, below it.
      r->anchoredPosition = {0, scroll - static_cast<float>(i) * rowPitch};
    }
}
