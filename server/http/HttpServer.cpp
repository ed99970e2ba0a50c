#include "server/http/HttpServer.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "server/Gzip.h"
#include "server/RunProtocol.h"

namespace lb {

namespace {

constexpr std::string_view kFunctionsPrefix = "/functions/";
constexpr std::size_t kMaxLoggedPath = 80;
// Reads that wait on the database: a few threads, and a queue short enough to answer "busy" fast.
constexpr unsigned kReadThreads = 4;
constexpr std::size_t kReadQueue = 256;
// A stop waits this long for requests that clients are still sending or being answered.
constexpr auto kDrain = std::chrono::milliseconds(1000);
// And always for pushes parked on a commit, which their store answers within its deadline.
constexpr auto kParkedWait = std::chrono::seconds(30);

// Ten seconds' worth of tokens, but at least one, since a bucket that cannot hold a whole token
// would refuse everything: 60 a minute gives 10, 3 a minute gives 0.5 and is raised to 1.
double BurstOf(double perMinute) { return std::max(1.0, perMinute / 6.0); }

bool IsPush(Function fn) { return fn == Function::kPushScore || fn == Function::kPushRun; }

std::string TooLarge(Function fn) { return "body over " + std::to_string(MaxWireBytes(fn)) + " bytes"; }

// Replaces spaces, control characters and bytes above ASCII with '?', so a path cannot split a log
// line or add a field to it. At most 80 characters are kept, then "..." marks the cut.
std::string SafeForLog(std::string_view path) {
  std::string out;
  for (char c : path.substr(0, kMaxLoggedPath)) out += (c > 0x20 && c < 0x7F) ? c : '?';
  if (path.size() > kMaxLoggedPath) out += "...";
  return out;
}

const char* Header(MHD_Connection* c, const char* name) { return MHD_lookup_connection_value(c, MHD_HEADER_KIND, name); }

bool SameName(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// How the request's fields frame it. RFC 9112 makes both of these a 400 and a closed connection:
// no whitespace between a field name and its colon, and no two differing Content-Lengths.
struct Framing {
  bool badName = false;
  bool conflictingLengths = false;
  const char* length = nullptr;
};

MHD_Result ReadField(void* cls, MHD_ValueKind, const char* key, const char* value) {
  auto& f = *static_cast<Framing*>(cls);
  if (!key || !*key || std::strpbrk(key, " \t")) f.badName = true;
  if (key && SameName(key, MHD_HTTP_HEADER_CONTENT_LENGTH)) {
    if (f.length && std::strcmp(f.length, value ? value : "") != 0) f.conflictingLengths = true;
    f.length = value ? value : "";
  }
  return MHD_YES;
}

ConnectionGuard::Conn* GuardOf(MHD_Connection* c) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  return info ? static_cast<ConnectionGuard::Conn*>(info->socket_context) : nullptr;
}

MHD_Result AccessCallback(void* cls, MHD_Connection* c, const char* url, const char* method, const char*, const char* upload,
                          size_t* uploadSize, void** slot) {
  return static_cast<MHD_Result>(static_cast<HttpServer*>(cls)->OnRequest(c, url, method, upload, uploadSize, slot));
}

void CompletedCallback(void* cls, MHD_Connection* c, void** slot, MHD_RequestTerminationCode) {
  static_cast<HttpServer*>(cls)->OnCompleted(c, slot);
}

void* RequestLineCallback(void* cls, const char* uri, MHD_Connection* c) {
  return static_cast<HttpServer*>(cls)->OnRequestLine(uri, c);
}

MHD_Result AcceptCallback(void* cls, const sockaddr* addr, socklen_t) {
  auto* server = static_cast<HttpServer*>(cls);
  return server->Accepting() && server->Guard().Admit(addr) ? MHD_YES : MHD_NO;
}

void ConnectionCallback(void* cls, MHD_Connection* c, void** socketContext, MHD_ConnectionNotificationCode code) {
  ConnectionGuard& guard = static_cast<HttpServer*>(cls)->Guard();
  if (code == MHD_CONNECTION_NOTIFY_STARTED) {
    const MHD_ConnectionInfo* fd = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
    const MHD_ConnectionInfo* peer = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    *socketContext = guard.Opened(fd ? fd->connect_fd : -1, peer ? peer->client_addr : nullptr);
  } else {
    guard.Closed(static_cast<ConnectionGuard::Conn*>(*socketContext));
    *socketContext = nullptr;
  }
}

}  // namespace

struct HttpServer::Context {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  bool begun = false;      // the first call of the access handler has been
  bool nulInPath = false;  // "%00" in the path as sent
  std::string method, path;
  unsigned status = 0;
  bool function = false;
  bool overflow = false;
  bool gzipBody = false;   // Content-Encoding: gzip (proofs)
  bool gzipReply = false;  // the client takes gzip (stored runs)
  Function fn = Function::kGetScores;
  std::string body;
  // Filled by the answer on another thread, read after the connection resumes.
  std::mutex mutex;
  bool waiting = false, ready = false, parked = false;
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
  guard_ = std::make_unique<ConnectionGuard>(
      GuardOptions{options_.maxConnections, options_.perAddressConnections, options_.requestSeconds, options_.trustedProxies});
  reads_ = std::make_unique<WorkPool>(kReadThreads, kReadQueue);
  const unsigned threads = options_.threads ? options_.threads : std::max(2u, std::thread::hardware_concurrency());
  daemon_ = MHD_start_daemon(flags, 0, &AcceptCallback, this, &AccessCallback, this,              //
                             MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&addr),            //
                             MHD_OPTION_THREAD_POOL_SIZE, threads,                                //
                             MHD_OPTION_CONNECTION_LIMIT, options_.maxConnections,                //
                             MHD_OPTION_CONNECTION_TIMEOUT, options_.timeoutSeconds,              //
                             MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(32 * 1024),  //
                             MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024u,                               //
                             MHD_OPTION_NOTIFY_COMPLETED, &CompletedCallback, this,               //
                             MHD_OPTION_NOTIFY_CONNECTION, &ConnectionCallback, this,             //
                             MHD_OPTION_URI_LOG_CALLBACK, &RequestLineCallback, this,             //
                             MHD_OPTION_END);
  if (!daemon_)
    throw std::runtime_error("cannot listen on " + options_.host + ":" + std::to_string(options_.port) +
                             " (is the port taken? pick another with --listen HOST:PORT)");
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  port_ = info ? info->port : options_.port;
}

