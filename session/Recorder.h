#pragma once
// Writes a play session as a simulator script: the seed, each frame's time and every input event,
// closed by a line with the frame count and a checksum (see Script.h). Lines reach the disk at
// least once a second, so a kill loses at most the last second; every write is checked.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/World.h"
#include "session/Script.h"

namespace app {

// An input event as a script line applied before `frame`; none for events a script cannot hold
// (calls) or that change nothing (typing with no field focused).
[[nodiscard]] std::optional<nlohmann::json> EventLine(const tr::World& w, const tr::InputEvent& e, std::uint64_t frame);

class Recorder {
 public:
  Recorder() = default;
  ~Recorder();
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Opens `path`; the message when it cannot be written ("" when it can).
  // The start-up options go in too, so the script alone replays the session.
  [[nodiscard]] std::string Open(const std::string& path, std::uint64_t seed,
                                 const std::vector<std::pair<std::string, std::string>>& sets,
                                 const std::optional<std::string>& scene);
  void Event(const tr::World& w, const tr::InputEvent& e);  // an input event as it arrives
  void FrameTime(std::uint64_t frame, std::int64_t ns);
  void Flush();  // writes what is pending now (the game pauses, or a second has passed)
  // Writes the closing line and closes; the reason when this or any earlier write failed ("" when none did).
  [[nodiscard]] std::string Close();
  [[nodiscard]] bool IsOpen() const { return fd_ >= 0; }
  // The first write that failed ("" while all went through).
  [[nodiscard]] const std::string& Error() const { return error_; }

 private:
  void Line(const nlohmann::json& j);
  int fd_ = -1;
  std::string path_;
  std::string pending_;
  std::string error_;
  std::uint64_t frames_ = 0;
  RecordingHash hash_;
  std::chrono::steady_clock::time_point lastFlush_{};
};

}  // namespace app
