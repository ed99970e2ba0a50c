#pragma once
// Every sound clip and tune of the game, synthesized on first use and cached.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/SampleBuffer.h"

namespace tr::sound {

// The clip of that name; nullptr for an unknown name.
[[nodiscard]] std::shared_ptr<const audio::SampleBuffer> Clip(std::string_view name);
[[nodiscard]] std::vector<std::string_view> ClipNames();

}  // namespace tr::sound
