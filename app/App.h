#pragma once
// The tamurun executable's commands: play in a window, the headless simulator, the verifier.
#include <string>
#include <vector>

#include "session/Boot.h"

namespace app {

int RunSim(const std::vector<std::string>& args);
int RunPlay(const std::vector<std::string>& args);
void PrintUsage();
void PrintSimUsage();  // sim's options (tamurun sim --help)

}  // namespace app
