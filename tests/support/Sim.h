#pragma once
// Runs the real `tamurun sim` for a test: its status and standard output. The environment's
// leaderboard address is cleared, so no test ever reaches a server the developer has configured.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

namespace trtest {

struct SimResult {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out;
};

// `tamurun sim ARGS`; standard error is dropped unless `withErrors`, which mixes it into `out`.
inline SimResult RunSim(const std::string& args, bool withErrors = false) {
  const std::string cmd =
      "env -u TAMURUN_SERVER " + std::string(TR_TAMURUN_EXE) + " sim " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
  SimResult r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// The first frame after `after` of a `--trace` output whose last column reads `value`; -1 when none.
inline int FirstFrameWhere(const std::string& trace, const std::string& value, int after = 0) {
  std::istringstream in(trace);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    const int frame = std::stoi(line.substr(0, line.find(',')));
    if (frame > after && line.substr(line.rfind(',') + 1) == value) return frame;
  }
  return -1;
}

}  // namespace trtest
