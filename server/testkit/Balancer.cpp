/*
 * Runs one haproxy child process for as long as a Balancer lives. The constructor picks a port,
 * passes the addresses to the child through its environment and polls /health until a 200 comes
 * back. On failure it reads the child's log into the exception text, so that read has to come
 * before Cleanup, which deletes the log.
 */
#include "server/testkit/Balancer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "server/testkit/LoopbackClient.h"

namespace lb::testkit {

namespace {

// A port that was free a moment ago (haproxy binds it itself).
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port in `addr` is still zero, so bind lets the kernel pick a free one and getsockname
  // reads back which.
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    throw std::runtime_error("no free port");
  }
  const int port = ntohs(addr.sin_port);
  close(fd);
  return port;
}

}  // namespace

std::string Balancer::Binary() {
  for (const char* p : {"/usr/sbin/haproxy", "/usr/bin/haproxy"}) {
    if (std::filesystem::exists(p)) return p;
  }
  return "";
}

Balancer::Balancer(const std::string& config, const std::vector<int>& ports) {
  const std::string exe = Binary();
  if (exe.empty()) throw std::runtime_error("haproxy is not installed (tools/install-deps.sh installs it)");
  if (ports.size() != 3) throw std::runtime_error("the example configuration balances three servers");
  port_ = FreePort();
  char logTemplate[] = "/tmp/tamurun-haproxy-XXXXXX";
  const int logFd = mkstemp(logTemplate);
  log_ = logTemplate;
  pid_ = fork();
  if (pid_ == 0) {
    setenv("TAMURUN_LISTEN", ("127.0.0.1:" + std::to_string(port_)).c_str(), 1);
    for (int i = 0; i < 3; ++i)
      setenv(("TAMURUN_SERVER_" + std::to_string(i + 1)).c_str(), ("127.0.0.1:" + std::to_string(ports[i])).c_str(), 1);
    const int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    dup2(logFd, 1);
    dup2(logFd, 2);
    // -db keeps haproxy in the foreground, so `pid_` stays the process that Cleanup signals and
    // waits for.
    execl(exe.c_str(), exe.c_str(), "-f", config.c_str(), "-db", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(logFd);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    LoopbackClient c(port_, 2000);
    if (c.Get("/health").status == 200) return;
    int status = 0;
    // A child that has already exited, for example with 127 when exec failed, ends the wait early.
    // It is reaped here, so `pid_` is reset to keep Cleanup from signalling a number the system
    // may reuse.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::ifstream f(log_);
  std::stringstream said;
  said << f.rdbuf();
  // A constructor that throws gets no destructor call, so the child and the log are cleared up
  // here.
  Cleanup();
  throw std::runtime_error("haproxy did not come up: " + said.str());
}

Balancer::~Balancer() { Cleanup(); }

void Balancer::Cleanup() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  if (!log_.empty()) std::filesystem::remove(log_);
  log_.clear();
}

}  // namespace lb::testkit
