#pragma once
// A mono sound in memory: float samples -1..1 at a fixed rate.
#include <string>
#include <vector>

namespace tr::audio {

inline constexpr int kSampleRate = 44100;

struct SampleBuffer {
  std::string name;
  int rate = kSampleRate;
  std::vector<float> samples;
  [[nodiscard]] double Seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

}  // namespace tr::audio
