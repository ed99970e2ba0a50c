// What the server acknowledges is on the leaderboard's own file, and /health says whether a push
// can be stored now: a database file removed under the server, and a disk that takes no more.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "HttpFixture.h"

namespace lbtest {
namespace {

using lb::testkit::HttpReply;
using lb::testkit::LoopbackClient;
using lb::testkit::ServerProcess;

std::string Slurp(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool Stored(const HttpReply& r) { return r.status == 200 && r.body.find("\"succeed\":true") != std::string::npos; }

TEST(Durability, ARemovedDatabaseFileIsNeverAcknowledgedNorReplacedByAnEmptyOne) {
  lb::testkit::TempDir dir("tamurun-gone");
  const std::string db = dir / "board.db", log = dir / "server.log";
  {
    ServerProcess server(TR_SERVER_EXE, {"--database", db, "--no-rate-limits"}, log);
    EXPECT_NE(Slurp(log).find("made a new, empty one"), std::string::npos) << "a first start says so";
    LoopbackClient c(server.Port());
    ASSERT_TRUE(Stored(c.Post("/functions/tamurun_pushscore", PushBody("device-0001", "KEPT", 10))));
    EXPECT_EQ(c.Get("/health").status, 200);

    ASSERT_TRUE(std::filesystem::remove(db));
    for (int i = 0; i < 5; ++i) {
      const HttpReply r = c.Post("/functions/tamurun_pushscore", PushBody("device-0002", "LOST", 20 + i));
      EXPECT_EQ(r.status, 503) << r.body;
      EXPECT_FALSE(Stored(r));
    }
    const HttpReply health = c.Get("/health");
    EXPECT_EQ(health.status, 503);
    EXPECT_NE(health.body.find("removed or replaced"), std::string::npos) << health.body;
    EXPECT_NE(Slurp(log).find("was removed or replaced"), std::string::npos) << "and the log says so";
    const int status = server.Stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // A start where the leaderboard was kept refuses to begin an empty one.
  const lb::testkit::CommandResult again =
      lb::testkit::RunCommand(TR_SERVER_EXE, {"serve", "--listen", "127.0.0.1:0", "--database", db});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("is missing"), std::string::npos) << again.err;
  EXPECT_FALSE(std::filesystem::exists(db));
}

TEST(Durability, HealthFollowsWhetherPushesCanBeStored) {
  lb::testkit::TempDir dir("tamurun-full");
  const std::string db = dir / "board.db";
  // A file-size limit makes the disk full for the server alone.
  ServerProcess server(TR_SERVER_EXE, {"--database", db, "--no-rate-limits"}, dir / "server.log", [] {
    rlimit limit{256 * 1024, 256 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  LoopbackClient c(server.Port());
  EXPECT_EQ(c.Get("/health").status, 200);
  int stored = 0, refused = 0;
  for (int i = 0; i < 2000 && refused == 0; ++i) {
    const HttpReply r = c.Post("/functions/tamurun_pushscore", PushBody("device-" + std::to_string(10000 + i), "FULL", i));
    if (Stored(r)) {
      ++stored;
    } else {
      EXPECT_EQ(r.status, 503) << r.body;
      ++refused;
    }
  }
  ASSERT_GT(stored, 0);
  ASSERT_EQ(refused, 1) << "the disk never filled";
  const auto asked = std::chrono::steady_clock::now();
  const HttpReply health = c.Get("/health");
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1)) << "health never waits for the database";
  EXPECT_EQ(health.status, 503) << health.body;
  EXPECT_NE(health.body.find("writes fail"), std::string::npos) << health.body;
  // It stays so while nothing is pushed: the server's own probe writes fail too.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(c.Get("/health").status, 503);
}

}  // namespace
}  // namespace lbtest
