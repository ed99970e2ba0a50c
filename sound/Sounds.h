#pragma once
// Every sound clip and tune of the game, synthesized on first use and cached.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/SampleBuffer.h"

namespace tr::sound {

// The clip of that name with its samples, made now if they were not; nullptr for an unknown name.
[[nodiscard]] std::shared_ptr<const audio::SampleBuffer> Clip(std::string_view name);
// The same clip made on first use: its length at once, its samples when the mixer first plays it
// (audio::Made), so a start that plays nothing synthesizes nothing. The same buffer every call.
[[nodiscard]] std::shared_ptr<const audio::SampleBuffer> ClipOnUse(std::string_view name);
[[nodiscard]] std::vector<std::string_view> ClipNames();

// Makes every clip not yet made on a thread of its own, tunes first, so that a window's first
// plays find them ready; a play that comes first makes its clip itself (or waits for it). The
// samples are the same whoever makes them, and nothing a frame computes reads them.
void WarmUpInBackground();

// Tunes take most of the synthesis. With DeferSongs(true) (the browser build sets it before the
// first scene, so its title does not wait), a tune first played is handed out at its full length
// but silent, and each RenderNextSong() call writes the notes of one waiting tune into that same
// buffer, between frames; with none waiting it makes the next clip not yet made. The length is
// right from the start, so the game's timing never depends on when the notes arrive.
// Single-threaded use only: the window build's audio thread would read while this writes, so it
// never defers. RenderNextSong returns false when every clip is made.
void DeferSongs(bool on);
bool RenderNextSong();

}  // namespace tr::sound
