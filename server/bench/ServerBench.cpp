// The leaderboard service's figures, each against a baseline measured in the same run:
//   durable pushes per second, 16 clients on loopback  vs  a bare loop of the same inserts into
//     SQLite, synchronous FULL, one transaction each, on the same disk   (target: at least 3x)
//   push latency p99                                                      (target: under 10 ms)
//   score lists per second                              vs  GET /health on the same connections
//                                                                         (target: within 2x)
// and the same on a throwaway PostgreSQL cluster when one can be started (for the README's plan);
// then past one machine: three servers behind HAProxy on a primary with a streaming standby for
// the lists, against one server on the same pair, and the standby's lag under that push load.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/SqliteSql.h"
#include "server/Week.h"
#include "server/testkit/Balancer.h"
#include "server/testkit/LoopbackClient.h"
#include "server/testkit/PgCluster.h"
#include "server/testkit/ServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kClients = 16;
constexpr double kSeconds = 2.0;
constexpr int kRounds = 4;

struct Figures {
  double perSecond = 0;
  double p50Ms = 0, p99Ms = 0;
  long errors = 0;
};

// Successful calls' latencies and the time they took, over one or more rounds.
struct Samples {
  std::vector<double> ms;
  double seconds = 0;
  long errors = 0;
  void Add(const Samples& o) {
    ms.insert(ms.end(), o.ms.begin(), o.ms.end());
    seconds += o.seconds;
    errors += o.errors;
  }
  [[nodiscard]] Figures Summary() {
    Figures f;
    f.errors = errors;
    if (ms.empty() || seconds <= 0) return f;
    std::sort(ms.begin(), ms.end());
    f.perSecond = static_cast<double>(ms.size()) / seconds;
    f.p50Ms = ms[ms.size() / 2];
    f.p99Ms = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    return f;
  }
};

