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

// Tunes take most of the start-up's synthesis. With DeferSongs(true) (the browser build sets it
// before the first scene, so its title does not wait), Clip() hands out a tune at its full length but
// silent, and each RenderNextSong() call writes the notes of one waiting tune into that same buffer,
// between frames. The length is right from the start, so the game's timing never depends on when the
// notes arrive. Single-threaded use only: the window build's audio thread would read while this
// writes, so it never defers. RenderNextSong returns false when no tune is waiting.
void DeferSongs(bool on);
bool RenderNextSong();

}  // namespace tr::sound
