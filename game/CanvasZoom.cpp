#include "game/CanvasZoom.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace {
float Length(tr::Vec2 a, tr::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void CanvasZoom::OnFrame() {
  const auto& touches = GetWorld().Touches();
  if (touches.size() == 2) {
    const tr::Touch& t0 = touches[0];
    const tr::Touch& t1 = touches[1];
    const tr::Vec2 p0{t0.position.x - t0.deltaPosition.x, t0.position.y - t0.deltaPosition.y};
    const tr::Vec2 p1{t1.position.x - t1.deltaPosition.x, t1.position.y - t1.deltaPosition.y};
    Change(Length(t0.position, t1.position) - Length(p0, p1));
  }
  if (GetWorld().WheelCtrl() && GetWorld().Wheel() != 0) Change(GetWorld().Wheel() * kWheelNotchPixels);
}

void CanvasZoom::Change(float distanceGrowth) {
  if (!canvas) return;
  const float next = canvas->scaleFactor + distanceGrowth * zoomSpeed;
  if (std::isfinite(next)) canvas->scaleFactor = std::clamp(next, kMinScale, kMaxScale);
}
