#pragma once
// The synthesis recipes of the game's sound effects.
#include <string_view>
#include <vector>

#include "platform/audio/Synth.h"

namespace tr::sound {

// The recipe of the effect of that name; nullptr when no effect has it.
[[nodiscard]] const audio::SfxRecipe* FindSfxRecipe(std::string_view name);
[[nodiscard]] std::vector<std::string_view> SfxNames();

}  // namespace tr::sound
