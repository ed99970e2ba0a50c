#pragma once
// tamurun-server's HTTP side on libmicrohttpd:
//   POST /functions/<name>   the function's payload in, its reply object out
//   GET  /health             200 while pushes can be stored, 503 (with the reason) when not
//   GET  anything else       the web build's files, with --web-root
// Refusals of the function itself are 200 with "succeed" false; what is not a function call gets
// its 4xx in the same JSON shape. Nothing waits for the database on an HTTP thread: pushes wait
// for their commit, and reads that need the database run on a small pool, with the connection
// asleep meanwhile.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/Leaderboard.h"
#include "server/http/ClientAddress.h"
#include "server/http/ConnectionGuard.h"
#include "server/http/RateLimiter.h"
#include "server/http/StaticFiles.h"
#include "server/http/WorkPool.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace lb {

// Requests per minute; 0 switches a limit off. Bursts are a sixth of a minute's worth (at least 1).
struct RateLimits {
  double addressReads = 600;  // score lists and winner checks, per client address
  double addressPushes = 60;  // per client address
  double devicePushes = 12;   // per device id
  double deviceReads = 30;    // winner checks and run tickets per device id
  double deviceProofs = 6;    // proofs per device id (each costs a replay)
};

struct HttpOptions {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port (see Port())
  unsigned maxConnections = 1024;
  unsigned perAddressConnections = 64;  // per client address (IPv6: per /64); 0: no cap
  unsigned timeoutSeconds = 15;         // a connection silent this long is closed
  unsigned requestSeconds = 10;         // a whole request (header and body) must arrive within this
  // Only from these is the client's address taken from X-Forwarded-For (a load balancer).
  std::vector<Subnet> trustedProxies;
  unsigned threads = 0;  // 0: the machine's cores, at least 2
  RateLimits limits;
  std::string webRoot;  // empty: no files served
  // One line per request ("POST /functions/tamurun_pushscore 200 1.42ms"); stderr when empty.
  std::function<void(const std::string&)> log;
};

class HttpServer {
 public:
  HttpServer(Leaderboard& board, Store& store, HttpOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and starts serving; throws std::runtime_error naming the fix.
  void Start();
  // Stops taking connections, answers the requests in flight (a second at most for what clients
  // still send; pushes parked on a commit always get their answer), then closes.
  void Stop();
  [[nodiscard]] int Port() const { return port_; }

  // libmicrohttpd's callbacks.
  struct Context;
  int OnRequest(MHD_Connection* c, const char* url, const char* method, const char* upload, std::size_t* uploadSize, void** slot);
  void OnCompleted(MHD_Connection* c, void** slot);
  void* OnRequestLine(const char* uri, MHD_Connection* c);
  ConnectionGuard& Guard() { return *guard_; }
  [[nodiscard]] bool Accepting() const { return !stopping_.load(); }

 private:
  void Log(const std::string& line);
  int Refuse(MHD_Connection* c, Context& ctx, unsigned status, const std::string& message, bool close = false);
  int SendReply(MHD_Connection* c, Context& ctx, const Reply& reply, Outcome outcome);
  int FirstCall(MHD_Connection* c, Context& ctx);
  int BodyDone(MHD_Connection* c, Context& ctx);
  int AnswerPlain(MHD_Connection* c, Context& ctx);
  int ServeFile(MHD_Connection* c, Context& ctx);
  int Queue(MHD_Connection* c, Context& ctx, unsigned status, const std::string& body,
            std::initializer_list<std::pair<const char*, std::string>> headers = {});
  // Puts the connection to sleep until `run` has answered through the callback it is given.
  int Park(MHD_Connection* c, Context& ctx, const std::function<void(const Leaderboard::Done&)>& run);
  [[nodiscard]] std::string ClientKey(MHD_Connection* c);

  Leaderboard& board_;
  Store& store_;
  HttpOptions options_;
  std::unique_ptr<StaticFiles> files_;
  RateLimiter addressReads_, addressPushes_, devicePushes_, deviceReads_, deviceProofs_;
  std::unique_ptr<ConnectionGuard> guard_;
  std::unique_ptr<WorkPool> reads_;
  MHD_Daemon* daemon_ = nullptr;
  int port_ = 0;
  std::atomic<int> parked_{0};         // connections asleep until their answer is there
  std::atomic<bool> stopping_{false};  // Stop has begun: every answer closes its connection
  std::atomic<bool> closing_{false};   // the daemon is about to stop: nothing more is parked
};

}  // namespace lb
