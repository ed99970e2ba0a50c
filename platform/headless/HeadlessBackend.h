#pragma once
// The backend without window or sound device: a fixed frame time and an offscreen frame.
#include <cstdint>
#include <string>

#include "platform/World.h"
#include "platform/draw/Image.h"

namespace tr::headless {

class HeadlessBackend {
 public:
  // `fps` > 0; each frame then lasts round(1e9 / fps) ns.
  explicit HeadlessBackend(double fps = 60);
  [[nodiscard]] std::int64_t FrameNs() const { return frameNs_; }
  // Runs one frame of `world` at the fixed frame time (or `overrideNs` when > 0, for replays).
  void Step(World& world, std::int64_t overrideNs = 0);
  // Renders the current frame and writes it as a PNG; false with `error` set when it cannot.
  bool Screenshot(const World& world, const std::string& path, std::string& error);
  [[nodiscard]] const draw::Image& Frame() const { return frame_; }

 private:
  std::int64_t frameNs_;
  draw::Image frame_;
};

}  // namespace tr::headless
