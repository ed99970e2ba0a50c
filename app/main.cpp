#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Leaderboard.h"
#include "session/Verify.h"

namespace {
// A full or closed standard output must not pass for a run that printed its results.
int CheckedExit(int status) {
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const int err = errno;
    std::cerr << "tamurun: cannot write the output: " << std::strerror(err ? err : EIO) << "\n";
    return status == 0 ? 1 : status;
  }
  return status;
}
}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
  // Emscripten starts programs with a umask of 0777, which would store every file unreadable.
  ::umask(022);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  app::SelfVerifier() = {"/proc/self/exe", "verify"};
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    app::PrintUsage();
    return CheckedExit(0);
  }
  if (!args.empty() && args[0] == "verify") return CheckedExit(app::VerifyMain({args.begin() + 1, args.end()}));
  if (!args.empty() && args[0] == "sim") return CheckedExit(app::RunSim({args.begin() + 1, args.end()}));
  if (!args.empty() && args[0] == "play") return CheckedExit(app::RunPlay({args.begin() + 1, args.end()}));
  return CheckedExit(app::RunPlay(args));
}
