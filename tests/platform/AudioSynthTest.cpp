/*
 * Renders sound recipes and measures the result instead of comparing it with stored audio.
 * Loudness over time is read from peaks in short windows, pitch from the number of zero crossings,
 * and harshness from the differences between neighbouring samples. The tests give each recipe just
 * the layers and settings needed to make one property measurable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/audio/Synth.h"

namespace tr::audio {
namespace {

constexpr int kRate = 44100;

// A pure tone changes sign twice per cycle, so 400 Hz over half a second gives about 400
// crossings. Zero counts as positive. Unlike MaxAbs this does not hold the end to the buffer, so
// the caller must keep it within the size.
int ZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
  return n;
}

float MaxAbs(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float m = 0;
  for (std::size_t i = from; i < to && i < s.size(); ++i) m = std::max(m, std::abs(s[i]));
  return m;
}

std::size_t At(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

TEST(AudioSynth, LengthAndEnvelopeFollowTheLayers) {
  SfxRecipe r;
  r.layers.push_back({.wave = Wave::Sine,
                      .startHz = 440,
                      .endHz = 440,
                      .delay = 0.1f,
                      .attack = 0.02f,
                      .hold = 0.1f,
                      .release = 0.1f,
                      .volume = 0.5f});
  r.layers.push_back(
      {.wave = Wave::Square, .startHz = 300, .endHz = 300, .attack = 0.01f, .hold = 0.02f, .release = 0.02f, .volume = 0.3f});
  const SampleBuffer b = RenderSfx(r, kRate);
  EXPECT_EQ(b.rate, kRate);
  EXPECT_NEAR(b.Seconds(), 0.32, 1.0 / kRate + 1e-9);  // the delayed layer ends last

  const auto& s = b.samples;
  EXPECT_FLOAT_EQ(s.front(), 0.0f);
  EXPECT_LT(std::abs(s.back()), 1e-3f);
  EXPECT_EQ(MaxAbs(s, At(0.06), At(0.1)), 0.0f);            // between the square's end and the sine's start
  // The window covers the first 5 ms of a 20 ms attack, so the level must still be below 30
  // percent of full volume.
  EXPECT_LT(MaxAbs(s, At(0.1), At(0.105)), 0.5f * 0.3f);    // still early in the attack
  // The window lies just inside the hold, which runs from 0.12 to 0.22 s.
  EXPECT_NEAR(MaxAbs(s, At(0.13), At(0.21)), 0.5f, 0.01f);  // held at full volume
  // At 0.29 s a straight-line release would still stand at 30 percent. The limit of 10 percent
  // therefore needs a release that falls faster than that early on.
  EXPECT_LT(MaxAbs(s, At(0.29), At(0.32)), 0.5f * 0.1f);    // decayed well down at the end
}

struct SweepCase {
  Wave wave;
  float startHz, endHz;
  friend std::ostream& operator<<(std::ostream& os, const SweepCase& c) {
    return os << "wave " << static_cast<int>(c.wave) << " " << c.startHz << "->" << c.endHz << " Hz";
  }
};

class AudioSynthSweep : public testing::TestWithParam<SweepCase> {};

// Compares the crossings in the first and last quarter of the clip. The required factor of two is
// well below the full range of each sweep, because a quarter averages over pitches on the way.
// Noise has no pitch, but its crossings still follow the rate at which it changes.
TEST_P(AudioSynthSweep, PitchMovesTheWayOfTheSweep) {
  const SweepCase c = GetParam();
  SfxRecipe r;
  r.layers.push_back(
      {.wave = c.wave, .startHz = c.startHz, .endHz = c.endHz, .attack = 0.01f, .hold = 1.0f, .release = 0.01f, .volume = 0.8f});
  const SampleBuffer b = RenderSfx(r, kRate);
  const std::size_t q = b.samples.size() / 4;
  const int first = ZeroCrossings(b.samples, 0, q);
  const int last = ZeroCrossings(b.samples, 3 * q, 4 * q);
  if (c.endHz > c.startHz)
    EXPECT_GT(last, first * 2);
  else
    EXPECT_GT(first, last * 2);
}

INSTANTIATE_TEST_SUITE_P(Waves, AudioSynthSweep,
                         testing::Values(SweepCase{Wave::Sine, 200, 2000}, SweepCase{Wave::Sine, 2000, 200},
                                         SweepCase{Wave::Square, 150, 1200}, SweepCase{Wave::Saw, 1200, 150},
                                         SweepCase{Wave::Triangle, 100, 900}, SweepCase{Wave::Noise, 300, 12000},
                                         SweepCase{Wave::Noise, 12000, 300}));

TEST(AudioSynth, ArpeggioStepsThroughItsNotes) {
  SfxRecipe r;
  // The layer lasts exactly one second, so each of the two arpeggio notes gets half of it. The
  // offsets are semitones, and 12 of them double the frequency.
  r.layers.push_back({.wave = Wave::Sine,
                      .startHz = 400,
                      .endHz = 400,
                      .attack = 0.001f,
                      .hold = 0.998f,
                      .release = 0.001f,
                      .volume = 0.8f,
                      .arpeggio = {0, 12}});
  const SampleBuffer b = RenderSfx(r, kRate);
  const std::size_t h = b.samples.size() / 2;
  EXPECT_NEAR(ZeroCrossings(b.samples, 0, h), 400, 4);      // 400 Hz for half a second
  EXPECT_NEAR(ZeroCrossings(b.samples, h, 2 * h), 800, 4);  // an octave up for the other half
}

TEST(AudioSynth, LowpassTakesTheEdgeOffHarshWaves) {
  SfxRecipe r;
  r.layers.push_back({.wave = Wave::Noise, .startHz = 44100, .endHz = 44100, .hold = 0.2f, .volume = 0.8f});
  // Adds up the steps between neighbouring samples. Fast changes make this sum large, so a lowpass
  // has to shrink it, here to under a fifth.
  auto roughness = [](const SampleBuffer& b) {
    double d = 0;
    for (std::size_t i = 1; i < b.samples.size(); ++i) d += std::abs(b.samples[i] - b.samples[i - 1]);
    return d;
  };
  const double open = roughness(RenderSfx(r, kRate));
  r.lowpass = 0.3f;
  EXPECT_LT(roughness(RenderSfx(r, kRate)), open * 0.2);
}

TEST(AudioSynth, NormalizePeakScalesToTheTarget) {
  SampleBuffer b;
  b.samples = {0.1f, -0.4f, 0.2f};
  // The loudest sample is the negative one, so the peak must be taken from absolute values: 0.8 /
  // 0.4 = 2 scales 0.1 to 0.2.
  NormalizePeak(b, 0.8f);
  EXPECT_FLOAT_EQ(Peak(b), 0.8f);
  EXPECT_FLOAT_EQ(b.samples[0], 0.2f);

  SampleBuffer silent;
  silent.samples = {0, 0};
  // A silent clip has a peak of 0, which offers no usable scale factor, so the samples have to
  // stay as they are.
  NormalizePeak(silent, 0.8f);
  EXPECT_EQ(silent.samples, (std::vector<float>{0, 0}));
}

TEST(AudioSynth, EmptyRecipeGivesAnEmptyClip) { EXPECT_TRUE(RenderSfx(SfxRecipe{}, kRate).samples.empty()); }

}  // namespace
}  // namespace tr::audio
