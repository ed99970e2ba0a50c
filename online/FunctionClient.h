#pragma once
// The leaderboard's function client: invokes a named function with a text payload and hands back
// the reply payload's bytes or an error, over the platform's transport as
// POST <endpoint>/functions/<name>. With an empty endpoint the path alone goes to the transport,
// which resolves it (natively the in-process leaderboard, in a browser the page's own server).
//
// Calls are not queued, retried or cancelled; several may be in flight, each completes on its
// own. Every completion runs on the main thread from Poll(), never inside Invoke, and by the
// call's deadline at the latest (as long as Poll keeps being called).
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Http.h"

// The anonymous identity the calls are made under: the pool and its region. The service asks
// for no secret, so nothing here is one.
struct IdentityCredentials {
  std::string identityPoolId;
  std::string region;
};

// What a call ended in: the reply payload, or no payload and the error's text.
struct FunctionResult {
  std::optional<std::string> payload;
  std::string error;
};

class FunctionClient {
 public:
  using Done = std::function<void(const FunctionResult& result)>;

  static constexpr int kConnectTimeoutMs = 3000;
  static constexpr int kDeadlineMs = 5000;
  static constexpr std::size_t kMaxReplyBytes = 1024 * 1024;

  // No transport: every call fails, still on a later Poll.
  FunctionClient(IdentityCredentials credentials, std::string endpoint, std::shared_ptr<tr::HttpClient> transport);
  ~FunctionClient();
  FunctionClient(const FunctionClient&) = delete;
  FunctionClient& operator=(const FunctionClient&) = delete;

  // What differs for the proven runs' calls: a proof waits for its replay, a stored run is large.
  struct Shape {
    int deadlineMs = 0;             // 0: deadlineMs of the client
    std::size_t maxReplyBytes = 0;  // 0: maxReplyBytes of the client
    bool compress = false;
  };

  void Invoke(const std::string& function, std::string payload, Done done);
  void Invoke(const std::string& function, std::string payload, const Shape& shape, Done done);
  // Once a frame, on the main thread: runs the completions that are ready. Never blocks.
  void Poll();
  [[nodiscard]] std::size_t InFlight() const;

  [[nodiscard]] const IdentityCredentials& Credentials() const { return credentials_; }
  [[nodiscard]] const std::string& Endpoint() const { return endpoint_; }
  // Where a function's calls go.
  [[nodiscard]] std::string UrlOf(const std::string& function) const;

  // The deadlines of calls started from now on: to have a connection, and for the whole call.
  int connectTimeoutMs = kConnectTimeoutMs;
  int deadlineMs = kDeadlineMs;
  std::size_t maxReplyBytes = kMaxReplyBytes;

 private:
  struct Alive {};
  IdentityCredentials credentials_;
  std::string endpoint_;
  std::shared_ptr<tr::HttpClient> transport_;
  std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();  // completions after we are gone do nothing
  std::vector<std::pair<Done, std::string>> failed_;          // calls that never reached a transport
};
