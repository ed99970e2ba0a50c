#pragma once
// A small blocking HTTP/1.1 client for loopback tests and benchmarks: keep-alive, raw requests
// for malformed input, one answer at a time.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lb::testkit {

struct HttpReply {
  int status = 0;                              // 0: no answer (refused, closed, timed out)
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  [[nodiscard]] std::string Header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
  }
};

class LoopbackClient {
 public:
  // `source`: the local address to connect from (another loopback address plays another client).
  explicit LoopbackClient(int port, int timeoutMs = 10000, std::string source = "");
  ~LoopbackClient();
  LoopbackClient(const LoopbackClient&) = delete;
  LoopbackClient& operator=(const LoopbackClient&) = delete;

  // Sends `request` as is and reads one reply. A keep-alive connection the server closed is
  // reopened once, before anything was sent on it.
  HttpReply Raw(const std::string& request, bool head = false);
  HttpReply Post(const std::string& path, const std::string& body);
  HttpReply Get(const std::string& path, const std::vector<std::pair<std::string, std::string>>& headers = {}, bool head = false);
  void Close();

 private:
  bool Connect();
  HttpReply Read(bool head);

  int port_, timeoutMs_;
  std::string source_;
  int fd_ = -1;
  std::string buffered_;
};

// A raw connection to 127.0.0.1:`port` from `source` (empty: any), for clients that misbehave;
// -1 when it fails. The caller closes it.
[[nodiscard]] int Dial(int port, const std::string& source = "");

}  // namespace lb::testkit