void HttpServer::Stop() {
  if (!daemon_) return;
  // From here new connections are closed as they come, and every answer closes its connection, so
  // kept-alive clients get what they asked for and then a clean close, not a reset. (Not
  // MHD_quiesce_daemon: with epoll threads it races the threads' own removal of the listening
  // socket and aborts the process.)
  stopping_ = true;
  const auto now = std::chrono::steady_clock::now();
  while (guard_->Busy() > 0 && std::chrono::steady_clock::now() - now < kDrain)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The daemon must not stop while a connection sleeps: no more parking, and the parked ones are
  // answered by their commit or read (each has a deadline of its own).
  closing_ = true;
  // Replays still queued or running are refused now (the verifier's children are ended); a proof
  // already replayed goes on to its commit like any push.
  board_.StopProofs();
  while (parked_.load() > 0 && std::chrono::steady_clock::now() - now < kParkedWait)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
  reads_.reset();
  guard_.reset();
}

// Requests may finish on several daemon threads at once. The mutex keeps lines to stderr apart,
// but options_.log is called without it and has to cope with concurrent calls itself.
void HttpServer::Log(const std::string& line) {
  if (options_.log) {
    options_.log(line);
    return;
  }
  static std::mutex logMutex;
  std::lock_guard lock(logMutex);
  std::fprintf(stderr, "%s\n", line.c_str());
}

