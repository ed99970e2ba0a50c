/*
 * Steps a world by a fixed time and saves its rendered frame without needing a window.
 */
#include "platform/headless/HeadlessBackend.h"

#include <cmath>

#include "platform/draw/Png.h"

namespace tr::headless {

// A rate of zero or below falls back to 60, which gives 16666667 ns per frame.
HeadlessBackend::HeadlessBackend(double fps) : frameNs_(static_cast<std::int64_t>(std::llround(1e9 / (fps > 0 ? fps : 60)))) {}

void HeadlessBackend::Step(World& world, std::int64_t overrideNs) { world.Frame(overrideNs > 0 ? overrideNs : frameNs_); }

bool HeadlessBackend::Screenshot(const World& world, const std::string& path, std::string& error) {
  world.Render(frame_);
  if (!draw::WritePng(path, frame_)) {
    error = "cannot write " + path + " (check that its folder exists and is writable)";
    return false;
  }
  return true;
}

}  // namespace tr::headless
