#pragma once
// HttpClient over the browser's fetch. The page's own origin answers relative addresses
// ("/functions/tamurun_getscores"). Each call carries an AbortController deadline of the request's
// total time (fetch cannot time the connection apart from the rest); a reply over the size cap, a
// refused or failed call and any status other than 2xx come back as no reply with the reason.
#include <map>
#include <vector>

#include "platform/Http.h"

namespace tr::web {

class FetchHttpClient : public HttpClient {
 public:
  FetchHttpClient();
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  void Post(const HttpRequest& request, Done done) override;
  void Poll() override;
  [[nodiscard]] std::size_t InFlight() const override { return calls_.size(); }
  // True when every call has its answer (or its failure), waiting only for the next Poll.
  [[nodiscard]] bool AllAnswered() const;

  // The page's answer to call `id` (from the fetch's promise, between frames).
  void Finished(int id, int status, std::string body, bool ok, std::string error);

 private:
  struct Call {
    Done done;
    std::size_t maxReplyBytes = 0;
    bool finished = false;
    HttpResult result;
  };
  std::map<int, Call> calls_;
  int nextId_ = 1;
  int self_ = 0;  // this client's slot in the page's table
};

}  // namespace tr::web