std::string HttpServer::ClientKey(MHD_Connection* c) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  std::optional<IpAddress> peer = IpAddress::Of(info ? info->client_addr : nullptr);
  if (!peer) return "?";
  return ClientOf(*peer, Header(c, "X-Forwarded-For"), options_.trustedProxies).LimitKey();
}

int HttpServer::Queue(MHD_Connection* c, Context& ctx, unsigned status, const std::string& body,
                      std::initializer_list<std::pair<const char*, std::string>> headers) {
  ctx.status = status;
  MHD_Response* r = MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY);
  if (!r) return MHD_NO;
  MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_TYPE, "application/json");
  MHD_add_response_header(r, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
  bool close = stopping_.load();
  for (const auto& [k, v] : headers) {
    if (SameName(k, MHD_HTTP_HEADER_CONNECTION))
      close = true;
    else
      MHD_add_response_header(r, k, v.c_str());
  }
  if (close) MHD_add_response_header(r, MHD_HTTP_HEADER_CONNECTION, "close");
  const MHD_Result ok = MHD_queue_response(c, status, r);
  MHD_destroy_response(r);
  return ok;
}

int HttpServer::Refuse(MHD_Connection* c, Context& ctx, unsigned status, const std::string& message, bool close) {
  const std::string body = Reply::Refuse(message).Body();
  if (close) return Queue(c, ctx, status, body, {{MHD_HTTP_HEADER_CONNECTION, "close"}});
  if (status == MHD_HTTP_METHOD_NOT_ALLOWED)
    return Queue(c, ctx, status, body, {{MHD_HTTP_HEADER_ALLOW, ctx.function ? "POST" : "GET, HEAD"}});
  if (status == MHD_HTTP_TOO_MANY_REQUESTS) return Queue(c, ctx, status, body, {{MHD_HTTP_HEADER_RETRY_AFTER, "10"}});
  if (status == MHD_HTTP_SERVICE_UNAVAILABLE) return Queue(c, ctx, status, body, {{MHD_HTTP_HEADER_RETRY_AFTER, "5"}});
  return Queue(c, ctx, status, body);
}

int HttpServer::SendReply(MHD_Connection* c, Context& ctx, const Reply& reply, Outcome outcome) {
  if (outcome == Outcome::kUnavailable)
    return Queue(c, ctx, MHD_HTTP_SERVICE_UNAVAILABLE, reply.Body(), {{MHD_HTTP_HEADER_RETRY_AFTER, "5"}});
  // A stored run's recording is the one large reply; it goes compressed to a client that takes it.
  if (ctx.gzipReply && ctx.fn == Function::kGetRun && reply.succeed)
    return Queue(c, ctx, MHD_HTTP_OK, Gzip(reply.Body()),
                 {{MHD_HTTP_HEADER_CONTENT_ENCODING, "gzip"}, {MHD_HTTP_HEADER_VARY, "Accept-Encoding"}});
  return Queue(c, ctx, MHD_HTTP_OK, reply.Body());
}

void* HttpServer::OnRequestLine(const char* uri, MHD_Connection* c) {
  guard_->Receiving(GuardOf(c));
  auto* ctx = new Context;
  // The path reaches the handler decoded, where a NUL would end it early: look before.
  for (const char* p = uri; p && (p = std::strchr(p, '%')); ++p) {
    if (p[1] == '0' && p[2] == '0') ctx->nulInPath = true;
  }
  return ctx;
}

int HttpServer::OnRequest(MHD_Connection* c, const char* url, const char* method, const char* upload, std::size_t* uploadSize,
                          void** slot) {
  if (!*slot) *slot = OnRequestLine("", c);
  Context& ctx = *static_cast<Context*>(*slot);
  if (!ctx.begun) {
    ctx.begun = true;
    ctx.method = method;
    ctx.path = url;
    return FirstCall(c, ctx);
  }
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
  guard_->Answering(GuardOf(c));
  return ctx.function ? BodyDone(c, ctx) : AnswerPlain(c, ctx);
}

