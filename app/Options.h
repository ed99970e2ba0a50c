#pragma once
// Command-line options of play and sim. Unknown options are errors naming the option.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
  std::string dataDir;
  std::optional<std::string> scene;
  std::vector<std::pair<std::string, std::string>> sets;  // "Class.field", "VALUE"
  std::optional<std::uint64_t> seed;
  std::optional<std::string> server;  // --server URL; "" asks for the in-process leaderboard
  // play
  std::string record;
  bool fullscreen = false;
  // play: stop after `frames` (when set) and use a fixed frame time (when fixedFps > 0)
  bool framesGiven = false;
  bool fpsGiven = false;
  // sim
  int frames = 600;
  double fps = 60;
  std::string script;
  std::vector<std::string> trace;
  bool state = false;
  std::vector<std::pair<std::string, int>> screenshots;  // file, frame
};

// Parses `args` for the given command ("play" or "sim"); on failure returns the error text.
[[nodiscard]] std::string ParseOptions(const std::vector<std::string>& args, bool sim, Options& out);

}  // namespace app
