// Several servers on one PostgreSQL database, and a database restart in the middle of pushes.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>

#include "StoreFixture.h"
#include "server/testkit/LoopbackClient.h"

namespace lbtest {
namespace {

// The name carries the last two digits of the score, so it stays short however high the score
// climbs: 123 gives P23.
std::string Push(const std::string& id, int score) {
  return R"({"id":")" + id + R"(","name":"P)" + std::to_string(score % 100) + R"(","score":)" + std::to_string(score) +
         R"(,"version":"1.0"})";
}
const std::string kScores = R"({"request": "topscores", "version":"1.0"})";

TEST(PgServer, TwoServersOnOneDatabaseGiveTheSameLists) {
  LB_REQUIRE_POSTGRES();
  lb::testkit::PgCluster cluster;
  const std::vector<std::string> args = {"--accept-unproven", "--database", cluster.Address(), "--no-rate-limits",
                                         "--threads",         "2",          "--pg-writers",    "2"};
  lb::testkit::ServerProcess a(TR_SERVER_EXE, args), b(TR_SERVER_EXE, args);
  lb::testkit::LoopbackClient ca(a.Port()), cb(b.Port());
  // Both lists are cached first, then pushes arrive through either server.
  ASSERT_EQ(ca.Post("/functions/tamurun_getscores", kScores).status, 200);
  ASSERT_EQ(cb.Post("/functions/tamurun_getscores", kScores).status, 200);
  for (int i = 0; i < 40; ++i) {
    lb::testkit::LoopbackClient& c = i % 2 ? ca : cb;
    ASSERT_EQ(c.Post("/functions/tamurun_pushscore", Push("device-" + std::to_string(i % 13) + "-pg", i * 7 % 50)).status, 200);
  }
  const std::string fromA = ca.Post("/functions/tamurun_getscores", kScores).body;
  const std::string fromB = cb.Post("/functions/tamurun_getscores", kScores).body;
  EXPECT_EQ(fromA, fromB);
  EXPECT_EQ(nlohmann::json::parse(fromA)["message"].size(), 13u);
}

TEST(PgServer, ADatabaseRestartLosesNoAcknowledgedPush) {
  LB_REQUIRE_POSTGRES();
  lb::testkit::PgCluster cluster;
  lb::testkit::ServerProcess server(TR_SERVER_EXE,
                                    {"--accept-unproven", "--database", cluster.Address(), "--no-rate-limits", "--threads", "2"});
  constexpr int kWriters = 8;
  std::atomic<bool> stop{false};
  std::atomic<int> acked{0}, failed{0};  // failed: anything but a stored push or a 503
  std::vector<std::vector<int>> ackedScores(kWriters);
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      lb::testkit::LoopbackClient c(server.Port(), 30000);
      for (int score = 0; !stop.load(); ++score) {
        lb::testkit::HttpReply r = c.Post("/functions/tamurun_pushscore", Push("restart-writer-" + std::to_string(w), score));
        if (r.status == 200 && nlohmann::json::parse(r.body)["succeed"] == true) {
          ackedScores[w].push_back(score);
          ++acked;
        } else if (r.status != 503) {
          ++failed;
        }
      }
    });
  }
  auto waitForAcks = [&](int n) {
    for (int i = 0; i < 3000 && acked.load() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  waitForAcks(50);
  cluster.Restart(/*immediate=*/true);  // as a crash: no checkpoint, in-flight transactions lost
  const int before = acked.load();
  waitForAcks(before + 100);
  stop = true;
  for (std::thread& t : writers) t.join();
  EXPECT_GT(acked.load(), before) << "pushes resume after the restart";
  // A push waits for the database within its deadline (3.5 s, inside the game's 5 s): a quick
  // restart costs none; a slow one turns some into 503s, never into lost or unanswered ones.
  EXPECT_EQ(failed.load(), 0) << "a push was neither stored nor refused with a 503";

  lb::PgStore direct(cluster.Address(), 1);
  // Each writer's best is its highest acknowledged score (or a later one that was stored but not yet answered).
  const std::vector<lb::Entry> all = direct.Top(std::nullopt, 100);
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kWriters));
  for (const lb::Entry& e : all) {
    const int w = std::stoi(e.id.substr(std::string("restart-writer-").size()));
    ASSERT_FALSE(ackedScores[w].empty());
    EXPECT_GE(e.score, ackedScores[w].back()) << e.id;
  }
  // And every acknowledged push is in the record of pushes.
  PGconn* conn = PQconnectdb(cluster.Address().c_str());
  ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
  PGresult* rows = PQexec(conn, "SELECT id, score FROM scores");
  ASSERT_EQ(PQresultStatus(rows), PGRES_TUPLES_OK);
  std::map<std::string, std::set<int>> stored;
  for (int i = 0; i < PQntuples(rows); ++i) stored[PQgetvalue(rows, i, 0)].insert(std::atoi(PQgetvalue(rows, i, 1)));
  PQclear(rows);
  PQfinish(conn);
  std::size_t lost = 0;
  for (int w = 0; w < kWriters; ++w) {
    for (int score : ackedScores[w]) lost += stored["restart-writer-" + std::to_string(w)].count(score) ? 0 : 1;
  }
  EXPECT_EQ(lost, 0u);
}

}  // namespace
}  // namespace lbtest
