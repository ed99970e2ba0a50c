#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    app::PrintUsage();
    return 0;
  }
  if (!args.empty() && args[0] == "sim") return app::RunSim({args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "play") return app::RunPlay({args.begin() + 1, args.end()});
  return app::RunPlay(args);
}
