/*
 * Converts HSV to RGB, and float channels to hex text or bytes through one shared rounding step.
 */
#include "platform/ColorUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tr {

Color HSVToRGB(float h, float s, float v) {
  // Only the fraction counts: 1.25 and -0.75 both become 0.25.
  h = h - std::floor(h);
  s = std::clamp(s, 0.0f, 1.0f);
  v = std::clamp(v, 0.0f, 1.0f);
  const float h6 = h * 6.0f;
  // A tiny negative h can round up to exactly 1 above, making h6 equal 6; the remainder brings it
  // back to sector 0.
  const int sector = static_cast<int>(h6) % 6;
  const float f = h6 - std::floor(h6);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0:
      return {v, t, p, 1};
    case 1:
      return {q, v, p, 1};
    case 2:
      return {p, v, t, 1};
    case 3:
      return {p, q, v, 1};
    case 4:
      return {t, p, v, 1};
    default:
      return {v, p, q, 1};
  }
}

namespace {
int Channel(float c) {
  const float x = std::clamp(c, 0.0f, 1.0f) * 255.0f;
  // For example, 0.5 gives 127.5, which becomes 128.
  return static_cast<int>(std::nearbyint(x));  // default rounding mode: halves to even
}
}  // namespace

std::string ColorToHex(Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", Channel(c.r), Channel(c.g), Channel(c.b));
  return buf;
}

Rgba ToRgba(Color c) {
  return {static_cast<std::uint8_t>(Channel(c.r)), static_cast<std::uint8_t>(Channel(c.g)),
          static_cast<std::uint8_t>(Channel(c.b)), static_cast<std::uint8_t>(Channel(c.a))};
}

}  // namespace tr