// `request(client, i)` gives the raw request of a client's i-th call; `first` numbers the calls
// on from an earlier round.
Samples Load(int port, const std::function<std::string(int, long)>& request, double seconds, long first = 0) {
  std::vector<std::vector<double>> latencies(kClients);
  std::atomic<long> errors{0};
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  for (int c = 0; c < kClients; ++c) {
    threads.emplace_back([&, c] {
      lb::testkit::LoopbackClient client(port);
      for (long i = first; Clock::now() < end; ++i) {
        const auto t0 = Clock::now();
        lb::testkit::HttpReply r = client.Raw(request(c, i));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (r.status == 200 && r.body.find("\"succeed\":true") != std::string::npos) {
          latencies[c].push_back(ms);
        } else {
          ++errors;
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  Samples out;
  out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  out.errors = errors.load();
  for (auto& l : latencies) out.ms.insert(out.ms.end(), l.begin(), l.end());
  return out;
}

std::string Post(const std::string& fn, const std::string& body) {
  return "POST /functions/" + fn + " HTTP/1.1\r\nHost: b\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
std::string PushRequest(int client, long i) {
  return Post("tamurun_pushscore", R"({"id":"bench-device-)" + std::to_string(client) + "-" + std::to_string(i % 5000) +
                                       R"(","name":"BENCH","score":)" + std::to_string((i * 7919 + client) % 1000000) +
                                       R"(,"version":"1.0"})");
}
const std::string kScores = Post("tamurun_getscores", R"({"request": "topscores", "version":"1.0"})");
const std::string kHealth = "GET /health HTTP/1.1\r\nHost: b\r\n\r\n";

// The bare loop: the very statements of one push, each push its own transaction.
class BareLoop {
 public:
  explicit BareLoop(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, lb::sql::kSqliteSchema, nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, lb::sql::kSqliteInsertScore, -1, &ins_, nullptr);
    sqlite3_prepare_v2(db_, lb::sql::kSqliteUpsertAll, -1, &all_, nullptr);
    sqlite3_prepare_v2(db_, lb::sql::kSqliteUpsertWeek, -1, &week_, nullptr);
  }
  ~BareLoop() {
    sqlite3_finalize(ins_);
    sqlite3_finalize(all_);
    sqlite3_finalize(week_);
    sqlite3_close(db_);
  }
  // Pushes for `seconds`; returns how many.
  long Run(double seconds) {
    const std::int64_t now = lb::NowMs();
    const auto start = Clock::now();
    long done = 0;
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
      // The very pushes the server gets: sixteen clients' ids in turn, the same scores.
      const long client = n_ % kClients, i = n_ / kClients;
      const std::string id = "bench-device-" + std::to_string(client) + "-" + std::to_string(i % 5000);
      const std::int64_t score = (i * 7919 + client) % 1000000;
      sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      sqlite3_bind_text(ins_, 1, id.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(ins_, 2, "BENCH", -1, SQLITE_STATIC);
      sqlite3_bind_int64(ins_, 3, score);
      sqlite3_bind_text(ins_, 4, "1.0", -1, SQLITE_STATIC);
      sqlite3_bind_int64(ins_, 5, now + n_);
      sqlite3_step(ins_);
      sqlite3_reset(ins_);
      const std::int64_t seq = sqlite3_last_insert_rowid(db_);
      for (sqlite3_stmt* s : {all_, week_}) {
        sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, "BENCH", -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 3, score);
        sqlite3_bind_int64(s, 4, now + n_);
        sqlite3_bind_int64(s, 5, seq);
      }
      sqlite3_bind_int64(week_, 6, lb::WeekStartMs(now));
      sqlite3_step(all_);
      sqlite3_reset(all_);
      sqlite3_step(week_);
      sqlite3_reset(week_);
      sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
      ++n_;
      ++done;
    }
    return done;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt *ins_ = nullptr, *all_ = nullptr, *week_ = nullptr;
  long n_ = 0;
};

void Row(const char* what, const Figures& f) {
  std::printf("  %-44s %9.0f /s   p50 %6.2f ms   p99 %6.2f ms%s\n", what, f.perSecond, f.p50Ms, f.p99Ms,
              f.errors ? ("   (" + std::to_string(f.errors) + " failed)").c_str() : "");
}

struct ServiceFigures {
  Figures pushes, scores, health;
  double bare = 0;  // pushes per second of the bare loop, in the same rounds
};

// The disk is shared with whatever else runs, so the bare loop and the server take turns in short
// rounds and each figure sums its rounds.
ServiceFigures Measure(const std::vector<std::string>& args, BareLoop* bare) {
  lb::testkit::ServerProcess server(TR_SERVER_EXE, args);
  ServiceFigures s;
  Samples pushes;
  long bareCount = 0;
  double bareSeconds = 0;
  for (int round = 0; round < kRounds; ++round) {
    if (bare) {
      const auto t0 = Clock::now();
      bareCount += bare->Run(kSeconds / kRounds);
      bareSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    pushes.Add(Load(server.Port(), PushRequest, kSeconds / kRounds, round * 1'000'000L));
  }
  s.pushes = pushes.Summary();
  s.bare = bareSeconds > 0 ? static_cast<double>(bareCount) / bareSeconds : 0;
  // The lists are full (100 entries each) by now; reads run without pushes, from the cache.
  s.scores = Load(
                 server.Port(), [](int, long) { return kScores; }, kSeconds)
                 .Summary();
  s.health = Load(
                 server.Port(), [](int, long) { return kHealth; }, kSeconds)
                 .Summary();
  return s;
}

// The standby's replay lag as the primary sees it, sampled while `busy` holds.
struct Lag {
  double p50Ms = 0, maxMs = 0;
  long samples = 0;
};
Lag SampleLag(const std::string& primary, const std::atomic<bool>& busy) {
  std::vector<double> ms;
  PGconn* conn = PQconnectdb(primary.c_str());
  while (busy.load() && PQstatus(conn) == CONNECTION_OK) {
    PGresult* r = PQexec(conn, "SELECT coalesce(EXTRACT(EPOCH FROM replay_lag) * 1000, 0) FROM pg_stat_replication");
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) ms.push_back(std::atof(PQgetvalue(r, 0, 0)));
    PQclear(r);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  PQfinish(conn);
  Lag lag;
  lag.samples = static_cast<long>(ms.size());
  if (ms.empty()) return lag;
  std::sort(ms.begin(), ms.end());
  lag.p50Ms = ms[ms.size() / 2];
  lag.maxMs = ms.back();
  return lag;
}

struct ScaleFigures {
  Figures pushes, scores;
  Lag lag;
};

// Pushes (with the standby's lag sampled meanwhile), then lists, against `port`.
ScaleFigures MeasureAt(int port, const std::string& primary, long first) {
  ScaleFigures f;
  std::atomic<bool> busy{true};
  std::thread sampler([&] { f.lag = SampleLag(primary, busy); });
  f.pushes = Load(port, PushRequest, kSeconds, first).Summary();
  busy = false;
  sampler.join();
  f.scores = Load(
                 port, [](int, long) { return kScores; }, kSeconds)
                 .Summary();
  return f;
}

void PastOneMachine() {
  if (lb::testkit::Balancer::Binary().empty()) {
    std::printf("Several servers: haproxy is not installed, skipped (tools/install-deps.sh installs it)\n");
    return;
  }
  lb::testkit::PgCluster primary;
  lb::testkit::PgCluster standby(lb::testkit::PgCluster::StandbyOf{primary});
  const std::vector<std::string> args = {"--database",       primary.Address(),   "--read-database",
                                         standby.Address(),  "--trusted-proxy",   "127.0.0.1",
                                         "--no-rate-limits", "--max-connections", "4096"};
  ScaleFigures one, three;
  {
    lb::testkit::ServerProcess server(TR_SERVER_EXE, args);
    one = MeasureAt(server.Port(), primary.Address(), 0);
  }
  {
    lb::testkit::ServerProcess a(TR_SERVER_EXE, args), b(TR_SERVER_EXE, args), c(TR_SERVER_EXE, args);
    lb::testkit::Balancer balancer(TR_BALANCER_CONFIG, {a.Port(), b.Port(), c.Port()});
    three = MeasureAt(balancer.Port(), primary.Address(), 10'000'000L);
  }
  std::printf("Past one machine (PostgreSQL primary + streaming standby for the lists, HAProxy)\n");
  Row("one server: durable pushes", one.pushes);
  Row("one server: score lists", one.scores);
  Row("three servers behind HAProxy: durable pushes", three.pushes);
  Row("three servers behind HAProxy: score lists", three.scores);
  std::printf("  pushes, three vs one       %6.2fx\n",
              one.pushes.perSecond > 0 ? three.pushes.perSecond / one.pushes.perSecond : 0);
  std::printf("  lists, three vs one        %6.2fx\n",
              one.scores.perSecond > 0 ? three.scores.perSecond / one.scores.perSecond : 0);
  for (const auto& [what, lag] : {std::pair{"one server", one.lag}, {"three servers", three.lag}})
    std::printf("  standby replay lag under %-14s pushes: p50 %6.2f ms, max %6.2f ms (%ld samples)\n", what, lag.p50Ms, lag.maxMs,
                lag.samples);
}

}  // namespace

int main() {
  // Both SQLite databases sit in one folder under the working folder, on the same disk.
  lb::testkit::TempDir dir("tamurun-server-bench", ".");
  const std::vector<std::string> common = {"--accept-unproven", "--no-rate-limits", "--max-connections", "4096"};

  std::printf("leaderboard service: %d clients on loopback, %.0f s per figure\n", kClients, kSeconds);
  BareLoop bareLoop(dir / "bare.db");
  std::vector<std::string> sqliteArgs = common;
  sqliteArgs.insert(sqliteArgs.end(), {"--database", dir / "server.db"});
  const ServiceFigures sq = Measure(sqliteArgs, &bareLoop);
  const double bare = sq.bare;
  std::printf("SQLite (WAL, synchronous FULL)\n");
  std::printf("  %-44s %9.0f /s\n", "bare loop, one transaction per push", bare);
  Row("tamurun-server durable pushes", sq.pushes);
  Row("tamurun-server score lists", sq.scores);
  Row("tamurun-server GET /health", sq.health);
  const double pushRatio = bare > 0 ? sq.pushes.perSecond / bare : 0;
  const double readRatio = sq.scores.perSecond > 0 ? sq.health.perSecond / sq.scores.perSecond : 0;
  std::printf("  pushes vs bare loop        %6.2fx   (target >= 3x)   %s\n", pushRatio, pushRatio >= 3 ? "ok" : "MISSED");
  std::printf("  push p99                   %6.2f ms (target < 10 ms) %s\n", sq.pushes.p99Ms,
              sq.pushes.p99Ms < 10 ? "ok" : "MISSED");
  std::printf("  health vs score lists      %6.2fx   (target <= 2x)   %s\n", readRatio, readRatio <= 2 ? "ok" : "MISSED");

  if (lb::testkit::PgCluster::BinDir().empty()) {
    std::printf("PostgreSQL: not installed, skipped (tools/install-deps.sh installs it)\n");
    return 0;
  }
  try {
    lb::testkit::PgCluster cluster;
    std::vector<std::string> pgArgs = common;
    pgArgs.insert(pgArgs.end(), {"--database", cluster.Address()});
    const ServiceFigures pg = Measure(pgArgs, nullptr);
    std::printf("PostgreSQL (one local primary, fsync on)\n");
    Row("tamurun-server durable pushes", pg.pushes);
    Row("tamurun-server score lists", pg.scores);
    Row("tamurun-server GET /health", pg.health);
    std::printf("  pushes vs bare SQLite loop %6.2fx\n", bare > 0 ? pg.pushes.perSecond / bare : 0);
  } catch (const std::exception& e) {
    std::printf("PostgreSQL: %s\n", e.what());
  }
  try {
    PastOneMachine();
  } catch (const std::exception& e) {
    std::printf("Several servers: %s\n", e.what());
  }
  return 0;
}
