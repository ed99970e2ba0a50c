#pragma once
// The start-up every run of the game shares: play, sim, the web page, the verifier.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/World.h"

namespace app {

// The per-user data folder: $XDG_DATA_HOME/tamurun, else ~/.local/share/tamurun, else ./tamurun-data.
[[nodiscard]] std::string DefaultDataDir();

// Readies a world as the app boots it: stored settings and device identifier from `dataDir`,
// every class and scene registered. The first scene is not loaded yet.
void Prepare(tr::World& world, const std::string& dataDir);

// What both commands boot with.
struct BootPlan {
  std::optional<std::string> dataDir;  // unset: DefaultDataDir()
  std::vector<std::pair<std::string, std::string>> sets;
  std::optional<std::string> scene;
  std::uint64_t seed = 1;
  // --server: the leaderboard's address (unset: $TAMURUN_SERVER, then the build's; see Leaderboard.h).
  std::optional<std::string> server;
  // The in-process leaderboard answers on the next frame, always (the simulator's runs repeat).
  bool steadyLeaderboard = false;
  // Checks `server` and gives the world its leaderboard transport (app/Leaderboard.h: libcurl or the
  // in-process service); the error, or empty. Unset: no transport, every call ends with no reply.
  std::function<std::string(tr::World&, const std::optional<std::string>& server, const std::string& dataDir, bool steady)>
      connect;
  // Runs once every check has passed, just before the title loads (play opens its recording here).
  std::function<std::string()> beforeTitle;
};

// The start-up play and sim share, in this order: the data folder (checked, created when missing),
// Prepare, the leaderboard's address checked and its transport attached, the --set values and
// scene checked, the seed, the title scene, the --set values applied, then the chosen scene (and the --set values of
// classes only that scene has). Empty on success, else what is wrong
// (a usage error: exit 2).
[[nodiscard]] std::string Boot(tr::World& world, const BootPlan& plan);

// Whether a picture can go to `path`: a regular file or a new name in a writable folder.
[[nodiscard]] std::string CheckOutputFile(const std::string& path);

}  // namespace app
