/*
 * Starts child processes with fork and execv and hands their results back to tests. The server
 * constructor reads the child's standard output through a pipe until a whole line has come, takes
 * the port from it, and leaves the process running until Stop or the destructor reaps it.
 * RunCommand instead collects both output streams and waits for the exit, and TempDir ties a fresh
 * folder to an object's lifetime.
 */
#include "server/testkit/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lb::testkit {

namespace {

constexpr int kStartTimeoutMs = 20000;

// The pointers borrow from exe and args, so both must outlive the vector unchanged; execv needs
// the closing null.
std::vector<char*> Argv(const std::string& exe, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(exe.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

std::string ReadAll(int fd) {
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  return out;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& exe, const std::vector<std::string>& args, const std::string& logPath,
                             const std::function<void()>& inChild) {
  std::vector<std::string> all = {"serve", "--listen", "127.0.0.1:0"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv = Argv(exe, all);
  int out[2];
  // Close-on-exec drops the pipe's own descriptors at execv, while the copies dup2 makes on 1 and
  // 2 stay open.
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const std::string log = logPath.empty() ? "/dev/null" : logPath;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(out[1], 1);
    const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (err >= 0) dup2(err, 2);
    if (inChild) inChild();
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  // With the parent's write end still open, a child that dies early would never give end of file,
  // and the loop would sit out its whole timeout.
  close(out[1]);
  std::string said;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (said.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    pollfd p{out[0], POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buf[256];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    said.append(buf, static_cast<std::size_t>(n));
  }
  close(out[0]);
  const std::size_t colon = said.rfind(':', said.find('\n'));
  if (said.find("listening on") == std::string::npos || colon == std::string::npos) {
    // A constructor that throws gets no destructor call, so the child is killed and reaped here.
    Stop(SIGKILL);
    std::string logText;
    if (!logPath.empty()) {
      std::ifstream f(logPath);
      std::stringstream ss;
      ss << f.rdbuf();
      logText = ss.str();
    }
    throw std::runtime_error("tamurun-server did not start: " + said + logText);
  }
  port_ = std::atoi(said.c_str() + colon + 1);
}

ServerProcess::~ServerProcess() { Stop(SIGKILL); }

int ServerProcess::Stop(int signal) {
  // Makes a second Stop harmless: kill with pid -1 would signal every process the user may reach.
  if (pid_ <= 0) return 0;
  kill(pid_, signal);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}

CommandResult RunCommand(const std::string& exe, const std::vector<std::string>& args) {
  std::vector<char*> argv = Argv(exe, args);
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid == 0) {
    const int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  CommandResult r;
  // The outputs are small; stderr after stdout cannot fill its pipe first.
  r.out = ReadAll(out[0]);
  r.err = ReadAll(err[0]);
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // -1 stands for death by a signal; a failed execv shows as 127.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TempDir::TempDir(const std::string& tag, const std::string& base) {
  const std::filesystem::path parent = base.empty() ? std::filesystem::temp_directory_path() : std::filesystem::absolute(base);
  std::string tmpl = (parent / (tag + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace lb::testkit
