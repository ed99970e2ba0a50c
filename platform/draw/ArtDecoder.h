#pragma once
// Turns a palette-indexed character grid into pixels. Unknown characters become magenta so
// typos show up on screen instead of vanishing.
#include <array>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/draw/Image.h"

namespace tr::draw {

// Rows may differ in length; the image is as wide as the longest row. '.' and ' ' are transparent
// (as is any palette entry with alpha 0 other than an unknown character). A character is unknown
// when it lies outside 0..127 or its palette entry is all zero ({0,0,0,0}, i.e. never set); give
// a deliberately clear entry a non-zero colour, e.g. {255,255,255,0}.
[[nodiscard]] Image DecodeArt(const std::vector<std::string>& rows, const std::array<Rgba, 128>& palette);

// The same picture with every colour passed through `swap` (palette swaps such as gold twins).
// A null `swap` gives an unchanged copy.
[[nodiscard]] Image Recolor(const Image& src, Rgba (*swap)(Rgba));

}  // namespace tr::draw
