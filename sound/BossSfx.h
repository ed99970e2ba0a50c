#pragma once
// The boss fight's sound effects (the roar, the shot and the footstep are in the main set).
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/Synth.h"

namespace tr::sound {

// Appends the boss's recipes under their clip names.
void AddBossSfx(std::vector<std::pair<std::string_view, audio::SfxRecipe>>& lib);

}  // namespace tr::sound
