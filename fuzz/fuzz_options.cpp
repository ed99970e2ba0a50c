// A command line: the arguments are the input split at NUL bytes; the first byte picks play or sim.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "session/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool sim = data[0] & 1;
  std::vector<std::string> args;
  std::string arg;
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  args.push_back(arg);
  app::Options o;
  if (!app::ParseOptions(args, sim, o).empty()) return 0;
  // What passes is within the ranges the run relies on.
  if (o.frames < 0 || o.frames > app::kMaxFrames || !(o.fps >= app::kMinFps && o.fps <= app::kMaxFps)) __builtin_trap();
  // A script's replay has its own length: its pictures are checked once it is read.
  for (auto& [file, frame] : o.screenshots)
    if (frame < 0 || (sim && (o.script.empty() || o.framesGiven) && frame > o.frames)) __builtin_trap();
  return 0;
}
