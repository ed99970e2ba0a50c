#pragma once
// Sound effects from recipes: a few oscillator layers with pitch sweeps and envelopes.
#include <vector>

#include "platform/audio/SampleBuffer.h"

namespace tr::audio {

// Noise takes a new random value `hz` times a second, so its "pitch" is how bright it sounds.
enum class Wave { Square, Triangle, Saw, Sine, Noise };

struct SfxLayer {
  Wave wave = Wave::Square;
  float startHz = 440;            // pitch at the start of the layer
  float endHz = 440;              // pitch at its end (exponential sweep)
  float duty = 0.5f;              // square wave duty cycle
  float delay = 0;                // seconds before the layer starts
  float attack = 0.005f;          // seconds
  float hold = 0.05f;             // seconds at full level
  float release = 0.1f;           // seconds of decay to silence
  float volume = 0.5f;            // 0..1
  float vibratoHz = 0;            // pitch wobble rate
  float vibratoDepth = 0;         // in semitones
  std::vector<float> arpeggio{};  // semitone offsets stepped through evenly over the layer
};

struct SfxRecipe {
  std::vector<SfxLayer> layers;
  float lowpass = 1.0f;  // 0..1, 1 = open; a one-pole filter that softens harsh waves
                         // (cutoff goes exponentially from 100 Hz at 0 to 20 kHz just below 1)
};

// The clip lasts until the last layer has decayed (the longest delay + attack + hold + release).
// Layers are summed at their volumes, unscaled; NormalizePeak sets the final level.
[[nodiscard]] SampleBuffer RenderSfx(const SfxRecipe& recipe, int rate = kSampleRate);
// How many samples RenderSfx makes of the recipe, worked out without rendering it.
[[nodiscard]] std::size_t SfxSamples(const SfxRecipe& recipe, int rate = kSampleRate);

// Largest absolute sample.
[[nodiscard]] float Peak(const SampleBuffer& buffer);
// Scales the samples so that the peak is `peak` (a silent buffer stays silent).
void NormalizePeak(SampleBuffer& buffer, float peak);

}  // namespace tr::audio
