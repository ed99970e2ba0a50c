#include "platform/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace tr::sdl {

namespace {
// The world is drawn at 4 frame pixels per art pixel, so quarter steps keep art pixels whole.
constexpr float kScaleStep = 0.25f;
}  // namespace

Letterbox Letterbox::Fit(int outW, int outH, int contentW, int contentH) {
  Letterbox b;
  b.contentW_ = contentW;
  b.contentH_ = contentH;
  if (outW <= 0 || outH <= 0 || contentW <= 0 || contentH <= 0) return b;
  const float fit = std::min(static_cast<float>(outW) / contentW, static_cast<float>(outH) / contentH);
  const float stepped = std::floor(fit / kScaleStep + 1e-4f) * kScaleStep;
  b.scale_ = stepped >= kScaleStep ? stepped : fit;
  b.w_ = std::min(outW, static_cast<int>(std::lround(contentW * b.scale_)));
  b.h_ = std::min(outH, static_cast<int>(std::lround(contentH * b.scale_)));
  b.x_ = (outW - b.w_) / 2;
  b.y_ = (outH - b.h_) / 2;
  return b;
}

Vec2 Letterbox::ToContent(float px, float py) const {
  if (w_ <= 0 || h_ <= 0) return {contentW_ * 0.5f, contentH_ * 0.5f};
  const float cx = (px - x_) * contentW_ / w_;
  const float cy = (py - y_) * contentH_ / h_;
  return {std::clamp(cx, 0.0f, static_cast<float>(contentW_)), std::clamp(contentH_ - cy, 0.0f, static_cast<float>(contentH_))};
}

}  // namespace tr::sdl
