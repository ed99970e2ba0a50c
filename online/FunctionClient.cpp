/*
 * Turns a function name and a payload into one POST and the transport's result into a
 * FunctionResult. Both forms of Invoke end in the one that takes a Shape. Without a transport that
 * one parks the call in failed_, and Poll delivers these failures before it polls the transport.
 */
#include "online/FunctionClient.h"

#include <utility>

namespace {
constexpr const char* kNoTransport = "this build has no network transport for the leaderboard";
}

// Trailing slashes are dropped because UrlOf adds its own: an endpoint of "/" becomes empty and
// gives "/functions/<name>".
FunctionClient::FunctionClient(IdentityCredentials credentials, std::string endpoint, std::shared_ptr<tr::HttpClient> transport)
    : credentials_(std::move(credentials)), endpoint_(std::move(endpoint)), transport_(std::move(transport)) {
  while (!endpoint_.empty() && endpoint_.back() == '/') endpoint_.pop_back();
}

FunctionClient::~FunctionClient() = default;

std::string FunctionClient::UrlOf(const std::string& function) const { return endpoint_ + "/functions/" + function; }

void FunctionClient::Invoke(const std::string& function, std::string payload, Done done) {
  Invoke(function, std::move(payload), Shape{}, std::move(done));
}

void FunctionClient::Invoke(const std::string& function, std::string payload, const Shape& shape, Done done) {
  if (!transport_) {
    failed_.emplace_back(std::move(done), kNoTransport);
    return;
  }
  tr::HttpRequest request;
  request.url = UrlOf(function);
  request.body = std::move(payload);
  request.connectTimeoutMs = connectTimeoutMs;
  // A Shape value of 0 or less falls back to the client's: 0 gives deadlineMs, 20000 gives 20000.
  request.totalTimeoutMs = shape.deadlineMs > 0 ? shape.deadlineMs : deadlineMs;
  request.maxReplyBytes = shape.maxReplyBytes > 0 ? shape.maxReplyBytes : maxReplyBytes;
  request.compress = shape.compress;
  // The callback holds no pointer to the client, only a weak one to alive_, since the shared
  // transport may outlive the client.
  transport_->Post(request, [alive = std::weak_ptr<Alive>(alive_), done = std::move(done)](const tr::HttpResult& r) {
    if (alive.expired() || !done) return;
    FunctionResult out;
    if (r.body)
      out.payload = *r.body;
    else
      out.error = r.error.empty() ? "no reply" : r.error;
    done(out);
  });
}

void FunctionClient::Poll() {
  // Failures found by Invoke are delivered here, never inside the call; a call that a callback
  // makes now waits for the next frame.
  std::vector<std::pair<Done, std::string>> failed;
  failed.swap(failed_);
  for (auto& [done, error] : failed)
    if (done) done(FunctionResult{std::nullopt, error});
  if (transport_) transport_->Poll();
}

std::size_t FunctionClient::InFlight() const { return failed_.size() + (transport_ ? transport_->InFlight() : 0); }
