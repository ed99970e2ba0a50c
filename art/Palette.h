#pragma once
// The one palette every picture of the game is drawn in. Art grids index it by character.
#include <array>

#include "platform/Types.h"

namespace tr::art {

[[nodiscard]] const std::array<Rgba, 128>& Palette();
// Whether `c` names a colour of the palette (the transparent '.' and ' ' do not).
[[nodiscard]] bool InPalette(char c);

}  // namespace tr::art
