/*
 * Sends HTTP POSTs through libcurl without blocking the caller and hands each result to its
 * callback. Post sets up a Call and attaches it to the shared multi handle, but the transfer only
 * advances while Poll is being called. Poll drives libcurl, lets Finish turn ended transfers into
 * results queued in ready_, destroys those Calls and runs the callbacks last. A call that cannot
 * be started goes straight into the same queue, so its callback also waits for Poll.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>

namespace tr {

namespace {
using Clock = std::chrono::steady_clock;

// Past its own deadline libcurl ends a call at the next perform; this is only the backstop for a
// call it somehow keeps alive.
constexpr auto kBackstopGrace = std::chrono::milliseconds(250);

// libcurl's global setup has to come before its other calls; the once_flag lets several clients be
// constructed while it runs a single time.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

// libcurl keeps raw pointers to this object (write target, error buffer, private data), so it must
// stay at one address while attached. Holding it by unique_ptr lets calls_ grow without moving it.
struct CurlHttpClient::Call {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  Done done;
  std::string url;
  std::string body;
  std::size_t maxBytes = 0;
  bool overflow = false;
  int totalMs = 0;
  int connectMs = 0;
  Clock::time_point deadline;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Call() {
    // The easy handle goes first because it still refers to the header list.
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

namespace {
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto& call = *static_cast<CurlHttpClient::Call*>(user);
  const size_t n = size * count;
  // A chunk that would pass the limit is refused whole: with maxBytes 100 and 90 held, 10 more
  // bytes fit, 11 do not.
  if (call.body.size() + n > call.maxBytes) {
    call.overflow = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  call.body.append(data, n);
  return n;
}
}  // namespace

CurlHttpClient::CurlHttpClient() {
  GlobalInit();
  multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  // Handles must leave the multi handle before their Calls clean them up, and the multi handle
  // goes last.
  for (auto& call : calls_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), call->easy);
  calls_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlHttpClient::Post(const HttpRequest& request, Done done) {
  auto call = std::make_unique<Call>();
  call->done = std::move(done);
  call->url = request.url;
  call->maxBytes = request.maxReplyBytes;
  // libcurl reads a timeout of 0 as its default rather than as "at once", so zero and negative
  // values become 1 ms.
  call->totalMs = std::max(1, request.totalTimeoutMs);
  call->connectMs = std::max(1, request.connectTimeoutMs);
  call->deadline = Clock::now() + std::chrono::milliseconds(call->totalMs);
  call->easy = curl_easy_init();
  if (!multi_ || !call->easy) {
    ready_.emplace_back(std::move(call->done),
                        HttpResult{std::nullopt, 0, "POST " + request.url + ": libcurl could not start a call"});
    return;
  }
  CURL* e = call->easy;
  call->headers = curl_slist_append(call->headers, ("Content-Type: " + request.contentType).c_str());
  call->headers = curl_slist_append(call->headers, "Expect:");  // no 100-continue round trip
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // A name lookup still running at the deadline is abandoned, not waited for on the main thread.
  curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
  curl_easy_setopt(e, CURLOPT_POST, 1L);
  curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  // The size is set beforehand so that libcurl copies exactly that many bytes, embedded zeros
  // included. The copy means `request` need not outlive Post.
  curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, call->headers);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(call->connectMs));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(call->totalMs));
  // This stops a reply whose announced length is too large; Collect catches one that announces
  // none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, call.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, call->errorText);
  curl_easy_setopt(e, CURLOPT_PRIVATE, call.get());
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
    ready_.emplace_back(std::move(call->done),
                        HttpResult{std::nullopt, 0, "POST " + request.url + ": libcurl could not start a call"});
    return;
  }
  // Only attached calls get here, which the destructor and Poll rely on.
  calls_.push_back(std::move(call));
}

void CurlHttpClient::Finish(Call& call, int curlCode) {
  HttpResult r;
  long status = 0;
  curl_easy_getinfo(call.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  const auto code = static_cast<CURLcode>(curlCode);
  const std::string where = "POST " + call.url + ": ";
  // Tested first, since Collect's refusal would otherwise be reported as a plain write error.
  if (call.overflow || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = where + "the reply is over " + std::to_string(call.maxBytes) + " bytes";
  } else if (code == CURLE_OPERATION_TIMEDOUT || curlCode < 0) {
    // Stays 0 until a connection is made. With connectMs 5000 and totalMs 3000 the message names
    // 3000 ms, the limit that ran out first.
    curl_off_t connectedUs = 0;
    curl_easy_getinfo(call.easy, CURLINFO_CONNECT_TIME_T, &connectedUs);
    // Which deadline ran out: the connection's (nothing there took it) or the whole call's.
    r.error = where +
              (connectedUs == 0 ? "no connection within " + std::to_string(std::min(call.connectMs, call.totalMs)) + " ms"
                                : "no complete answer within " + std::to_string(call.totalMs) + " ms") +
              "; is the leaderboard server running and reachable?";
  } else if (code != CURLE_OK) {
    r.error = where + (call.errorText[0] ? call.errorText : curl_easy_strerror(code));
    if (code == CURLE_COULDNT_CONNECT) r.error += "; is the leaderboard server running at that address?";
  } else if (status < 200 || status > 299) {
    r.error = where + "the server answered with status " + std::to_string(status);
  } else {
    r.body = std::move(call.body);
  }
  ready_.emplace_back(std::move(call.done), std::move(r));
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), call.easy);
}

void CurlHttpClient::Poll() {
  if (polling_) return;
  polling_ = true;
  if (!calls_.empty()) {
    auto* m = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(m, &running);
    std::vector<Call*> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Call* call = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &call);
      if (!call) continue;
      // Copied before Finish, because removing the handle invalidates `msg`.
      const int code = static_cast<int>(msg->data.result);
      Finish(*call, code);
      finished.push_back(call);
    }
    const auto now = Clock::now();
    for (auto& call : calls_)
      if (call->done && now > call->deadline + kBackstopGrace) {
        // A negative code lies outside libcurl's own and makes Finish report a timeout; for
        // totalMs 3000 this happens after 3250 ms.
        Finish(*call, -1);
        finished.push_back(call.get());
      }
    // Erased only now, as both loops above still use the Calls.
    std::erase_if(calls_, [&](const std::unique_ptr<Call>& c) {
      return std::find(finished.begin(), finished.end(), c.get()) != finished.end();
    });
  }
  // Completions last: a callback may start the next call.
  std::vector<std::pair<Done, HttpResult>> ready;
  // Callbacks run from a local list, so a Post that queues a failure cannot disturb the loop; that
  // result waits for the next Poll.
  ready.swap(ready_);
  polling_ = false;
  for (auto& [done, result] : ready)
    if (done) done(result);
}

std::size_t CurlHttpClient::InFlight() const { return calls_.size() + ready_.size(); }

}  // namespace tr
