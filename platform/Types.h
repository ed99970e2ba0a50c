#pragma once
// Small value types shared by every part of the engine layer.
#include <cstdint>
#include <string>

namespace tr {

struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

// Colour with float channels 0..1, as the game's rules give them.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// 8-bit pixel, straight (not premultiplied) alpha.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
};

}  // namespace tr
