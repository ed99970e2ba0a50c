/*
 * Turns rows of characters into pixels through a colour table, and makes recoloured copies of
 * images.
 */
#include "platform/draw/ArtDecoder.h"

#include <algorithm>

namespace tr::draw {
namespace {

constexpr Rgba kUnknown{255, 0, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

}  // namespace

Image DecodeArt(const std::vector<std::string>& rows, const std::array<Rgba, 128>& palette) {
  size_t width = 0;
  for (const std::string& r : rows) width = std::max(width, r.size());
  // Cells past the end of a short row are never written, so they keep the Image constructor's
  // default fill.
  Image img(static_cast<int>(width), static_cast<int>(rows.size()));
  if (img.Empty()) return img;
  for (int y = 0; y < img.h; ++y) {
    const std::string& row = rows[y];
    for (size_t x = 0; x < row.size(); ++x) {
      // Unsigned, so bytes from 128 up fail the size check below before palette[c] is read.
      const auto c = static_cast<unsigned char>(row[x]);
      Rgba p = kClear;
      if (c == '.' || c == ' ') {
        p = kClear;
      } else if (c >= palette.size() || palette[c] == kClear) {
        p = kUnknown;
      } else if (palette[c].a != 0) {
        p = palette[c];
      }
      img.At(static_cast<int>(x), y) = p;
    }
  }
  return img;
}

Image Recolor(const Image& src, Rgba (*swap)(Rgba)) {
  Image out = src;
  if (swap) {
    for (Rgba& p : out.px) p = swap(p);
  }
  return out;
}

}  // namespace tr::draw