int HttpServer::FirstCall(MHD_Connection* c, Context& ctx) {
  Framing framing;
  MHD_get_connection_values(c, MHD_HEADER_KIND, &ReadField, &framing);
  if (framing.badName) return Refuse(c, ctx, MHD_HTTP_BAD_REQUEST, "whitespace in a header name", true);
  if (framing.conflictingLengths) return Refuse(c, ctx, MHD_HTTP_BAD_REQUEST, "conflicting Content-Length", true);
  if (ctx.nulInPath) return Refuse(c, ctx, MHD_HTTP_BAD_REQUEST, "bad path", true);
  const std::string& path = ctx.path;
  if (path.compare(0, kFunctionsPrefix.size(), kFunctionsPrefix) == 0) {
    ctx.function = true;
    std::optional<Function> fn = FunctionByName(std::string_view(path).substr(kFunctionsPrefix.size()));
    if (!fn) return Refuse(c, ctx, MHD_HTTP_NOT_FOUND, "unknown function");
    ctx.fn = *fn;
    if (ctx.method != MHD_HTTP_METHOD_POST) return Refuse(c, ctx, MHD_HTTP_METHOD_NOT_ALLOWED, "use POST");
    if (Header(c, MHD_HTTP_HEADER_TRANSFER_ENCODING))
      return Refuse(c, ctx, MHD_HTTP_LENGTH_REQUIRED, "chunked bodies are refused: send a Content-Length");
    const char* length = framing.length;
    if (!length) return Refuse(c, ctx, MHD_HTTP_LENGTH_REQUIRED, "a Content-Length is required");
    std::string_view digits(length);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
      return Refuse(c, ctx, MHD_HTTP_BAD_REQUEST, "bad Content-Length", true);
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
    if (byAddress.Enabled() && !byAddress.Take(ClientKey(c), board_.Now()))
      return Refuse(c, ctx, MHD_HTTP_TOO_MANY_REQUESTS, "too many requests");
    return MHD_YES;
  }
  // Anything else carries no body worth reading. Answered on the next call, once the request is
  // complete, so that the connection stays open for the next one.
  const char* length = framing.length;
  if (Header(c, MHD_HTTP_HEADER_TRANSFER_ENCODING) || (length && std::string_view(length) != "0")) {
    guard_->Answering(GuardOf(c));  // a file may take long to send: no request deadline for that
    return AnswerPlain(c, ctx);
  }
  return MHD_YES;
}

int HttpServer::AnswerPlain(MHD_Connection* c, Context& ctx) {
  const bool get = ctx.method == MHD_HTTP_METHOD_GET || ctx.method == MHD_HTTP_METHOD_HEAD;
  if (ctx.path == "/health") {
    if (!get) return Refuse(c, ctx, MHD_HTTP_METHOD_NOT_ALLOWED, "use GET");
    // The store's own recent checks: this never waits for the database.
    const StoreHealth h = store_.Health();
    Reply r;
    r.succeed = h.ok;
    r.message = h.ok ? "ok" : h.reason.empty() ? "store unavailable" : h.reason;
    return SendReply(c, ctx, r, h.ok ? Outcome::kAnswered : Outcome::kUnavailable);
  }
  if (!get) return Refuse(c, ctx, files_ ? MHD_HTTP_METHOD_NOT_ALLOWED : MHD_HTTP_NOT_FOUND, files_ ? "use GET" : "not found");
  if (!files_) return Refuse(c, ctx, MHD_HTTP_NOT_FOUND, "not found");
  return ServeFile(c, ctx);
}

