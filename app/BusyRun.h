#pragma once
// The benchmarks' busy frame: a run scene at stage 25 in the gold state with its sparkles, items,
// obstacles and pop-ups alive, kept golden and alive for as long as it is stepped. The native
// benchmarks and the browser build's measure the same frame.
#include <cstddef>
#include <cstdint>

#include "platform/World.h"

namespace app {

class BusyRun {
 public:
  static constexpr int kStage = 25;
  static constexpr std::int64_t kFrameNs = 16666667;

  BusyRun();  // boots and warms the run up (900 frames)
  void Step();
  [[nodiscard]] std::size_t Objects() const { return world.Objects().size(); }
  tr::World world;

 private:
  void Keep();
};

}  // namespace app
