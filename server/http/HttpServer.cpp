#include "server/http/HttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "server/Gzip.h"
#include "server/RunProtocol.h"

namespace lb {

namespace {

constexpr std::string_view kFunctionsPrefix = "/functions/";
constexpr std::size_t kMaxLoggedPath = 80;

double BurstOf(double perMinute) { return std::max(1.0, perMinute / 6.0); }

// Functions whose answer comes later, from the store or the verifier, with the connection asleep.
bool Deferred(Function fn) { return fn == Function::kPushScore || fn == Function::kPushRun; }
bool IsPush(Function fn) { return fn == Function::kPushScore || fn == Function::kPushRun; }

std::string TooLarge(Function fn) { return "body over " + std::to_string(MaxWireBytes(fn)) + " bytes"; }

std::string SafeForLog(std::string_view path) {
  std::string out;
  for (char c : path.substr(0, kMaxLoggedPath)) out += (c > 0x20 && c < 0x7F) ? c : '?';
  if (path.size() > kMaxLoggedPath) out += "...";
  return out;
}

std::string AddressOf(MHD_Connection* c) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (!info || !info->client_addr) return "?";
  char buf[INET6_ADDRSTRLEN] = "?";
  const sockaddr* sa = info->client_addr;
  if (sa->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, buf, sizeof buf);
  } else if (sa->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, buf, sizeof buf);
  }
  return buf;
}

const char* Header(MHD_Connection* c, const char* name) { return MHD_lookup_connection_value(c, MHD_HEADER_KIND, name); }

MHD_Result Queue(MHD_Connection* c, unsigned status, const std::string& body, const char* type,
                 std::initializer_list<std::pair<const char*, std::string>> headers = {}) {
  MHD_Response* r = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  if (!r) return MHD_NO;
  MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, type);
  MHD_add_response_header(r, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
  for (const auto& [k, v] : headers) MHD_add_response_header(r, k, v.c_str());
  const MHD_Result ok = MHD_queue_response(c, status, r);
  MHD_destroy_response(r);
  return ok;
}

MHD_Result AccessCallback(void* cls, MHD_Connection* c, const char* url, const char* method, const char*, const char* upload,
                          size_t* uploadSize, void** slot) {
  return static_cast<MHD_Result>(static_cast<HttpServer*>(cls)->OnRequest(c, url, method, upload, uploadSize, slot));
}

void CompletedCallback(void* cls, MHD_Connection*, void** slot, MHD_RequestTerminationCode) {
  static_cast<HttpServer*>(cls)->OnCompleted(slot);
}

}  // namespace

struct HttpServer::Context {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::string method, path;
  unsigned status = 0;
  bool function = false;
  bool overflow = false;
  bool gzipBody = false;   // Content-Encoding: gzip (proofs)
  bool gzipReply = false;  // the client takes gzip (stored runs)
  Function fn = Function::kGetScores;
  std::string body;
  // Filled by the push's answer on a store thread, read after the connection resumes.
  std::mutex mutex;
  bool waiting = false, ready = false;
  Reply reply;
  Outcome outcome = Outcome::kAnswered;
};

HttpServer::HttpServer(Leaderboard& board, Store& store, HttpOptions options)
    : board_(board),
      store_(store),
      options_(std::move(options)),
      addressReads_(options_.limits.addressReads, BurstOf(options_.limits.addressReads)),
      addressPushes_(options_.limits.addressPushes, BurstOf(options_.limits.addressPushes)),
      devicePushes_(options_.limits.devicePushes, BurstOf(options_.limits.devicePushes)),
      deviceReads_(options_.limits.deviceReads, BurstOf(options_.limits.deviceReads)),
      deviceProofs_(options_.limits.deviceProofs, BurstOf(options_.limits.deviceProofs)) {
  if (!options_.webRoot.empty()) files_ = std::make_unique<StaticFiles>(options_.webRoot);
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Start() {
  sockaddr_storage addr{};
  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME;
  std::string host = options_.host == "localhost" ? "127.0.0.1" : options_.host;
  if (!host.empty() && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  auto* v4 = reinterpret_cast<sockaddr_in*>(&addr);
  auto* v6 = reinterpret_cast<sockaddr_in6*>(&addr);
  if (inet_pton(AF_INET, host.c_str(), &v4->sin_addr) == 1) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(static_cast<uint16_t>(options_.port));
  } else if (inet_pton(AF_INET6, host.c_str(), &v6->sin6_addr) == 1) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<uint16_t>(options_.port));
    flags |= MHD_USE_IPv6;
  } else {
    throw std::runtime_error("--listen: " + options_.host + " is not an IP address (use e.g. 127.0.0.1:8080 or [::1]:8080)");
  }
  const unsigned threads = options_.threads ? options_.threads : std::max(2u, std::thread::hardware_concurrency());
  daemon_ = MHD_start_daemon(flags, 0, nullptr, nullptr, &AccessCallback, this,                   //
                             MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&addr),            //
                             MHD_OPTION_THREAD_POOL_SIZE, threads,                                //
                             MHD_OPTION_CONNECTION_LIMIT, options_.maxConnections,                //
                             MHD_OPTION_CONNECTION_TIMEOUT, options_.timeoutSeconds,              //
                             MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(32 * 1024),  //
                             MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u,                               //
                             MHD_OPTION_NOTIFY_COMPLETED, &CompletedCallback, this,               //
                             MHD_OPTION_END);
  if (!daemon_)
    throw std::runtime_error("cannot listen on " + options_.host + ":" + std::to_string(options_.port) +
                             " (is the port taken? pick another with --listen HOST:PORT)");
  healthy_ = store_.Healthy();
  healthCheckedMs_ = board_.Now();
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  port_ = info ? info->port : options_.port;
}

