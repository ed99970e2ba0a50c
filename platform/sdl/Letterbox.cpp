/*
 * Fits content into an output at one scale, centred between bars, and maps output points back into
 * it.
 */
#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace tr::sdl {

namespace {
constexpr float kWholeSlack = 1e-3f;  // 1.9995 is drawn as 2
}  // namespace

// The smaller ratio wins so both sides fit: 640x480 in 1920x1080 gives scale 2.25, size 1440x1080
// and x offset 240.
Letterbox Letterbox::Fit(int outW, int outH, int contentW, int contentH) {
  Letterbox b;
  b.contentW_ = contentW;
  b.contentH_ = contentH;
  if (outW <= 0 || outH <= 0 || contentW <= 0 || contentH <= 0) return b;
  b.scale_ = std::min(static_cast<float>(outW) / contentW, static_cast<float>(outH) / contentH);
  b.w_ = std::clamp(static_cast<int>(std::lround(contentW * b.scale_)), 1, outW);
  b.h_ = std::clamp(static_cast<int>(std::lround(contentH * b.scale_)), 1, outH);
  b.x_ = (outW - b.w_) / 2;
  b.y_ = (outH - b.h_) / 2;
  return b;
}

// Rounds up, so 2.25 gives 3, while the slack keeps 2.0005 at 2.
int Letterbox::Prescale() const {
  if (scale_ <= 1 + kWholeSlack) return 1;
  return static_cast<int>(std::ceil(scale_ - kWholeSlack));
}

// Flips y, so the top edge maps to contentH_; points on the bars clamp to the nearest edge.
Vec2 Letterbox::ToContent(float px, float py) const {
  if (w_ <= 0 || h_ <= 0) return {contentW_ * 0.5f, contentH_ * 0.5f};
  const float cx = (px - x_) * contentW_ / w_;
  const float cy = (py - y_) * contentH_ / h_;
  return {std::clamp(cx, 0.0f, static_cast<float>(contentW_)), std::clamp(contentH_ - cy, 0.0f, static_cast<float>(contentH_))};
}

}  // namespace tr::sdl
