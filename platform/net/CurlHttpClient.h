#pragma once
// The native transport: libcurl's multi interface, driven from Poll() on the main thread, so no
// call ever blocks a frame and no thread of ours is involved. Each call ends by its deadlines
// (connect and total) at the latest; refusals, slow or dripping answers, garbage, truncated or
// oversized bodies and non-2xx statuses all end it with no body and a line in `error`.
// Only http and https addresses are followed; redirects are not.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Http.h"

namespace tr {

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient();
  // Calls still in flight are dropped; their `done` never runs.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void Post(const HttpRequest& request, Done done) override;
  void Poll() override;
  [[nodiscard]] std::size_t InFlight() const override;

  struct Call;

 private:
  void Finish(Call& call, int curlCode);

  void* multi_ = nullptr;  // CURLM
  std::vector<std::unique_ptr<Call>> calls_;
  std::vector<std::pair<Done, HttpResult>> ready_;  // finished, waiting for the next Poll
  bool polling_ = false;
};

}  // namespace tr
