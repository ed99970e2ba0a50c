#pragma once
// Who may hold the server's connections, and for how long. libmicrohttpd counts only silence, and
// per whole address; this caps connections per client address (an IPv6 /64), gives each request a
// deadline for its whole header and body, and when the server fills up, closes the connections
// that have sent no complete request for a second, so a flood of idle ones cannot lock others out.
// Closing is a shutdown() of the socket, which the HTTP threads then see as the client leaving.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "server/http/ClientAddress.h"

struct sockaddr;

namespace lb {

struct GuardOptions {
  unsigned maxConnections = 1024;  // the server's own cap
  unsigned perAddress = 64;        // 0: no cap per address
  unsigned requestSeconds = 10;    // from the opening (or the last answer) to the whole request read
  std::vector<Subnet> exempt;      // trusted proxies carry many players: never capped
};

class ConnectionGuard {
 public:
  using Clock = std::chrono::steady_clock;
  enum class Phase { kWaiting, kReceiving, kAnswering };
  struct Conn {
    int fd = -1;
    std::string key;
    bool exempt = false;
    Phase phase = Phase::kWaiting;
    Clock::time_point since;
  };

  explicit ConnectionGuard(GuardOptions options);
  ~ConnectionGuard();
  ConnectionGuard(const ConnectionGuard&) = delete;
  ConnectionGuard& operator=(const ConnectionGuard&) = delete;

  // Before a connection is taken: false refuses it at once. Any thread.
  [[nodiscard]] bool Admit(const sockaddr* peer);
  // A connection opened and closed (libmicrohttpd's connection notifications).
  [[nodiscard]] Conn* Opened(int fd, const sockaddr* peer);
  void Closed(Conn* c);
  // Request phases: its first line arrived; it was read in full (no deadline while it is answered);
  // its answer went out (the clock starts again for the next request).
  void Receiving(Conn* c);
  void Answering(Conn* c);
  void Answered(Conn* c);
  // Connections with a request in some phase: a stop waits for them.
  [[nodiscard]] std::size_t Busy();

 private:
  void Watch();
  void CloseLocked(Conn* c);

  GuardOptions options_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::unordered_set<Conn*> conns_;
  std::unordered_map<std::string, unsigned> perKey_;
  std::thread watcher_;
};

}  // namespace lb
