#pragma once
// Colour helpers the game's rules use.
#include <string>

#include "platform/Types.h"

namespace tr {

// h, s, v in 0..1 (h wraps); alpha 1.
[[nodiscard]] Color HSVToRGB(float h, float s, float v);
// Six upper-case hex digits RRGGBB; each channel is held to 0..1, times 255, halves rounded to even.
[[nodiscard]] std::string ColorToHex(Color c);
[[nodiscard]] Rgba ToRgba(Color c);

}  // namespace tr
