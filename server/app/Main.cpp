// tamurun-server: the leaderboard over HTTP, and the operator's commands on the same database.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/Leaderboard.h"
#include "server/SqliteStore.h"
#include "server/Week.h"
#include "server/http/ClientAddress.h"
#include "server/http/HttpServer.h"
#include "server/pg/PgStore.h"

namespace {

constexpr const char* kUsage = R"(usage:
  tamurun-server [serve] [--listen HOST:PORT] [--database FILE|postgresql://...] [options]
  tamurun-server award   --week YYYY-Www [--database ...]   award a finished week, print its code
  tamurun-server scores  [--week YYYY-Www] [--limit N] [--database ...]   list a week (default: all time)
  tamurun-server remove  --id DEVICE-ID [--database ...]   delete a device's scores and awards

serve options:
  --listen HOST:PORT        default 127.0.0.1:8080 (port 0: any free port)
  --database D              SQLite file (default leaderboard.db) or a postgresql:// address
  --oldest-version V        versions older than V get "oldversion" (default: none)
  --web-root DIR            serve the web build's files from DIR
  --max-connections N       default 1024
  --max-per-address N       connections per client address, IPv6 per /64 (default 64; 0: no cap)
  --timeout S               seconds of silence before a connection is closed (default 15)
  --request-deadline S      seconds a connection has for a whole request, header and body,
                            from its opening or its last answer (default 10)
  --trusted-proxy A[/BITS]  a load balancer: from it the client is read from X-Forwarded-For
                            (repeatable)
  --threads N               HTTP threads (default: the machine's cores)
  --cache-ms N              longest life of the cached score lists (default 1000)
  --address-read-rate N     requests per minute per client address (default 600; 0: off)
  --address-push-rate N     pushes per minute per client address (default 60)
  --device-push-rate N      pushes per minute per device id (default 12)
  --device-read-rate N      winner checks per minute per device id (default 30)
  --no-rate-limits          all four off (benchmarks)
  --pg-writers N            PostgreSQL writer connections (default 4)
  --read-database URL       a streaming replica of the PostgreSQL --database for the score lists
  --max-replica-lag-ms N    lists come from the primary while the replica lags more (default 2000)
)";

struct Usage : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Args {
  std::string command = "serve";
  std::map<std::string, std::string> values;
  std::vector<std::string> proxies;  // --trusted-proxy, which may be given more than once
  bool has(const std::string& k) const { return values.count(k) > 0; }
  std::string get(const std::string& k, const std::string& fallback = "") const {
    auto it = values.find(k);
    return it == values.end() ? fallback : it->second;
  }
  long number(const std::string& k, long fallback, long lo, long hi) const {
    if (!has(k)) return fallback;
    const std::string& s = values.at(k);
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < lo || v > hi)
      throw Usage("--" + k + " takes a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
  }
};

Args Parse(int argc, char** argv) {
  static const std::map<std::string, std::vector<std::string>> kAllowed = {
      {"serve",
       {"listen", "database", "oldest-version", "web-root", "max-connections", "max-per-address", "timeout", "request-deadline",
        "trusted-proxy", "threads", "cache-ms", "address-read-rate", "address-push-rate", "device-push-rate", "device-read-rate",
        "no-rate-limits", "pg-writers", "read-database", "max-replica-lag-ms"}},
      {"award", {"week", "database"}},
      {"scores", {"week", "limit", "database"}},
      {"remove", {"id", "database"}},
  };
  Args a;
  int i = 1;
  if (i < argc && argv[i][0] != '-') a.command = argv[i++];
  if (a.command == "help") throw Usage("");
  auto allowed = kAllowed.find(a.command);
  if (allowed == kAllowed.end()) throw Usage("unknown command " + a.command);
  for (; i < argc; ++i) {
    std::string opt = argv[i];
    if (opt == "--help" || opt == "-h") throw Usage("");
    if (opt.rfind("--", 0) != 0) throw Usage("unexpected argument " + opt);
    opt = opt.substr(2);
    if (std::find(allowed->second.begin(), allowed->second.end(), opt) == allowed->second.end())
      throw Usage("unknown option --" + opt + " for " + a.command);
    if (opt == "no-rate-limits") {
      a.values[opt] = "1";
      continue;
    }
    if (i + 1 >= argc) throw Usage("--" + opt + " needs a value");
    if (opt == "trusted-proxy") {
      a.proxies.push_back(argv[++i]);
      continue;
    }
    a.values[opt] = argv[++i];
  }
  return a;
}

// The server makes its SQLite file on its first start; the operator's commands never make one.
std::unique_ptr<lb::Store> OpenStore(const Args& a, lb::SqliteOpen mode) {
  const std::string db = a.get("database", "leaderboard.db");
  std::optional<lb::PgReplica> replica;
  if (a.has("read-database")) {
    if (!lb::PgStore::IsAddress(db) || !lb::PgStore::IsAddress(a.get("read-database")))
      throw Usage("--read-database takes a postgresql:// replica of a postgresql:// --database");
    replica = lb::PgReplica{a.get("read-database"), std::chrono::milliseconds(a.number("max-replica-lag-ms", 2000, 0, 3600000))};
  }
  if (lb::PgStore::IsAddress(db))
    return std::make_unique<lb::PgStore>(db, static_cast<unsigned>(a.number("pg-writers", 4, 1, 64)),
                                         std::chrono::milliseconds(3500), replica);
  return std::make_unique<lb::SqliteStore>(db, mode);
}

std::int64_t WeekArg(const Args& a) {
  std::optional<std::int64_t> week = lb::ParseWeek(a.get("week"));
  if (!week) throw Usage("--week takes an ISO week such as 2026-W51");
  return *week;
}

int Serve(const Args& a) {
  lb::HttpOptions http;
  const std::string listen = a.get("listen", "127.0.0.1:8080");
  const std::size_t colon = listen.rfind(':');
  if (colon == std::string::npos || colon == 0) throw Usage("--listen takes HOST:PORT, e.g. 127.0.0.1:8080");
  http.host = listen.substr(0, colon);
  Args portArg;
  portArg.values["listen port"] = listen.substr(colon + 1);
  http.port = static_cast<int>(portArg.number("listen port", 8080, 0, 65535));
  http.maxConnections = static_cast<unsigned>(a.number("max-connections", 1024, 1, 1000000));
  http.timeoutSeconds = static_cast<unsigned>(a.number("timeout", 15, 1, 3600));
  http.perAddressConnections = static_cast<unsigned>(a.number("max-per-address", 64, 0, 1000000));
  http.requestSeconds = static_cast<unsigned>(a.number("request-deadline", 10, 1, 3600));
  for (const std::string& p : a.proxies) {
    std::optional<lb::Subnet> net = lb::Subnet::Parse(p);
    if (!net) throw Usage("--trusted-proxy takes an address or ADDRESS/BITS, e.g. 127.0.0.1 or 10.0.0.0/8");
    http.trustedProxies.push_back(*net);
  }
  http.threads = static_cast<unsigned>(a.number("threads", 0, 0, 1024));
  http.webRoot = a.get("web-root");
  const bool off = a.has("no-rate-limits");
  http.limits.addressReads = off ? 0 : static_cast<double>(a.number("address-read-rate", 600, 0, 100000000));
  http.limits.addressPushes = off ? 0 : static_cast<double>(a.number("address-push-rate", 60, 0, 100000000));
  http.limits.devicePushes = off ? 0 : static_cast<double>(a.number("device-push-rate", 12, 0, 100000000));
  http.limits.deviceReads = off ? 0 : static_cast<double>(a.number("device-read-rate", 30, 0, 100000000));

  lb::LeaderboardOptions opts;
  opts.oldestVersion = a.get("oldest-version");
  if (!opts.oldestVersion.empty() && !lb::ValidVersion(opts.oldestVersion))
    throw Usage("--oldest-version takes dotted numbers, e.g. 1.2");
  opts.cacheMs = a.number("cache-ms", 1000, 0, 86400000);

  // Signals are taken by sigwait below; every thread started from here on inherits the mask.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);  // a file-size limit fails the write, which the store reports

  std::unique_ptr<lb::Store> store = OpenStore(a, lb::SqliteOpen::kServe);
  lb::Leaderboard board(*store, opts);
  lb::HttpServer server(board, *store, http);
  server.Start();
  std::printf("tamurun-server listening on %s:%d\n", http.host.c_str(), server.Port());
  std::fflush(stdout);
  int sig = 0;
  sigwait(&stop, &sig);
  server.Stop();
  return 0;
}

int Award(const Args& a) {
  const std::int64_t week = WeekArg(a);
  std::unique_ptr<lb::Store> store = OpenStore(a, lb::SqliteOpen::kExisting);
  lb::Leaderboard board(*store);
  std::optional<lb::Award> award = board.AwardWeek(week);
  if (!award) {
    std::fprintf(stderr, "no scores in %s: nobody to award\n", lb::WeekLabel(week).c_str());
    return 1;
  }
  std::printf("%s\n", award->code.c_str());
  std::fprintf(stderr, "%s %s: device %s\n", lb::WeekLabel(week).c_str(), award->fresh ? "awarded" : "was awarded before",
               award->id.c_str());
  return 0;
}

int Scores(const Args& a) {
  std::optional<std::int64_t> week;
  if (a.has("week")) week = WeekArg(a);
  std::unique_ptr<lb::Store> store = OpenStore(a, lb::SqliteOpen::kExisting);
  lb::Leaderboard board(*store);
  const auto limit = static_cast<std::size_t>(a.number("limit", 100, 1, 1000000));
  int rank = 0;
  std::printf("rank\tscore\tname\tdevice\n");
  for (const lb::Entry& e : board.List(week, limit))
    std::printf("%d\t%d\t%s\t%s\n", ++rank, e.score, e.name.c_str(), e.id.c_str());
  return 0;
}

int Remove(const Args& a) {
  const std::string id = a.get("id");
  if (!lb::ValidDeviceId(id)) throw Usage("--id takes a device id (8-64 letters, digits and '-')");
  std::unique_ptr<lb::Store> store = OpenStore(a, lb::SqliteOpen::kExisting);
  lb::Leaderboard board(*store);
  std::printf("removed %zu scores\n", board.RemoveDevice(id));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Args a = Parse(argc, argv);
    if (a.command == "award") return Award(a);
    if (a.command == "scores") return Scores(a);
    if (a.command == "remove") return Remove(a);
    return Serve(a);
  } catch (const Usage& u) {
    if (*u.what()) std::fprintf(stderr, "tamurun-server: %s\n", u.what());
    std::fputs(kUsage, *u.what() ? stderr : stdout);
    return *u.what() ? 2 : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tamurun-server: %s\n", e.what());
    return 1;
  }
}
