#pragma once
// Writes a play session as a simulator script: the seed, each frame's time and every input event.
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/World.h"

namespace app {

class Recorder {
 public:
  // Opens `path`; false (with a message in `error`) when it cannot be written.
  // The start-up options go in too, so the script alone replays the session.
  bool Open(const std::string& path, std::uint64_t seed, const std::vector<std::pair<std::string, std::string>>& sets,
            const std::optional<std::string>& scene, std::string& error);
  void Attach(tr::World& world);  // listens to world.onInputEvent
  void FrameTime(std::uint64_t frame, std::int64_t ns);
  [[nodiscard]] bool IsOpen() const { return out_.is_open(); }

 private:
  void Event(const tr::World& w, const tr::InputEvent& e);
  std::ofstream out_;
};

}  // namespace app
