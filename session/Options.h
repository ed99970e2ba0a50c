#pragma once
// Command-line options of play and sim. Unknown options are errors naming the option.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The longest run a command line can ask for (about 19 days at 60 frames a second).
inline constexpr int kMaxFrames = 100'000'000;
inline constexpr double kMinFps = 1, kMaxFps = 1000;

struct Options {
  std::optional<std::string> dataDir;  // unset: the user's data folder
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
  bool partial = false;  // replay a recording cut short (no closing line) as far as it goes
  std::vector<std::string> trace;
  bool state = false;
  std::string gameRecord;  // the last finished game's recording from GO goes here at the end
  bool listObjects = false;
  std::vector<std::pair<std::string, int>> screenshots;  // file, frame
};

// Parses and checks `args` for the given command ("play" or "sim"); on failure returns the error text.
[[nodiscard]] std::string ParseOptions(const std::vector<std::string>& args, bool sim, Options& out);
// A picture past the last frame is a mistake found before the run (sim: once a script's own
// length is known).
[[nodiscard]] std::string CheckScreenshotFrames(const Options& o);

}  // namespace app
