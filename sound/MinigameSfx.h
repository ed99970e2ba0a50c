#pragma once
// The minigames' sound effects, found by name with the others (FindSfxRecipe).
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/Synth.h"

namespace tr::sound {

// Appends the minigames' recipes under their clip names.
void AddMinigameSfx(std::vector<std::pair<std::string_view, audio::SfxRecipe>>& lib);

}  // namespace tr::sound
