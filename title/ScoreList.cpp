#include "title/ScoreList.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace {
constexpr float kDragSmoothing = 0.5f;  // of the gap to each frame's own speed
constexpr float kFlingStop = 5;         // canvas units per second: slower than this, it stops
}  // namespace

void ScoreList::OnFrame() {
  tr::World& w = GetWorld();
  const auto* area = Obj().GetComponent<tr::UiRect>();
  const tr::Canvas* cv = Obj().GetComponentInParent<tr::Canvas>();
  const float k = cv && cv->scaleFactor > 0 ? cv->scaleFactor : 1;

  const float dt = w.DeltaTime();
  // Two fingers pinch (CanvasZoom); one drags. Any touch stops a fling.
  if (w.Touches().size() != 1) dragId_ = -1;
  if (!w.Touches().empty()) fling = 0;
  for (const tr::Touch& t : w.Touches()) {
    if (w.Touches().size() != 1) break;
    if (t.phase == tr::TouchPhase::Began && area && area->ScreenBox().Contains(t.position)) {
      dragId_ = t.id;
      dragSpeed_ = 0;
    }
    if (t.id == dragId_) {
      const float moved = t.deltaPosition.y / k;
      scroll += moved;
      // The speed of the last few frames, so a flick carries on at the pace it was let go (the
      // lift itself, where the finger already was, says nothing of the pace).
      const bool lift = t.phase == tr::TouchPhase::Ended && moved == 0;
      if (dt > 0 && !lift) dragSpeed_ += (moved / dt - dragSpeed_) * kDragSmoothing;
      if (t.phase == tr::TouchPhase::Ended) {
        dragId_ = -1;
        fling = dragSpeed_;
      }
    }
  }
  if (fling != 0) {
    scroll += fling * dt;
    fling *= std::exp(-flingDecay * dt);
    if (std::fabs(fling) < kFlingStop) fling = 0;
  }
  if (!w.WheelCtrl()) scroll -= w.Wheel() * wheelRows * rowPitch;
  const float held = holdSpeed * dt;
  if (buttonUp && buttonUp->Held()) scroll -= held;
  if (buttonDown && buttonDown->Held()) scroll += held;

  const auto& rows = Obj().Children();
  const float last = rows.empty() ? 0 : static_cast<float>(rows.size() - 1) * rowPitch;
  if (scroll < 0 || scroll > last) fling = 0;
  scroll = std::clamp(scroll, 0.0f, last);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (auto* r = rows[i]->GetComponent<tr::UiRect>()) {
      r->SetAnchors({0.5f, 1});
      r->pivot = {0.5f, 0.5f};
      r->anchoredPosition = {rowsX, scroll - top - rowPitch / 2 - static_cast<float>(i) * rowPitch};
    }
}
