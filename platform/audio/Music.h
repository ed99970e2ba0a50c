#pragma once
// Looping tunes from note patterns.
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SampleBuffer.h"
#include "platform/audio/Synth.h"

namespace tr::audio {

// One voice of a tune. `notes` is a whitespace-separated list of steps, one per sixteenth note:
// a note name with octave ("C4", "F#3", "Bb5"), "-" to hold the previous note, "." for a rest,
// "x" for a noise hit (drums). On a Noise track a note name sets the noise brightness instead
// (its frequency is the noise's rate, see Wave); "x" is plain white noise.
struct Track {
  Wave wave = Wave::Square;
  float volume = 0.3f;
  float duty = 0.5f;
  float release = 0.08f;  // seconds of decay after a note ends
  std::string notes{};
  float decay = 0;    // seconds for a sounding note to fall to half level; 0 holds it flat
  float drop = 0;     // semitones a note starts above its pitch and quickly falls (kick drums)
  float vibrato = 0;  // semitones of wobble that sets in on longer notes
};

struct Song {
  std::string name;
  float bpm = 120;            // quarter notes per minute
  std::vector<Track> tracks;  // tracks shorter than the longest repeat
};

// The first fault of a song's content, naming the song, track and step; empty when it has none.
// A step that is none of the above and a tempo that is not positive are faults. The game's tests
// check every tune it ships with this.
[[nodiscard]] std::string CheckSong(const Song& song);

// Renders exactly one pass of the song, built so that playing it in a loop has no click at the seam:
// the tails of the last notes wrap around onto the start. A step lasts a whole number of samples.
// Never throws: a faulty step is played as a rest and a song without a positive tempo is silent
// (empty), each logged as an error with CheckSong's text.
[[nodiscard]] SampleBuffer RenderSong(const Song& song, int rate = kSampleRate);

// Frequency of a note name such as "A4" (440), "C#5" or "Eb3"; 0 for anything else.
[[nodiscard]] float NoteHz(std::string_view name);

}  // namespace tr::audio
