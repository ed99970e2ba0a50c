#pragma once
// Child processes for tests and benchmarks: a tamurun-server on a free loopback port, and a
// command run to completion with its output.
#include <functional>
#include <string>
#include <vector>

namespace lb::testkit {

class ServerProcess {
 public:
  // Starts `exe serve --listen 127.0.0.1:0 ARGS...` and waits for its "listening on" line.
  // `logPath` takes its request log (empty: thrown away). Throws std::runtime_error when it
  // does not come up, with what it said.
  // `inChild` runs in the child before exec (resource limits; async-signal-safe calls only).
  ServerProcess(const std::string& exe, const std::vector<std::string>& args, const std::string& logPath = "",
                const std::function<void()>& inChild = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  [[nodiscard]] int Port() const { return port_; }
  [[nodiscard]] int Pid() const { return pid_; }
  // Sends `signal` and reaps the process; returns its wait status.
  int Stop(int signal);

 private:
  int pid_ = -1;
  int port_ = 0;
};

struct CommandResult {
  int exitCode = -1;
  std::string out, err;
};

// Runs `exe args...` with no input and waits for it.
[[nodiscard]] CommandResult RunCommand(const std::string& exe, const std::vector<std::string>& args);

// A fresh folder under the system's temporary folder, removed with what is in it.
class TempDir {
 public:
  // Under `base`, or the system's temporary folder when empty.
  explicit TempDir(const std::string& tag = "tamurun", const std::string& base = "");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::string& Path() const { return path_; }
  [[nodiscard]] std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace lb::testkit
