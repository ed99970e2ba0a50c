// A database that hangs or goes away never stalls the server: a push fails within the game's own
// deadline, lists come from the last good copy, /health keeps answering, and all comes back by
// itself when the database does.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "StoreFixture.h"
#include "server/testkit/LoopbackClient.h"

namespace lbtest {
namespace {

using Clock = std::chrono::steady_clock;
using lb::testkit::HttpReply;
using lb::testkit::LoopbackClient;

// The game gives up on a push after five seconds; the server must answer first.
constexpr auto kGameDeadline = std::chrono::seconds(5);

const std::string kScores = R"({"request": "topscores", "version":"1.0"})";
std::string Push(const std::string& id, int score) {
  return R"({"id":")" + id + R"(","name":"SICK","score":)" + std::to_string(score) + R"(,"version":"1.0"})";
}
bool Stored(const HttpReply& r) { return r.status == 200 && r.body.find("\"succeed\":true") != std::string::npos; }

// Pushes until one is stored (the database back), for at most a minute.
bool PushesAgain(int port) {
  const auto until = Clock::now() + std::chrono::seconds(60);
  for (int i = 0; Clock::now() < until; ++i) {
    LoopbackClient c(port, 10000);
    if (Stored(c.Post("/functions/tamurun_pushscore", Push("device-back-0001", 1000 + i)))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return false;
}

TEST(SickDatabase, AHungDatabaseStallsNothing) {
  LB_REQUIRE_POSTGRES();
  lb::testkit::PgCluster cluster;
  lb::testkit::ServerProcess server(TR_SERVER_EXE, {"--accept-unproven", "--database", cluster.Address(), "--no-rate-limits",
                                                    "--threads", "2", "--cache-ms", "200"});
  {
    LoopbackClient c(server.Port());
    ASSERT_TRUE(Stored(c.Post("/functions/tamurun_pushscore", Push("device-sick-0001", 42))));
    ASSERT_EQ(c.Post("/functions/tamurun_getscores", kScores).status, 200);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the lists are stale from here
  cluster.Pause();

  // Many readers at once: before, each rebuild queued behind the last and every thread hung.
  std::atomic<int> lists{0}, unanswered{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 12; ++i) {
    readers.emplace_back([&] {
      LoopbackClient c(server.Port(), 15000);
      const auto start = Clock::now();
      const HttpReply r = c.Post("/functions/tamurun_getscores", kScores);
      if (r.status == 0 || Clock::now() - start > kGameDeadline) {
        ++unanswered;
      } else if (r.status == 200 && r.body.find("SICK") != std::string::npos) {
        ++lists;
      }
    });
  }
  // Health answers at once all along, and soon says the database is away.
  bool sick = false;
  for (int i = 0; i < 150 && !sick; ++i) {
    LoopbackClient c(server.Port(), 5000);
    const auto start = Clock::now();
    const HttpReply h = c.Get("/health");
    ASSERT_NE(h.status, 0) << "health stopped answering";
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3)) << "health waited for the database";
    sick = h.status == 503;
    if (!sick) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(sick) << "health still says ok with the database hung";

  const auto start = Clock::now();
  LoopbackClient pusher(server.Port(), 15000);
  const HttpReply pushed = pusher.Post("/functions/tamurun_pushscore", Push("device-sick-0002", 7));
  EXPECT_EQ(pushed.status, 503) << pushed.body;
  EXPECT_LT(Clock::now() - start, kGameDeadline) << "the push outlived the game's deadline";
  // A run ticket and a stored run wait on the database too, and within the same bounds.
  const std::pair<std::string, std::string> runCalls[] = {
      {"tamurun_startrun", R"({"id":"device-sick-0003","version":")" + std::string(TR_GAME_VERSION) + R"("})"},
      {"tamurun_getrun", R"({"list":"alltime","rank":1,"version":"1.0"})"}};
  for (const auto& [fn, body] : runCalls) {
    const auto began = Clock::now();
    LoopbackClient runs(server.Port(), 15000);
    const HttpReply r = runs.Post("/functions/" + fn, body);
    EXPECT_EQ(r.status, 503) << fn << ": " << r.body;
    EXPECT_LT(Clock::now() - began, kGameDeadline) << fn << " outlived the game's deadline";
  }
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(unanswered.load(), 0);
  EXPECT_GT(lists.load(), 0) << "the last good lists are served meanwhile";

  cluster.Resume();
  EXPECT_TRUE(PushesAgain(server.Port())) << "the server came back by itself";
  LoopbackClient c(server.Port());
  EXPECT_EQ(c.Get("/health").status, 200);
}

TEST(SickDatabase, AStoppedDatabaseFailsPushesInTimeAndComesBack) {
  LB_REQUIRE_POSTGRES();
  lb::testkit::PgCluster cluster;
  lb::testkit::ServerProcess server(TR_SERVER_EXE, {"--database", cluster.Address(), "--no-rate-limits", "--threads", "2"});
  LoopbackClient c(server.Port(), 15000);
  ASSERT_TRUE(Stored(c.Post("/functions/tamurun_pushscore", Push("device-down-0001", 1))));
  cluster.Stop();
  for (int i = 0; i < 3; ++i) {
    const auto start = Clock::now();
    const HttpReply r = c.Post("/functions/tamurun_pushscore", Push("device-down-0001", 2 + i));
    EXPECT_EQ(r.status, 503) << r.body;
    EXPECT_LT(Clock::now() - start, kGameDeadline);
  }
  cluster.Start();
  EXPECT_TRUE(PushesAgain(server.Port()));
}

}  // namespace
}  // namespace lbtest
