/*
 * Checks how note names become frequencies, how written songs become samples and how faulty songs
 * are reported. A track is a string of steps separated by spaces: a note name or 'x' starts a
 * sound, '-' holds it and '.' rests. Rendered songs are judged by their length, by the peak level
 * inside windows cut to whole steps, or by comparing two renders sample by sample.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Music.h"

namespace tr::audio {
namespace {

constexpr int kRate = 44100;

// The end is held to the buffer's size and an empty range gives 0, so an upper bound checked on a
// range past the end passes without testing anything.
float MaxAbs(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float m = 0;
  for (std::size_t i = from; i < to && i < s.size(); ++i) m = std::max(m, std::abs(s[i]));
  return m;
}

TEST(AudioMusic, NoteNames) {
  EXPECT_FLOAT_EQ(NoteHz("A4"), 440.0f);
  // C4 lies nine semitones below A4: 440 * 2^(-9/12) = 261.63.
  EXPECT_NEAR(NoteHz("C4"), 261.63f, 0.01f);
  EXPECT_NEAR(NoteHz("A5"), 880.0f, 0.01f);
  EXPECT_FLOAT_EQ(NoteHz("A#4"), NoteHz("Bb4"));
  EXPECT_NEAR(NoteHz("F#3"), 185.0f, 0.01f);
  // A name needs an upper-case letter from A to G, an optional sharp or flat and a single octave
  // digit; anything else gives 0. The drum step 'x' is valid in a song but is no pitch.
  for (const char* bad : {"", "A", "H4", "a4", "A#", "A10", "Ax4", "-", "x"}) EXPECT_EQ(NoteHz(bad), 0.0f) << bad;
}

TEST(AudioMusic, OnePassLastsTheLongestTrackInWholeSampleSteps) {
  Song song{"t", 120, {{.notes = "C4 - . E4 . . . . . . . . . . . ."}, {.notes = "x . . ."}}};
  const SampleBuffer b = RenderSong(song, kRate);
  // There are four steps to a beat. The step is rounded before it is multiplied, so 16 steps take
  // 88208 samples and not the 88200 that rounding the total would give.
  const std::size_t step = 5513;  // 44100 * 60 / (120 * 4) = 5512.5, rounded
  EXPECT_EQ(b.samples.size(), 16 * step);
  EXPECT_EQ(b.name, "t");
}

TEST(AudioMusic, RestsAreSilentAndHoldsSustain) {
  const float release = 0.05f;
  Song song{"t", 120, {{.wave = Wave::Triangle, .volume = 0.5f, .release = release, .notes = "A4 - . . . ."}}};
  const SampleBuffer b = RenderSong(song, kRate);
  const std::size_t step = b.samples.size() / 6;
  EXPECT_NEAR(MaxAbs(b.samples, step, 2 * step), 0.5f, 0.02f);                         // the held second step
  const auto releaseEnd = 2 * step + static_cast<std::size_t>(release * kRate) + 500;  // + the tone filter's lag
  EXPECT_LT(MaxAbs(b.samples, releaseEnd, b.samples.size()), 1e-4f);
}

// The silent second track has 16 steps and sets the length, so the four-step drum track has to
// play four times. Each quarter of the buffer must open with a hit.
TEST(AudioMusic, ShortTracksRepeat) {
  Song song{"t", 120, {{.wave = Wave::Noise, .notes = "x . . ."}, {.notes = ". . . . . . . . . . . . . . . ."}}};
  const SampleBuffer b = RenderSong(song, kRate);
  const std::size_t bar = b.samples.size() / 4;
  for (std::size_t k = 0; k < 4; ++k) EXPECT_GT(MaxAbs(b.samples, k * bar, k * bar + 1000), 0.1f) << k;
}

TEST(AudioMusic, LoopingOnePassSoundsLikeTwoPassesInARow) {
  // The last note rings over the seam: its tail must land on the start of the loop.
  Track lead{.wave = Wave::Square,
             .volume = 0.3f,
             .duty = 0.25f,
             .release = 0.2f,
             .notes = ". . C5 - E5 . G5 - - - . . A4 - - -",
             .vibrato = 0.3f};
  Track drums{.wave = Wave::Noise, .volume = 0.2f, .release = 0.05f, .notes = "x . A8 . ", .decay = 0.02f};
  Song once{"t", 150, {lead, drums}};
  Song twice = once;
  // The added space keeps the last step of the first copy and the first step of the second from
  // merging into one word.
  for (Track& t : twice.tracks) t.notes += " " + t.notes;

  const SampleBuffer a = RenderSong(once, kRate);
  const SampleBuffer b = RenderSong(twice, kRate);
  ASSERT_EQ(b.samples.size(), 2 * a.samples.size());
  EXPECT_GT(std::abs(a.samples[200]), 1e-3f);  // the first step is a rest, yet the tail sounds there
  float worst = 0;
  // The second pass of the long render starts with the first pass still ringing. The short render
  // has to match it, which also requires noise hits to come out the same in both.
  for (std::size_t i = 0; i < a.samples.size(); ++i)
    worst = std::max(worst, std::abs(b.samples[a.samples.size() + i] - a.samples[i]));
  EXPECT_LT(worst, 1e-4f);
}

TEST(AudioMusic, BadPatternsAreFoundByTheCheckAndPlayedSafely) {
  const Song badStep{"t", 120, {{.notes = "A4 ."}, {.notes = "C4 - Q4 -"}}};
  const Song noTempo{"t", 0, {{.notes = "C4"}}};
  // Tracks and steps are counted from one in the message, and an unknown step is named as it was
  // written.
  EXPECT_EQ(CheckSong(badStep), "song 't' track 2 step 3: unknown note step 'Q4'");
  EXPECT_EQ(CheckSong(noTempo), "song 't' needs a positive tempo");
  EXPECT_EQ(CheckSong(Song{"t", 120, {{.notes = "C4 - . x"}}}), "");

  // The unknown step and its hold are a rest; the rest of the song plays as written.
  const SampleBuffer b = RenderSong(badStep, kRate);
  const SampleBuffer same = RenderSong(Song{"t", 120, {{.notes = "A4 ."}, {.notes = "C4 - . ."}}}, kRate);
  // Exact equality: the hold after the unknown step must not prolong the C4 before it, nor may the
  // bad step change anything else in the mix.
  EXPECT_EQ(b.samples, same.samples);
  EXPECT_TRUE(RenderSong(noTempo, kRate).samples.empty());
  EXPECT_TRUE(RenderSong(Song{"t", 120, {}}).samples.empty());
}

}  // namespace
}  // namespace tr::audio
