#pragma once
// One band-limited oscillator shared by the effect and music renderers.
#include <cstdint>

#include "platform/audio/Synth.h"

namespace tr::audio {

class Oscillator {
 public:
  // The fixed seed makes every render of a sound come out the same.
  explicit Oscillator(Wave wave, float duty = 0.5f, std::uint32_t seed = 0x9E3779B9u);

  // The next sample, -1..1, at `hz` for a stream of `rate` samples a second.
  [[nodiscard]] float Next(double hz, int rate);

 private:
  [[nodiscard]] float NextRandom();

  Wave wave_;
  float duty_;
  double phase_ = 0;
  std::uint32_t rng_;
  float held_ = 0;
};

}  // namespace tr::audio
