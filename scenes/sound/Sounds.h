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

// Synthesis takes most of the start-up: the tunes, then the sound effects every scene asks for as it
// is built. With DeferSongs(true) (the browser build sets it before the first scene, so its title does
// not wait), Clip() hands out every clip at its full length but silent, and each RenderNextSong() call
// writes the sound of one waiting clip into that same buffer, between frames: the effects first (they
// are short, and a tap may want one soon), then the tunes. The length is right from the start, so the
// game's timing never depends on when the sound arrives. Single-threaded use only: the window build's
// audio thread would read while this writes, so it never defers. RenderNextSong returns false when no
// clip is waiting.
void DeferSongs(bool on);
bool RenderNextSong();

}  // namespace tr::sound
