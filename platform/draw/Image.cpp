/*
 * Builds a pixel grid whose px holds w * h entries, and refills it in place.
 */
#include "platform/draw/Image.h"

#include <algorithm>

namespace tr::draw {

Image::Image(int width, int height, Rgba fill) {
  if (width > 0 && height > 0) {
    w = width;
    h = height;
    px.assign(static_cast<size_t>(w) * h, fill);
  }
}

void Image::Clear(Rgba c) { std::fill(px.begin(), px.end(), c); }

}  // namespace tr::draw