void HttpServer::Stop() {
  if (!daemon_) return;
  MHD_quiesce_daemon(daemon_);
  // From here a push on a kept-alive connection is refused rather than parked: the daemon must not
  // stop while a connection sleeps, and a parked push would wake a freed connection.
  stopping_ = true;
  board_.StopProofs();
  store_.Flush();
  // Every parked push is answered by its commit (a store that retries may take a while); wait for all.
  for (int i = 0; i < 6000 && suspended_.load() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
}

bool HttpServer::Healthy() {
  constexpr std::int64_t kHealthCheckMs = 1000;
  const std::int64_t now = board_.Now();
  std::int64_t checked = healthCheckedMs_.load();
  if (now - checked >= kHealthCheckMs && healthCheckedMs_.compare_exchange_strong(checked, now)) healthy_ = store_.Healthy();
  return healthy_.load();
}

void HttpServer::Log(const std::string& line) {
  if (options_.log) {
    options_.log(line);
    return;
  }
  static std::mutex logMutex;
  std::lock_guard lock(logMutex);
  std::fprintf(stderr, "%s\n", line.c_str());
}

int HttpServer::Refuse(MHD_Connection* c, Context& ctx, unsigned status, const std::string& message) {
  ctx.status = status;
  const std::string body = Reply::Refuse(message).Body();
  if (status == MHD_HTTP_METHOD_NOT_ALLOWED)
    return Queue(c, status, body, "application/json", {{MHD_HTTP_HEADER_ALLOW, ctx.function ? "POST" : "GET, HEAD"}});
  if (status == MHD_HTTP_TOO_MANY_REQUESTS)
    return Queue(c, status, body, "application/json", {{MHD_HTTP_HEADER_RETRY_AFTER, "10"}});
  return Queue(c, status, body, "application/json");
}

int HttpServer::SendReply(MHD_Connection* c, Context& ctx, const Reply& reply, Outcome outcome) {
  ctx.status = outcome == Outcome::kUnavailable ? MHD_HTTP_SERVICE_UNAVAILABLE : MHD_HTTP_OK;
  if (ctx.status == MHD_HTTP_SERVICE_UNAVAILABLE)
    return Queue(c, ctx.status, reply.Body(), "application/json", {{MHD_HTTP_HEADER_RETRY_AFTER, "5"}});
  // A stored run's recording is the one large reply; it goes compressed to a client that takes it.
  if (ctx.gzipReply && ctx.fn == Function::kGetRun && reply.succeed)
    return Queue(c, ctx.status, Gzip(reply.Body()), "application/json",
                 {{MHD_HTTP_HEADER_CONTENT_ENCODING, "gzip"}, {MHD_HTTP_HEADER_VARY, "Accept-Encoding"}});
  return Queue(c, ctx.status, reply.Body(), "application/json");
}

int HttpServer::OnRequest(MHD_Connection* c, const char* url, const char* method, const char* upload, std::size_t* uploadSize,
                          void** slot) {
  if (!*slot) {
    auto* ctx = new Context;
    ctx->method = method;
    ctx->path = url;
    *slot = ctx;
    return FirstCall(c, *ctx);
  }
  Context& ctx = *static_cast<Context*>(*slot);
  if (ctx.status != 0) {
    *uploadSize = 0;  // already answered; the rest of the body is dropped
    return MHD_YES;
  }
  if (*uploadSize > 0) {
    if (ctx.body.size() + *uploadSize > MaxWireBytes(ctx.fn)) {
      ctx.overflow = true;
    } else {
      ctx.body.append(upload, *uploadSize);
    }
    *uploadSize = 0;
    return MHD_YES;
  }
  return ctx.function ? BodyDone(c, ctx) : AnswerPlain(c, ctx);
}

int HttpServer::FirstCall(MHD_Connection* c, Context& ctx) {
  const std::string& path = ctx.path;
  if (path.compare(0, kFunctionsPrefix.size(), kFunctionsPrefix) == 0) {
    ctx.function = true;
    std::optional<Function> fn = FunctionByName(std::string_view(path).substr(kFunctionsPrefix.size()));
    if (!fn) return Refuse(c, ctx, MHD_HTTP_NOT_FOUND, "unknown function");
    ctx.fn = *fn;
    if (ctx.method != MHD_HTTP_METHOD_POST) return Refuse(c, ctx, MHD_HTTP_METHOD_NOT_ALLOWED, "use POST");
    if (Header(c, MHD_HTTP_HEADER_TRANSFER_ENCODING))
      return Refuse(c, ctx, MHD_HTTP_LENGTH_REQUIRED, "chunked bodies are refused: send a Content-Length");
    const char* length = Header(c, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (!length) return Refuse(c, ctx, MHD_HTTP_LENGTH_REQUIRED, "a Content-Length is required");
    std::string_view digits(length);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
      return Refuse(c, ctx, MHD_HTTP_BAD_REQUEST, "bad Content-Length");
    const unsigned long n = std::stoul(std::string(digits));
    if (n > MaxWireBytes(ctx.fn)) return Refuse(c, ctx, MHD_HTTP_CONTENT_TOO_LARGE, TooLarge(ctx.fn));
    if (n == 0) return Refuse(c, ctx, MHD_HTTP_BAD_REQUEST, "empty body");
    if (const char* encoding = Header(c, MHD_HTTP_HEADER_CONTENT_ENCODING)) {
      if (ctx.fn != Function::kPushRun || std::string_view(encoding) != "gzip")
        return Refuse(c, ctx, MHD_HTTP_UNSUPPORTED_MEDIA_TYPE, "only proofs may be sent compressed, and only as gzip");
      ctx.gzipBody = true;
    }
    const char* acceptEncoding = Header(c, MHD_HTTP_HEADER_ACCEPT_ENCODING);
    ctx.gzipReply = acceptEncoding && AcceptsGzip(acceptEncoding);
    RateLimiter& byAddress = IsPush(ctx.fn) ? addressPushes_ : addressReads_;
    if (byAddress.Enabled() && !byAddress.Take(AddressOf(c), board_.Now()))
      return Refuse(c, ctx, MHD_HTTP_TOO_MANY_REQUESTS, "too many requests");
    return MHD_YES;
  }
  // Anything else carries no body worth reading. Answered on the next call, once the request is
  // complete, so that the connection stays open for the next one.
  const char* length = Header(c, MHD_HTTP_HEADER_CONTENT_LENGTH);
  if (Header(c, MHD_HTTP_HEADER_TRANSFER_ENCODING) || (length && std::string_view(length) != "0")) return AnswerPlain(c, ctx);
  return MHD_YES;
}

int HttpServer::AnswerPlain(MHD_Connection* c, Context& ctx) {
  const bool get = ctx.method == MHD_HTTP_METHOD_GET || ctx.method == MHD_HTTP_METHOD_HEAD;
  if (ctx.path == "/health") {
    if (!get) return Refuse(c, ctx, MHD_HTTP_METHOD_NOT_ALLOWED, "use GET");
    Reply r;
    r.succeed = Healthy();
    r.message = r.succeed ? "ok" : "store unavailable";
    return SendReply(c, ctx, r, r.succeed ? Outcome::kAnswered : Outcome::kUnavailable);
  }
  if (!get) return Refuse(c, ctx, files_ ? MHD_HTTP_METHOD_NOT_ALLOWED : MHD_HTTP_NOT_FOUND, files_ ? "use GET" : "not found");
  if (!files_) return Refuse(c, ctx, MHD_HTTP_NOT_FOUND, "not found");
  return ServeFile(c, ctx);
}

int HttpServer::BodyDone(MHD_Connection* c, Context& ctx) {
  {
    std::lock_guard lock(ctx.mutex);
    if (ctx.ready) {
      --suspended_;
      return SendReply(c, ctx, ctx.reply, ctx.outcome);
    }
    if (ctx.waiting) return MHD_YES;
  }
  if (ctx.overflow) return Refuse(c, ctx, MHD_HTTP_CONTENT_TOO_LARGE, TooLarge(ctx.fn));
  if (ctx.gzipBody) {
    std::optional<std::string> plain = Gunzip(ctx.body, kMaxProofBytes);
    if (!plain) return Refuse(c, ctx, MHD_HTTP_BAD_REQUEST, "the compressed body is damaged or inflates past 16 MB");
    ctx.body = std::move(*plain);
  }
  Request request = ParseRequest(ctx.fn, ctx.body);
  ctx.body = {};
  if (!request.refusal && !request.deviceId.empty()) {
    RateLimiter& byDevice = ctx.fn == Function::kPushScore ? devicePushes_
                            : ctx.fn == Function::kPushRun ? deviceProofs_
                                                           : deviceReads_;
    if (byDevice.Enabled() && !byDevice.Take(request.deviceId, board_.Now()))
      return Refuse(c, ctx, MHD_HTTP_TOO_MANY_REQUESTS, "too many requests");
  }
  if (!Deferred(ctx.fn) || request.refusal) {
    int result = MHD_NO;
    board_.Handle(request, [&](const Reply& r, Outcome o) { result = SendReply(c, ctx, r, o); });
    return result;
  }
  if (stopping_) return Refuse(c, ctx, MHD_HTTP_SERVICE_UNAVAILABLE, "server is stopping");
  // The commit answers later on the store's thread; the connection sleeps until then.
  {
    std::lock_guard lock(ctx.mutex);
    ctx.waiting = true;
  }
  ++suspended_;
  MHD_suspend_connection(c);
  board_.Handle(request, [c, &ctx](const Reply& r, Outcome o) {
    {
      std::lock_guard lock(ctx.mutex);
      ctx.reply = r;
      ctx.outcome = o;
      ctx.ready = true;
    }
    MHD_resume_connection(c);
  });
  return MHD_YES;
}

int HttpServer::ServeFile(MHD_Connection* c, Context& ctx) {
  const char* acceptEncoding = Header(c, MHD_HTTP_HEADER_ACCEPT_ENCODING);
  const char* ifNoneMatch = Header(c, MHD_HTTP_HEADER_IF_NONE_MATCH);
  StaticFile f = files_->Open(ctx.path, acceptEncoding && AcceptsGzip(acceptEncoding), ifNoneMatch ? ifNoneMatch : "");
  if (f.status == 404) return Refuse(c, ctx, MHD_HTTP_NOT_FOUND, "not found");
  // A file that is there but cannot be opened (permissions, no descriptors left) is our fault, said so.
  if (f.status == 0) return Refuse(c, ctx, MHD_HTTP_INTERNAL_SERVER_ERROR, "file cannot be read");
  MHD_Response* r = f.status == 200 ? MHD_create_response_from_fd(f.size, f.fd)
                                    : MHD_create_response_from_buffer(0, nullptr, MHD_RESPMEM_PERSISTENT);
  if (!r) {
    if (f.fd >= 0) close(f.fd);
    return MHD_NO;
  }
  if (f.status == 200) MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, f.contentType.c_str());
  MHD_add_response_header(r, MHD_HTTP_HEADER_CACHE_CONTROL, f.cacheControl.c_str());
  MHD_add_response_header(r, MHD_HTTP_HEADER_ETAG, f.etag.c_str());
  MHD_add_response_header(r, "X-Content-Type-Options", "nosniff");
  if (f.gzip) MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_ENCODING, "gzip");
  if (f.varyEncoding) MHD_add_response_header(r, MHD_HTTP_HEADER_VARY, "Accept-Encoding");
  ctx.status = static_cast<unsigned>(f.status);
  const MHD_Result ok = MHD_queue_response(c, ctx.status, r);
  MHD_destroy_response(r);
  return ok;
}

void HttpServer::OnCompleted(void** slot) {
  auto* ctx = static_cast<Context*>(*slot);
  if (!ctx) return;
  *slot = nullptr;
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ctx->start).count();
  char line[256];
  const std::string status = ctx->status ? std::to_string(ctx->status) : "-";
  std::snprintf(line, sizeof line, "%s %s %s %.2fms", SafeForLog(ctx->method).c_str(), SafeForLog(ctx->path).c_str(),
                status.c_str(), ms);
  Log(line);
  delete ctx;
}

}  // namespace lb
