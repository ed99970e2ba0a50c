#pragma once
// The verifier: replays a game's recording from a clean boot and says which score it reaches.
// `tamurun-verify` and `tamurun verify` read the recording's text on standard input and print one
// JSON line, exit status 0 either way:
//   {"ok":true,"score":N,"ended":B,"seed":S,"frames":F,"playedNs":T,"version":"V","assisted":B}
//   {"ok":false,"error":"short reason"}
// Nothing comes from outside: no --set or --scene, the recording's own seed, a data folder of its
// own that is removed afterwards, no leaderboard, no window or sound. It boots a world of its own,
// and the game's singletons and generator are one per process: run it in a process of its own
// (the in-process leaderboard starts `tamurun verify`), never beside a game being played.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

inline constexpr std::uint64_t kDefaultVerifyMaxFrames = 100'000'000;

// The JSON line (without its newline) for a recording's text.
[[nodiscard]] std::string VerifyRecording(const std::string& text, std::uint64_t maxFrames = kDefaultVerifyMaxFrames);
// The command: [--max-frames N], the recording on stdin.
int VerifyMain(const std::vector<std::string>& args);

}  // namespace app
