#pragma once
// HAProxy on a free loopback port in front of three tamurun-server processes, with the example
// configuration kept in the tree (server/deploy/haproxy.cfg).
#include <string>
#include <vector>

namespace lb::testkit {

class Balancer {
 public:
  // Debian's haproxy; empty when it is not installed (tools/install-deps.sh installs it).
  [[nodiscard]] static std::string Binary();

  // Starts it on `config` for the servers on `ports` (three) and waits until it passes a /health
  // through; throws std::runtime_error with what haproxy said.
  Balancer(const std::string& config, const std::vector<int>& ports);
  ~Balancer();
  Balancer(const Balancer&) = delete;
  Balancer& operator=(const Balancer&) = delete;
  [[nodiscard]] int Port() const { return port_; }

 private:
  void Cleanup();

  int pid_ = -1;
  int port_ = 0;
  std::string log_;
};

}  // namespace lb::testkit
