/*
 * Sends HTTP requests over one blocking socket and parses the replies. Get and Post build the text
 * and pass it to Raw, which connects when needed, sends, and has Read take one reply off the
 * stream. Bytes received past the end of a reply stay in `buffered_` for the next Read, so the
 * socket and the buffer are always dropped together. Failures come back as a reply with status 0,
 * not as exceptions.
 */
#include "server/testkit/LoopbackClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace lb::testkit {

LoopbackClient::LoopbackClient(int port, int timeoutMs, std::string source)
    : port_(port), timeoutMs_(timeoutMs), source_(std::move(source)) {}

int Dial(int port, const std::string& source) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (!source.empty()) {
    sockaddr_in from{};
    from.sin_family = AF_INET;
    // The port in `from` stays zero, so only the source address is fixed and the kernel picks the
    // port.
    if (inet_pton(AF_INET, source.c_str(), &from.sin_addr) != 1 ||
        bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
      close(fd);
      return -1;
    }
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return -1;
  }
  int one = 1;
  // Turns off Nagle's algorithm, so a small write does not wait for the acknowledgement of an
  // earlier one.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

LoopbackClient::~LoopbackClient() { Close(); }

void LoopbackClient::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  buffered_.clear();
}

bool LoopbackClient::Connect() {
  Close();
  fd_ = Dial(port_, source_);
  return fd_ >= 0;
}

HttpReply LoopbackClient::Raw(const std::string& request, bool head) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Only a connection left from an earlier call earns a second attempt; a failure on one opened
    // here is final. The second pass always opens its own, since Close has set `fd_` to -1.
    const bool fresh = fd_ < 0;
    if (fresh && !Connect()) return {};
    std::size_t sent = 0;
    while (sent < request.size()) {
      // send may take only part of the request, hence the loop. MSG_NOSIGNAL turns a closed peer
      // into an error return where SIGPIPE would end the process.
      const ssize_t n = send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    if (sent == request.size()) {
      HttpReply r = Read(head);
      if (r.status != 0 || fresh) return r;
    } else if (fresh) {
      Close();
      return {};
    }
    Close();  // the server had closed the kept connection: once more on a new one
  }
  return {};
}

HttpReply LoopbackClient::Post(const std::string& path, const std::string& body) {
  return Raw("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
             std::to_string(body.size()) + "\r\n\r\n" + body);
}

HttpReply LoopbackClient::Get(const std::string& path, const std::vector<std::pair<std::string, std::string>>& headers,
                              bool head) {
  std::string req = std::string(head ? "HEAD " : "GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  for (const auto& [k, v] : headers) req += k + ": " + v + "\r\n";
  return Raw(req + "\r\n", head);
}

HttpReply LoopbackClient::Read(bool head) {
  auto fill = [&]() {
    pollfd p{fd_, POLLIN, 0};
    // The timeout covers each wait for more bytes, not the whole reply, so a server that keeps
    // trickling data can hold the call for longer.
    if (poll(&p, 1, timeoutMs_) <= 0) return false;
    char buf[16384];
    const ssize_t n = recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) return false;
    buffered_.append(buf, static_cast<std::size_t>(n));
    return true;
  };
  std::size_t end;
  while ((end = buffered_.find("\r\n\r\n")) == std::string::npos) {
    if (!fill()) {
      Close();
      return {};
    }
  }
  HttpReply r;
  const std::string head_ = buffered_.substr(0, end);
  buffered_.erase(0, end + 4);
  std::size_t lineEnd = head_.find("\r\n");
  const std::string statusLine = head_.substr(0, lineEnd);
  // "HTTP/1.1 200" is 12 characters, the shortest line accepted; the code starts at offset 9,
  // after "HTTP/1.1 ".
  if (statusLine.size() < 12) {
    Close();
    return {};
  }
  r.status = std::atoi(statusLine.c_str() + 9);
  while (lineEnd != std::string::npos) {
    const std::size_t next = head_.find("\r\n", lineEnd + 2);
    // `lineEnd` is the line break before this header. With "HTTP/1.1 200 OK\r\nA: b" it is 15, so
    // the header starts at 17, and as no further break follows, the rest, "A: b", is taken.
    const std::string line = head_.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string k = line.substr(0, colon);
      for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::string v = line.substr(colon + 1);
      while (!v.empty() && v.front() == ' ') v.erase(0, 1);
      r.headers[k] = v;
    }
    lineEnd = next;
  }
  // These replies end at the blank line even if they carry a Content-Length, as a reply to HEAD
  // may; waiting for a body would run into the timeout.
  const bool noBody = head || r.status == 304 || r.status == 204 || (r.status >= 100 && r.status < 200);
  if (!noBody) {
    if (r.headers.count("content-length")) {
      const auto len = static_cast<std::size_t>(std::strtoull(r.headers["content-length"].c_str(), nullptr, 10));
      while (buffered_.size() < len) {
        if (!fill()) {
          Close();
          return {};
        }
      }
      r.body = buffered_.substr(0, len);
      buffered_.erase(0, len);
    } else {
      // Without a Content-Length the body is whatever arrives until the server closes or a wait
      // times out. The connection cannot be used again after that.
      while (fill()) {
      }
      r.body = buffered_;
      Close();
      return r;
    }
  }
  std::string conn = r.Header("connection");
  for (char& c : conn) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (conn == "close") Close();
  return r;
}

}  // namespace lb::testkit
