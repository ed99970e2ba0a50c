#pragma once
// Where the 1280x720 frame sits in the window, and the way back from window pixels to the logical screen.
// Pure arithmetic, no SDL, so the mapping can be tested on its own.
#include "platform/Types.h"

namespace tr::sdl {

class Letterbox {
 public:
  // The largest scale at which the content fits `outW` x `outH` output pixels, any scale at all, so the
  // picture fills the window along one side and bars appear only where the aspect differs. The picture is
  // centred; the rest are black bars. A zero-sized output gives an empty box.
  [[nodiscard]] static Letterbox Fit(int outW, int outH, int contentW, int contentH);

  // Output pixels (top-left origin, as SDL reports them) to content coordinates with origin bottom-left.
  // Points in the bars are clamped to the nearest edge of the picture.
  [[nodiscard]] Vec2 ToContent(float px, float py) const;

  [[nodiscard]] IntRect Rect() const { return {x_, y_, w_, h_}; }
  [[nodiscard]] float Scale() const { return scale_; }
  // The whole-number enlargement the content is drawn at, sharp, before the smooth step to the final
  // size: the scale rounded up (1 when shrinking). Drawing at Scale() straight is the same when it is whole.
  [[nodiscard]] int Prescale() const;

 private:
  int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
  float scale_ = 0;
  int contentW_ = 0, contentH_ = 0;
};

}  // namespace tr::sdl
