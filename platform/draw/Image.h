#pragma once
// A plain RGBA8 pixel grid, top-left origin, rows top to bottom.
#include <cstdint>
#include <vector>

#include "platform/Types.h"

namespace tr::draw {

struct Image {
  int w = 0;
  int h = 0;
  std::vector<Rgba> px;  // w * h, row-major from the top row

  Image() = default;
  // A non-positive width or height gives an empty 0x0 image.
  Image(int width, int height, Rgba fill = {});
  [[nodiscard]] bool Empty() const { return w <= 0 || h <= 0; }
  [[nodiscard]] Rgba At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  Rgba& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  void Clear(Rgba c);
};

}  // namespace tr::draw
