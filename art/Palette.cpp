#include "art/Palette.h"

namespace tr::art {

namespace {
struct Entry {
  char key;
  Rgba colour;
};

// '.' and ' ' stay transparent.
constexpr Entry kEntries[] = {
    {'k', {20, 16, 28, 255}},     // outline
    {'w', {255, 255, 255, 255}},  // white
    {'g', {190, 190, 204, 255}},  // light grey
    {'G', {120, 122, 140, 255}},  // mid grey
    {'d', {64, 64, 82, 255}},     // dark grey
    {'r', {222, 52, 52, 255}},    // red
    {'R', {140, 28, 44, 255}},    // dark red
    {'o', {250, 140, 40, 255}},   // orange
    {'y', {255, 222, 70, 255}},   // yellow
    {'Y', {200, 150, 30, 255}},   // dark gold
    {'l', {150, 220, 70, 255}},   // lime
    {'e', {60, 160, 70, 255}},    // green
    {'E', {30, 90, 60, 255}},     // dark green
    {'c', {90, 210, 240, 255}},   // cyan
    {'b', {50, 110, 220, 255}},   // blue
    {'B', {30, 40, 110, 255}},    // navy
    {'p', {140, 70, 190, 255}},   // purple
    {'P', {250, 140, 180, 255}},  // pink
    {'s', {250, 200, 160, 255}},  // skin
    {'S', {210, 150, 110, 255}},  // skin shade
    {'n', {140, 90, 50, 255}},    // brown
    {'N', {80, 50, 30, 255}},     // dark brown
    {'h', {40, 36, 60, 255}},     // hair
    {'t', {235, 60, 40, 255}},    // tomato
    {'u', {130, 190, 250, 255}},  // sky
    {'U', {90, 120, 200, 255}},   // dusk blue
    {'v', {60, 40, 90, 255}},     // deep violet
    {'a', {70, 72, 90, 255}},     // asphalt
    {'A', {50, 50, 66, 255}},     // asphalt dark
    {'i', {255, 240, 210, 255}},  // cream
    {'m', {220, 60, 160, 255}},   // magenta
    {'x', {0, 0, 0, 110}},        // soft shadow
    {'z', {255, 255, 255, 140}},  // soft highlight
    {'f', {196, 226, 250, 255}},  // pale sky
    {'j', {255, 200, 172, 255}},  // peach haze
    {'C', {134, 144, 214, 255}},  // far skyline
    {'D', {112, 96, 170, 255}},   // mid wall mauve
    {'F', {72, 78, 150, 255}},    // mid wall shade
    {'q', {255, 50, 50, 160}},    // red flash
    {'Q', {120, 255, 140, 160}},  // green flash
    {'X', {16, 12, 36, 200}},     // panel glass
};

std::array<Rgba, 128> Build() {
  std::array<Rgba, 128> p{};
  for (const Entry& e : kEntries) p[static_cast<unsigned char>(e.key)] = e.colour;
  return p;
}
}  // namespace

const std::array<Rgba, 128>& Palette() {
  static const std::array<Rgba, 128> palette = Build();
  return palette;
}

bool InPalette(char c) {
  for (const Entry& e : kEntries)
    if (e.key == c) return true;
  return false;
}

}  // namespace tr::art
