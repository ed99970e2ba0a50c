#pragma once
// A mono sound in memory: float samples -1..1 at a fixed rate.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tr::audio {

inline constexpr int kSampleRate = 44100;

struct SampleBuffer;

// The recipe of a clip made on first use: its length is known at once, its samples only when the
// clip is first played (or warmed up ahead of that, on any thread).
struct DeferredSamples {
  std::size_t length = 0;
  std::function<std::shared_ptr<const SampleBuffer>()> make;
  std::once_flag once;
  std::shared_ptr<const SampleBuffer> made;
  std::atomic<bool> ready{false};  // `made` is set
};

struct SampleBuffer {
  std::string name;
  int rate = kSampleRate;
  std::vector<float> samples;
  // Set on a clip made on first use; its `samples` stay empty, Made() has them.
  std::shared_ptr<DeferredSamples> deferred;
  [[nodiscard]] std::size_t Length() const { return deferred ? deferred->length : samples.size(); }
  [[nodiscard]] double Seconds() const { return rate > 0 ? static_cast<double>(Length()) / rate : 0.0; }
};

// The clip with its samples: `clip` itself, or its deferred samples, made by the first call (a
// concurrent call waits for it). The same buffer every time, of exactly Length() samples.
[[nodiscard]] inline std::shared_ptr<const SampleBuffer> Made(const std::shared_ptr<const SampleBuffer>& clip) {
  if (!clip || !clip->deferred) return clip;
  DeferredSamples& d = *clip->deferred;
  std::call_once(d.once, [&d] {
    d.made = d.make();
    d.ready = true;
  });
  return d.made;
}

}  // namespace tr::audio
