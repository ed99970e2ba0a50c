#pragma once
// tamurun-server's HTTP side on libmicrohttpd:
//   POST /functions/<name>   the function's payload in, its reply object out
//   GET  /health             200 while the store answers, 503 when it does not
//   GET  anything else       the web build's files, with --web-root
// Refusals of the function itself are 200 with "succeed" false; what is not a function call gets
// its 4xx in the same JSON shape. Pushes wait for their commit without holding a thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/Leaderboard.h"
#include "server/http/RateLimiter.h"
#include "server/http/StaticFiles.h"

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
  unsigned timeoutSeconds = 15;  // idle or slow connections are closed after this
  unsigned threads = 0;          // 0: the machine's cores, at least 2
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
  // Stops taking connections, answers the pushes in flight, then closes.
  void Stop();
  [[nodiscard]] int Port() const { return port_; }

  // libmicrohttpd's callbacks.
  struct Context;
  int OnRequest(MHD_Connection* c, const char* url, const char* method, const char* upload, std::size_t* uploadSize, void** slot);
  void OnCompleted(void** slot);

 private:
  void Log(const std::string& line);
  int Refuse(MHD_Connection* c, Context& ctx, unsigned status, const std::string& message);
  int SendReply(MHD_Connection* c, Context& ctx, const Reply& reply, Outcome outcome);
  int FirstCall(MHD_Connection* c, Context& ctx);
  int BodyDone(MHD_Connection* c, Context& ctx);
  int AnswerPlain(MHD_Connection* c, Context& ctx);
  int ServeFile(MHD_Connection* c, Context& ctx);
  bool Healthy();

  Leaderboard& board_;
  Store& store_;
  HttpOptions options_;
  std::unique_ptr<StaticFiles> files_;
  RateLimiter addressReads_, addressPushes_, devicePushes_, deviceReads_, deviceProofs_;
  MHD_Daemon* daemon_ = nullptr;
  int port_ = 0;
  std::atomic<int> suspended_{0};
  std::atomic<bool> stopping_{false};  // set once Stop has begun
  // The store's last health check: load balancers ask often, the store is asked once a second.
  std::atomic<std::int64_t> healthCheckedMs_{-1'000'000};
  std::atomic<bool> healthy_{false};
};

}  // namespace lb
