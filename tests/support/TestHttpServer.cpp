/*
 * Accepts connections on one thread and gives each a thread of its own, which reads one request,
 * records it, plays the configured answer and closes the socket. Waits for input are short polls,
 * so the loops keep coming back to stop_ and the destructor can end them. The recorded requests
 * are shared between threads and guarded by mutex_.
 */
#include "support/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace trtest {

namespace {
constexpr int kPollMs = 20;
constexpr char kGarbage[] = "\x16\x03\x01 \xff\xfe no protocol here \0\0\r\n\r\n";

// Port 0 lets the system pick a free port, which getsockname then reads back, so servers running
// side by side do not collide. The caller owns the returned descriptor; failures to create or
// listen throw.
int ListenOnLoopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("test server: no socket");
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 64) != 0) {
    close(fd);
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  }
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

// Also true when the peer has hung up; the recv that follows then returns 0 or less and ends the
// reading.
bool Readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}

bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that has
    // gone away into an error instead of a SIGPIPE that would end the test process.
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// `name` must be lower case. The search runs on a lowered copy, but the value is cut from the
// original and keeps its case. For the last header find gives npos, and substr then stops at the
// end of the head.
std::string HeaderValue(const std::string& head, const std::string& name) {
  const std::string lower = Lower(head);
  const auto at = lower.find("\r\n" + name + ":");
  if (at == std::string::npos) return {};
  auto from = at + name.size() + 3;
  while (from < head.size() && head[from] == ' ') ++from;
  return head.substr(from, head.find("\r\n", from) - from);
}
}  // namespace

TestHttpServer::TestHttpServer(Answer answer) : answer_(std::move(answer)) {
  // Listening starts before the thread does, so a client may connect as soon as the constructor
  // returns.
  listenFd_ = ListenOnLoopback(port_);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
  stop_ = true;
  // The acceptor goes first: it alone adds to connections_, which must not grow while it is walked
  // below.
  acceptor_.join();
  for (std::thread& t : connections_) t.join();
  close(listenFd_);
}

int TestHttpServer::RefusedPort() {
  int port = 0;
  const int fd = ListenOnLoopback(port);
  close(fd);
  return port;
}

std::vector<TestHttpServer::Request> TestHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void TestHttpServer::AcceptLoop() {
  while (!stop_) {
    if (!Readable(listenFd_, kPollMs)) continue;
    const int fd = accept(listenFd_, nullptr, nullptr);
    if (fd >= 0) connections_.emplace_back([this, fd] { Serve(fd); });
  }
}

void TestHttpServer::Serve(int fd) {
  std::string in;
  char buf[4096];
  // The request: its head, then as much body as it announced.
  Request req;
  bool complete = false;
  while (!stop_ && !complete) {
    if (!Readable(fd, kPollMs)) continue;
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    in.append(buf, static_cast<size_t>(n));
    const auto end = in.find("\r\n\r\n");
    if (end == std::string::npos) continue;
    const std::string head = in.substr(0, end);
    // A missing Content-Length reads as 0, so such a request is complete at its blank line.
    const size_t length = static_cast<size_t>(std::atol(HeaderValue(head, "content-length").c_str()));
    // The 4 is the blank line's "\r\n\r\n": a head of 100 bytes announcing 20 needs 124.
    if (in.size() < end + 4 + length) continue;
    const auto sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
    req.method = head.substr(0, sp1);
    // For "POST /x HTTP/1.1" the spaces are at 4 and 7, which gives two characters from 5: "/x".
    req.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    req.contentType = HeaderValue(head, "content-type");
    req.body = in.substr(end + 4, length);
    complete = true;
  }
  // Recorded before answering, so a client that has its reply can already find its request in
  // Requests().
  if (complete) {
    std::lock_guard lock(mutex_);
    requests_.push_back(req);
  }
  switch (answer_.kind) {
    case Kind::Reply:
      SendAll(fd, "HTTP/1.1 " + std::to_string(answer_.status) +
                      " Whatever\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(answer_.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + answer_.body);
      break;
    case Kind::Silent:
      while (!stop_) Readable(fd, kPollMs);
      break;
    case Kind::Drip:
      SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
      while (!stop_) {
        const auto until = std::chrono::steady_clock::now() + answer_.dripEvery;
        while (!stop_ && std::chrono::steady_clock::now() < until) Readable(fd, kPollMs);
        // At the default 200 ms a byte, the promised 100000 bytes would take over five hours, so
        // the client has to give up by itself.
        if (!SendAll(fd, "{")) break;
      }
      break;
    case Kind::Garbage:
      // The array has NULs inside, so its length comes from sizeof, less the terminator.
      SendAll(fd, std::string(kGarbage, sizeof kGarbage - 1));
      break;
    case Kind::Truncated:
      SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n{\"succeed\":true,\"mess");
      break;
    case Kind::Huge: {
      SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(answer_.hugeBytes) + "\r\n\r\n");
      const std::string chunk(64 * 1024, ' ');
      for (size_t sent = 0; !stop_ && sent < answer_.hugeBytes; sent += chunk.size())
        if (!SendAll(fd, chunk)) break;
      break;
    }
  }
  close(fd);
}

}  // namespace trtest
