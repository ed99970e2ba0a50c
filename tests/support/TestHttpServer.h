#pragma once
// A small real HTTP server on 127.0.0.1 for the leaderboard client's tests: it answers every
// request the same way, well or badly, and keeps what it was sent.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace trtest {

class TestHttpServer {
 public:
  enum class Kind {
    Reply,      // status `status` with `body`
    Silent,     // reads the request, never answers
    Drip,       // a 200 header for a long body, then one byte every `dripEvery`
    Garbage,    // bytes that are not HTTP, then closes
    Truncated,  // promises more bytes than it sends, then closes
    Huge,       // a 200 with a body of `hugeBytes`
  };
  struct Answer {
    Answer(Kind k = Kind::Reply, int s = 200, std::string b = {}) : kind(k), status(s), body(std::move(b)) {}
    Kind kind = Kind::Reply;
    int status = 200;
    std::string body;
    std::chrono::milliseconds dripEvery{200};
    std::size_t hugeBytes = 10 * 1024 * 1024;
  };
  struct Request {
    std::string method, path, contentType, body;
  };

  explicit TestHttpServer(Answer answer);
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  [[nodiscard]] int Port() const { return port_; }
  [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The requests read so far, in arrival order.
  [[nodiscard]] std::vector<Request> Requests() const;

  // A loopback port that nothing listens on (connections to it are refused).
  [[nodiscard]] static int RefusedPort();

 private:
  void AcceptLoop();
  void Serve(int fd);

  Answer answer_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace trtest