int HttpServer::Park(MHD_Connection* c, Context& ctx, const std::function<void(const Leaderboard::Done&)>& run) {
  // Counted before the check, so that Stop, which sets closing_ and then waits for the count,
  // never misses one.
  ++parked_;
  if (closing_) {
    --parked_;
    return Refuse(c, ctx, MHD_HTTP_SERVICE_UNAVAILABLE, "server is stopping");
  }
  {
    std::lock_guard lock(ctx.mutex);
    ctx.waiting = true;
  }
  Leaderboard::Done done = [this, c, &ctx](const Reply& r, Outcome o) {
    bool wake = false;
    {
      std::lock_guard lock(ctx.mutex);
      ctx.reply = r;
      ctx.outcome = o;
      ctx.ready = true;
      wake = ctx.parked;
    }
    if (wake) {
      MHD_resume_connection(c);
      --parked_;
    }
  };
  run(done);
  std::lock_guard lock(ctx.mutex);
  if (ctx.ready) {
    // Answered at once: no need to sleep.
    --parked_;
    return SendReply(c, ctx, ctx.reply, ctx.outcome);
  }
  // Suspended under the lock, so that the answer, which takes it too, resumes only a sleeper.
  ctx.parked = true;
  MHD_suspend_connection(c);
  return MHD_YES;
}

int HttpServer::BodyDone(MHD_Connection* c, Context& ctx) {
  {
    std::lock_guard lock(ctx.mutex);
    if (ctx.ready) return SendReply(c, ctx, ctx.reply, ctx.outcome);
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
  if (request.refusal) return SendReply(c, ctx, *request.refusal, Outcome::kAnswered);
  if (ctx.fn == Function::kGetScores) {
    if (std::optional<Reply> cached = board_.CachedScores()) return SendReply(c, ctx, *cached, Outcome::kAnswered);
  }
  if (ctx.fn == Function::kPushScore) {
    if (closing_) return Refuse(c, ctx, MHD_HTTP_SERVICE_UNAVAILABLE, "server is stopping");
    // The commit answers later on the store's thread.
    return Park(c, ctx, [&](const Leaderboard::Done& done) { board_.Handle(request, done); });
  }
  // Anything else may wait on the database (a proof takes its ticket there before its replay goes to
  // the verifier), so it runs on the pool; a full pool is a "busy" at once.
  return Park(c, ctx, [&](const Leaderboard::Done& done) {
    if (!reads_->Post([this, request = std::move(request), done] { board_.Handle(request, done); }))
      done(Reply::Refuse("the leaderboard is busy, try again later"), Outcome::kUnavailable);
  });
}

int HttpServer::ServeFile(MHD_Connection* c, Context& ctx) {
  const char* acceptEncoding = Header(c, MHD_HTTP_HEADER_ACCEPT_ENCODING);
  const char* ifNoneMatch = Header(c, MHD_HTTP_HEADER_IF_NONE_MATCH);
  StaticFile f = files_->Open(ctx.path, acceptEncoding && AcceptsGzip(acceptEncoding), ifNoneMatch ? ifNoneMatch : "",
                              acceptEncoding && AcceptsEncoding(acceptEncoding, "br"));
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
  if (f.gzip || f.brotli) MHD_add_response_header(r, MHD_HTTP_HEADER_CONTENT_ENCODING, f.brotli ? "br" : "gzip");
  if (f.varyEncoding) MHD_add_response_header(r, MHD_HTTP_HEADER_VARY, "Accept-Encoding");
  if (stopping_) MHD_add_response_header(r, MHD_HTTP_HEADER_CONNECTION, "close");
  ctx.status = static_cast<unsigned>(f.status);
  const MHD_Result ok = MHD_queue_response(c, ctx.status, r);
  MHD_destroy_response(r);
  return ok;
}

void HttpServer::OnCompleted(MHD_Connection* c, void** slot) {
  auto* ctx = static_cast<Context*>(*slot);
  if (guard_) guard_->Answered(GuardOf(c));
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
