#pragma once
// The tamurun executable's commands: play in a window, and the headless simulator.
#include <string>
#include <vector>

#include "platform/World.h"

namespace app {

// The per-user data folder: $XDG_DATA_HOME/tamurun, else ~/.local/share/tamurun, else ./tamurun-data.
[[nodiscard]] std::string DefaultDataDir();

// Readies a world as the app boots it: stored settings and device identifier from `dataDir`,
// every class and scene registered. The first scene is not loaded yet.
void Prepare(tr::World& world, const std::string& dataDir);

int RunSim(const std::vector<std::string>& args);
int RunPlay(const std::vector<std::string>& args);
void PrintUsage();

}  // namespace app
