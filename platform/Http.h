#pragma once
// The one network call the game makes: an HTTP POST with a deadline, answered later on the main
// thread. Each backend supplies its own transport (native: libcurl; web: the browser's fetch).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace tr {

struct HttpRequest {
  std::string url;
  std::string body;
  std::string contentType = "application/json";
  int connectTimeoutMs = 3000;  // to have a connection
  int totalTimeoutMs = 5000;    // for the whole call, connection included
  std::size_t maxReplyBytes = 256 * 1024;
  // Send the body gzip-compressed (Content-Encoding: gzip); a transport that cannot sends it as it is.
  bool compress = false;
};

// `body` is the reply of a 2xx answer. Anything else (refused, deadline passed, other status,
// reply over the size cap, transport error) leaves it empty and says why in `error`.
struct HttpResult {
  std::optional<std::string> body;
  int status = 0;  // 0 when no answer came
  std::string error;
};

class HttpClient {
 public:
  using Done = std::function<void(const HttpResult&)>;
  virtual ~HttpClient() = default;

  // Starts the call and returns at once. `done` runs exactly once, on the main thread, from a
  // later Poll() (never inside Post), by the request's deadline at the latest.
  virtual void Post(const HttpRequest& request, Done done) = 0;
  // Called once a frame on the main thread: advances the calls in flight and runs the completions
  // that are ready. Never blocks.
  virtual void Poll() = 0;
  // Calls still in flight.
  [[nodiscard]] virtual std::size_t InFlight() const = 0;
};

}  // namespace tr
