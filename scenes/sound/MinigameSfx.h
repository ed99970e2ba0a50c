#pragma once
// The minigames' sound effects, found by name with the others (FindSfxRecipe).
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/Synth.h"

namespace tr::sound {

[[nodiscard]] const std::vector<std::pair<std::string_view, audio::SfxRecipe>>& MinigameSfxRecipes();

}  // namespace tr::sound
