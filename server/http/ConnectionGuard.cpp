#include "server/http/ConnectionGuard.h"

#include <sys/socket.h>

namespace lb {

namespace {

constexpr auto kWatchEvery = std::chrono::milliseconds(100);
// When this share of the cap is taken, a connection gets this long to send a whole request.
constexpr double kCrowded = 0.75;
constexpr auto kCrowdedGrace = std::chrono::seconds(1);

}  // namespace

ConnectionGuard::ConnectionGuard(GuardOptions options) : options_(std::move(options)) {
  watcher_ = std::thread([this] { Watch(); });
}

ConnectionGuard::~ConnectionGuard() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  watcher_.join();
}

bool ConnectionGuard::Admit(const sockaddr* peer) {
  if (options_.perAddress == 0) return true;
  std::optional<IpAddress> a = IpAddress::Of(peer);
  if (!a || AnyContains(options_.exempt, *a)) return true;
  std::lock_guard lock(mutex_);
  auto it = perKey_.find(a->LimitKey());
  return it == perKey_.end() || it->second < options_.perAddress;
}

ConnectionGuard::Conn* ConnectionGuard::Opened(int fd, const sockaddr* peer) {
  auto* c = new Conn;
  c->fd = fd;
  c->since = Clock::now();
  std::optional<IpAddress> a = IpAddress::Of(peer);
  c->key = a ? a->LimitKey() : "?";
  c->exempt = !a || AnyContains(options_.exempt, *a);
  std::lock_guard lock(mutex_);
  conns_.insert(c);
  const unsigned n = ++perKey_[c->key];
  // Admit and this count are not one step: several threads may have admitted at once.
  if (!c->exempt && options_.perAddress > 0 && n > options_.perAddress) CloseLocked(c);
  return c;
}

void ConnectionGuard::Closed(Conn* c) {
  if (!c) return;
  {
    std::lock_guard lock(mutex_);
    conns_.erase(c);
    auto it = perKey_.find(c->key);
    if (it != perKey_.end() && --it->second == 0) perKey_.erase(it);
  }
  delete c;
}

void ConnectionGuard::Receiving(Conn* c) {
  if (!c) return;
  std::lock_guard lock(mutex_);
  c->phase = Phase::kReceiving;
}

void ConnectionGuard::Answering(Conn* c) {
  if (!c) return;
  std::lock_guard lock(mutex_);
  c->phase = Phase::kAnswering;
}

void ConnectionGuard::Answered(Conn* c) {
  if (!c) return;
  std::lock_guard lock(mutex_);
  c->phase = Phase::kWaiting;
  c->since = Clock::now();
}

std::size_t ConnectionGuard::Busy() {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const Conn* c : conns_) n += c->phase != Phase::kWaiting ? 1 : 0;
  return n;
}

void ConnectionGuard::CloseLocked(Conn* c) {
  // The socket stays open until libmicrohttpd closes it after its close notification, which
  // takes our lock first: the descriptor here is still this connection's.
  if (c->fd >= 0) shutdown(c->fd, SHUT_RDWR);
  c->fd = -1;
}

void ConnectionGuard::Watch() {
  const auto deadline = std::chrono::seconds(options_.requestSeconds);
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, kWatchEvery, [&] { return stop_; })) {
    const auto now = Clock::now();
    const bool crowded = static_cast<double>(conns_.size()) >= kCrowded * options_.maxConnections;
    for (Conn* c : conns_) {
      if (c->fd < 0 || c->phase == Phase::kAnswering) continue;
      const auto age = now - c->since;
      if (age > deadline || (crowded && age > kCrowdedGrace)) CloseLocked(c);
    }
  }
}

}  // namespace lb
