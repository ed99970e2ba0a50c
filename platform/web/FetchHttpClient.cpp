/*
 * Sends HTTP POSTs through the browser's fetch and hands the replies back on the caller's own
 * frame. Post records a call under an id and starts the JavaScript side, which settles later
 * through tr_web_fetch_done; that looks the client up by number and has Finished store the result.
 * Nothing reaches the caller until Poll runs, so it must be called regularly.
 */
#include "platform/web/FetchHttpClient.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {
std::map<int, tr::web::FetchHttpClient*>& Clients() {
  static std::map<int, tr::web::FetchHttpClient*> clients;
  return clients;
}
// Numbers are not reused, so a late answer for a destroyed client cannot land on a newer one.
int g_nextClient = 1;
}  // namespace

// The page's fetch settles: `body` (malloc'd, `size` bytes, or null) and `error` (malloc'd text, or
// null) are ours to free.
extern "C" EMSCRIPTEN_KEEPALIVE void tr_web_fetch_done(int client, int id, int status, char* body, int size, int ok,
                                                       char* error) {
  // Copied by length, so zero bytes in the reply survive; the error is ordinary terminated text.
  std::string b = body ? std::string(body, static_cast<std::size_t>(size)) : std::string();
  std::string e = error ? std::string(error) : std::string();
  std::free(body);
  std::free(error);
  // The client may have gone while the fetch was in flight; its answer is then dropped, the
  // buffers already freed.
  auto it = Clients().find(client);
  if (it != Clients().end()) it->second->Finished(id, status, std::move(b), ok != 0, std::move(e));
}

// clang-format off
EM_JS(void, tr_js_fetch, (int client, int id, const char* url, const char* body, int bodyLen, const char* type,
                          int timeoutMs, int maxBytes, int compress), {
  var u = UTF8ToString(url), t = UTF8ToString(type);
  var payload = HEAPU8.slice(body, body + bodyLen);
  var headers = {'Content-Type': t};
  var done = function(status, bytes, ok, error) {
    var bp = 0, n = 0, ep = 0;
    // An empty reply still allocates one byte, so it arrives as a non-null body of size 0.
    if (bytes) { n = bytes.length; bp = _malloc(n || 1); HEAPU8.set(bytes, bp); }
    if (error) { var len = lengthBytesUTF8(error) + 1; ep = _malloc(len); stringToUTF8(error, ep, len); }
    _tr_web_fetch_done(client, id, status, bp, n, ok ? 1 : 0, ep);
  };
  var abort = typeof AbortController != 'undefined' ? new AbortController() : null;
  var timedOut = false;
  var timer = setTimeout(function() { timedOut = true; if (abort) abort.abort(); }, timeoutMs);
  var finish = function(status, bytes, ok, error) {
    // A null timer marks the call as settled: the first outcome wins, and a reply arriving after
    // the timeout is ignored.
    if (timer === null) return;
    clearTimeout(timer);
    timer = null;
    done(status, bytes, ok, error);
  };
  if (!abort) setTimeout(function() { finish(0, null, false, 'no answer within ' + timeoutMs + ' ms'); }, timeoutMs);
  // A proof's recording goes gzip-compressed where the browser can (CompressionStream), else as it is.
  var packed = compress && typeof CompressionStream != 'undefined'
      ? new Response(new Blob([payload]).stream().pipeThrough(new CompressionStream('gzip'))).arrayBuffer()
            .then(function(b) { headers['Content-Encoding'] = 'gzip'; return new Uint8Array(b); })
      : Promise.resolve(payload);
  packed.then(function(sent) {
    return fetch(u, {method: 'POST', body: sent, headers: headers, signal: abort ? abort.signal : undefined,
                     cache: 'no-store', credentials: 'same-origin'});
  })
    .then(function(res) {
      // A missing length counts as 0 and passes here, so the bytes are counted again once read.
      var declared = Number(res.headers.get('Content-Length') || 0);
      if (declared > maxBytes) {
        if (abort) abort.abort();
        finish(res.status, null, false, 'reply of ' + declared + ' bytes is over the ' + maxBytes + '-byte limit');
        return;
      }
      // The timer keeps running while the body is read, so the timeout covers the whole exchange.
      // A 404 reports its status with an error and no body.
      return res.arrayBuffer().then(function(buf) {
        var bytes = new Uint8Array(buf);
        if (bytes.length > maxBytes)
          finish(res.status, null, false, 'reply of ' + bytes.length + ' bytes is over the ' + maxBytes + '-byte limit');
        else if (res.status < 200 || res.status > 299)
          finish(res.status, null, false, 'HTTP status ' + res.status);
        else
          finish(res.status, bytes, true, null);
      });
    })
    .catch(function(e) {
      // Our own abort also rejects the promise; timedOut tells it from a network failure. Both
      // give status 0.
      finish(0, null, false, timedOut ? 'no answer within ' + timeoutMs + ' ms' : 'could not reach ' + u + ' (' + e.message + ')');
    });
});
// clang-format on

namespace tr::web {

FetchHttpClient::FetchHttpClient() : self_(g_nextClient++) { Clients()[self_] = this; }

FetchHttpClient::~FetchHttpClient() { Clients().erase(self_); }

void FetchHttpClient::Post(const HttpRequest& request, Done done) {
  const int id = nextId_++;
  Call& c = calls_[id];
  c.done = std::move(done);
  c.maxReplyBytes = request.maxReplyBytes;
  const int timeout = request.totalTimeoutMs > 0 ? request.totalTimeoutMs : 1;
  // The script copies the body before it returns, so the request need not outlive this call. The
  // limit is capped to fit an int.
  tr_js_fetch(self_, id, request.url.c_str(), request.body.data(), static_cast<int>(request.body.size()),
              request.contentType.c_str(), timeout, static_cast<int>(std::min<std::size_t>(request.maxReplyBytes, 0x7fffffff)),
              request.compress ? 1 : 0);
}

void FetchHttpClient::Finished(int id, int status, std::string body, bool ok, std::string error) {
  auto it = calls_.find(id);
  if (it == calls_.end() || it->second.finished) return;
  Call& c = it->second;
  c.finished = true;
  c.result.status = status;
  if (ok)
    c.result.body = std::move(body);
  else
    c.result.error = std::move(error);
}

// Counts answers Poll has yet to deliver, and is true when no calls are held.
bool FetchHttpClient::AllAnswered() const {
  return std::all_of(calls_.begin(), calls_.end(), [](const auto& c) { return c.second.finished; });
}

void FetchHttpClient::Poll() {
  // Completions run here, on the frame, never inside the fetch's promise.
  for (auto it = calls_.begin(); it != calls_.end();) {
    if (!it->second.finished) {
      ++it;
      continue;
    }
    // Taken out of calls_ before its callback runs, so the callback finds this call already gone.
    Call c = std::move(it->second);
    it = calls_.erase(it);
    if (c.done) c.done(c.result);
  }
}

}  // namespace tr::web
