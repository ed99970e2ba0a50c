// Past one machine: three servers behind HAProxy (the example configuration in server/deploy) on a
// PostgreSQL primary, reading the lists from a streaming standby while it keeps up, and from the
// primary while it lags or is down.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <future>
#include <thread>

#include "StoreFixture.h"
#include "server/Week.h"
#include "server/testkit/Balancer.h"
#include "server/testkit/LoopbackClient.h"

namespace lbtest {
namespace {

using Clock = std::chrono::steady_clock;
using lb::testkit::LoopbackClient;

const std::string kScores = R"({"request": "topscores", "version":"1.0"})";
std::string Push(const std::string& id, const std::string& name, int score) {
  return R"({"id":")" + id + R"(","name":")" + name + R"(","score":)" + std::to_string(score) + R"(,"version":"1.0"})";
}

// One value of a query run on `address`; empty on failure.
std::string Query(const std::string& address, const std::string& sql) {
  PGconn* conn = PQconnectdb(address.c_str());
  std::string out;
  if (PQstatus(conn) == CONNECTION_OK) {
    PGresult* r = PQexec(conn, sql.c_str());
    if ((PQresultStatus(r) == PGRES_TUPLES_OK) && PQntuples(r) > 0) out = PQgetvalue(r, 0, 0);
    PQclear(r);
  }
  PQfinish(conn);
  return out;
}

// Waits up to `seconds` for `ok`.
template <typename F>
bool Eventually(F ok, int seconds = 20) {
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < until) {
    if (ok()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(Replica, ThreeServersBehindABalancerReadListsFromAStandbyWhileItKeepsUp) {
  LB_REQUIRE_POSTGRES();
  if (lb::testkit::Balancer::Binary().empty()) GTEST_SKIP() << "haproxy is not installed: run tools/install-deps.sh";
  lb::testkit::PgCluster primary;
  lb::testkit::PgCluster standby(lb::testkit::PgCluster::StandbyOf{primary});
  const std::vector<std::string> args = {"--accept-unproven",
                                         "--database",
                                         primary.Address(),
                                         "--read-database",
                                         standby.Address(),
                                         "--max-replica-lag-ms",
                                         "1000",
                                         "--trusted-proxy",
                                         "127.0.0.1",
                                         "--no-rate-limits",
                                         "--threads",
                                         "2",
                                         "--cache-ms",
                                         "100",
                                         "--pg-writers",
                                         "2"};
  lb::testkit::ServerProcess a(TR_SERVER_EXE, args), b(TR_SERVER_EXE, args), c(TR_SERVER_EXE, args);
  lb::testkit::Balancer balancer(TR_BALANCER_CONFIG, {a.Port(), b.Port(), c.Port()});
  LoopbackClient via(balancer.Port(), 15000);

  for (int i = 0; i < 9; ++i) {
    const auto r =
        via.Post("/functions/tamurun_pushscore", Push("device-lb-" + std::to_string(1000 + i), "P" + std::to_string(i), 100 + i));
    ASSERT_EQ(r.status, 200) << r.body;
    ASSERT_EQ(nlohmann::json::parse(r.body)["succeed"], true);
  }
  // Every server's lists show every push, whichever server took it.
  EXPECT_TRUE(Eventually([&] {
    for (int k = 0; k < 3; ++k) {
      const auto r = via.Post("/functions/tamurun_getscores", kScores);
      if (r.status != 200 || nlohmann::json::parse(r.body)["message"].size() != 9u) return false;
    }
    return true;
  }));
  // And the standby answered list reads.
  const std::string reads =
      "SELECT coalesce(sum(idx_scan), 0) + coalesce(sum(seq_scan), 0) FROM pg_stat_user_tables WHERE relname IN "
      "('best_all', 'best_week')";
  EXPECT_TRUE(Eventually([&] {
    (void)via.Post("/functions/tamurun_getscores", kScores);
    const std::string n = Query(standby.Address(), reads);
    return !n.empty() && std::stol(n) > 0;
  })) << "no list was read from the standby";

  // The standby stops replaying: a score stored on the primary by someone else must still show,
  // so the lists come from the primary once the lag passes its bound.
  ASSERT_EQ(Query(standby.Address(), "SELECT pg_wal_replay_pause()::text"), "");
  {
    lb::PgStore direct(primary.Address(), 1);
    std::promise<bool> stored;
    direct.Push({"device-lb-direct", "DIRECT", 99999, "1.0"}, lb::NowMs(), [&](bool ok) { stored.set_value(ok); });
    ASSERT_TRUE(stored.get_future().get());
  }
  EXPECT_TRUE(Eventually([&] {
    const auto r = via.Post("/functions/tamurun_getscores", kScores);
    return r.status == 200 && r.body.find("DIRECT") != std::string::npos;
  })) << "a lagging standby still answered the lists";
  EXPECT_EQ(Query(standby.Address(), "SELECT count(*) FROM best_all WHERE id = 'device-lb-direct'"), "0")
      << "the score came from the primary, not the paused standby";
  ASSERT_EQ(Query(standby.Address(), "SELECT pg_wal_replay_resume()::text"), "");

  // The standby down: pushes and lists go on.
  standby.Stop();
  const auto pushed = via.Post("/functions/tamurun_pushscore", Push("device-lb-after", "AFTER", 5));
  EXPECT_EQ(pushed.status, 200) << pushed.body;
  EXPECT_TRUE(Eventually([&] {
    const auto r = via.Post("/functions/tamurun_getscores", kScores);
    return r.status == 200 && r.body.find("AFTER") != std::string::npos;
  }));
  standby.Start();
}

}  // namespace
}  // namespace lbtest
