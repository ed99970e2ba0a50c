/*
 * Turns touches and the wheel into a scale ratio and a pair of screen points, which Change applies
 * to the canvas's scaleFactor and this object's anchored position. OnEnable has to run first: it
 * records normal_, the base for both zoom limits, and Change does nothing while that is still 0.
 * Offsets are stored in canvas units but reckoned in screen pixels, hence the multiplying and
 * dividing by the scale.
 */
#include "game/CanvasZoom.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace {
float Length(tr::Vec2 a, tr::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
constexpr float kLeast = 1;  // screen pixels: fingers closer than this give no ratio
}  // namespace

void CanvasZoom::OnEnable() {
  if (!canvas) return;
  // Taken once only, so a later opening restores the first scale and not the zoomed one; a scale
  // of 0 or less counts as 1.
  if (normal_ <= 0) normal_ = canvas->scaleFactor > 0 ? canvas->scaleFactor : 1;
  canvas->scaleFactor = normal_;
  if (auto* r = Obj().GetComponent<tr::UiRect>()) r->anchoredPosition = {};
}

tr::UiRect::Box CanvasZoom::Panel() const {
  const tr::SceneObject* up = Obj().Parent();
  const auto* r = up ? up->GetComponent<tr::UiRect>() : nullptr;
  return r ? r->ScreenBox() : tr::UiRect::Box{0, 0, tr::kCanvasWidth, tr::kCanvasHeight};
}

void CanvasZoom::OnFrame() {
  const auto& touches = GetWorld().Touches();
  if (touches.size() == 2) {
    const tr::Touch& t0 = touches[0];
    const tr::Touch& t1 = touches[1];
    // Position minus delta is where the finger was a frame ago, so the ratio covers this frame's
    // movement alone.
    const tr::Vec2 p0{t0.position.x - t0.deltaPosition.x, t0.position.y - t0.deltaPosition.y};
    const tr::Vec2 p1{t1.position.x - t1.deltaPosition.x, t1.position.y - t1.deltaPosition.y};
    const float before = Length(p0, p1), now = Length(t0.position, t1.position);
    if (before >= kLeast && now >= kLeast)
      Change(now / before, {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2},
             {(t0.position.x + t1.position.x) / 2, (t0.position.y + t1.position.y) / 2});
  }
  if (GetWorld().WheelCtrl() && GetWorld().Wheel() != 0) {
    const tr::UiRect::Box p = Panel();
    const tr::Vec2 mid{p.x + p.w / 2, p.y + p.h / 2};
    // The wheel amount is an exponent: 2 notches give 1.21, and -1 gives 1/1.1, which undoes one
    // notch up.
    Change(std::pow(kWheelStep, GetWorld().Wheel()), mid, mid);
  }
}

void CanvasZoom::Change(float ratio, tr::Vec2 from, tr::Vec2 to) {
  if (!canvas || normal_ <= 0 || !std::isfinite(ratio) || ratio <= 0) return;
  auto* rect = Obj().GetComponent<tr::UiRect>();
  const float s = canvas->scaleFactor;
  // At a limit next equals s, so a pinch no longer scales but still drags the content with the
  // fingers' midpoint.
  const float next = std::clamp(s * ratio, normal_ * kMinZoom, normal_ * kMaxZoom);
  canvas->scaleFactor = next;
  if (!rect || s <= 0) return;
  // The content's middle sits at the panel's middle plus the offset; keep the point that was
  // under `from` under `to`, and never let the middle leave the panel.
  const tr::UiRect::Box p = Panel();
  const tr::Vec2 c{p.x + p.w / 2, p.y + p.h / 2};
  const tr::Vec2 o{rect->anchoredPosition.x * s, rect->anchoredPosition.y * s};
  // With c and o at 0, s 1, next 2 and both points at x = 10, moved.x is 10 - 20 = -10, stored as
  // -5 after the division by next.
  tr::Vec2 moved{to.x - c.x - (from.x - c.x - o.x) * next / s, to.y - c.y - (from.y - c.y - o.y) * next / s};
  moved.x = std::clamp(moved.x, -p.w / 2, p.w / 2);
  moved.y = std::clamp(moved.y, -p.h / 2, p.h / 2);
  rect->anchoredPosition = {moved.x / next, moved.y / next};
}
