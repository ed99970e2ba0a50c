#pragma once
// The game's tunes as note patterns.
#include <string_view>
#include <vector>

#include "platform/audio/Music.h"

namespace tr::sound {

// The song of that name; nullptr when no song has it.
[[nodiscard]] const audio::Song* FindSong(std::string_view name);
[[nodiscard]] std::vector<std::string_view> SongNames();

}  // namespace tr::sound
