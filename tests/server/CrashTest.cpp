// Sixteen writers push while the server is killed with SIGKILL at random moments and started again
// on the same database: every acknowledged push is there and nothing is half-written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "server/testkit/LoopbackClient.h"
#include "server/testkit/ServerProcess.h"

namespace {

constexpr int kWriters = 16;

std::string Push(const std::string& id, int score) {
  return R"({"id":")" + id + R"(","name":"DRAIN","score":)" + std::to_string(score) + R"(,"version":"1.0"})";
}

int Cycles() {
  // TR_CRASH_CYCLES lowers the count for a quick local run; CI runs the full 200.
  const char* env = std::getenv("TR_CRASH_CYCLES");
  // atoi() gives 0 for text that is not a number, so "abc", "0" and "-5" all end up as one cycle
  // and the test never runs without a kill.
  return env ? std::max(1, std::atoi(env)) : 200;
}

// Returns every column as text, with SQL NULL spelled out as "NULL", so results can be compared
// with plain string tables.
std::vector<std::vector<std::string>> Rows(sqlite3* db, const char* sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3_stmt* st = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      // SQLite owns this text and may drop it at the next step, so it is copied into the row at
      // once.
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      row.emplace_back(t ? t : "NULL");
    }
    rows.push_back(std::move(row));
  }
  // A statement left open would keep sqlite3_close() from closing the connection.
  sqlite3_finalize(st);
  return rows;
}

TEST(Crash, AcknowledgedPushesSurviveSigkill) {
  lb::testkit::TempDir dir("tamurun-crash");
  const std::string db = dir / "board.db";
  std::atomic<int> port{0};
  std::atomic<bool> done{false};
  std::vector<std::vector<int>> acked(kWriters);
  std::atomic<long> attempts{0};

  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      const std::string id = "crash-writer-" + std::to_string(w);
      int next = 0, clientPort = 0;
      std::unique_ptr<lb::testkit::LoopbackClient> client;
      while (!done.load()) {
        const int p = port.load();
        if (p == 0) {
          std::this_thread::yield();
          continue;
        }
        if (p != clientPort || !client) {
          client = std::make_unique<lb::testkit::LoopbackClient>(p, 2000);
          clientPort = p;
        }
        const int score = next++;
        ++attempts;
        lb::testkit::HttpReply r =
            client->Post("/functions/tamurun_pushscore",
                         R"({"id":")" + id + R"(","name":"CRASH","score":)" + std::to_string(score) + R"(,"version":"1.0"})");
        if (r.status == 200 && r.body.find("\"succeed\":true") != std::string::npos) {
          acked[w].push_back(score);
        } else if (r.status == 0) {
          // Killed or not up yet: back off a little instead of spinning on refused connections.
          client.reset();
          std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
      }
    });
  }

  std::mt19937 rng(20261224);
  std::uniform_int_distribution<int> killAfterUs(0, 30000);
  const auto start = std::chrono::steady_clock::now();
  const int cycles = Cycles();
  for (int c = 0; c < cycles; ++c) {
    lb::testkit::ServerProcess server(TR_SERVER_EXE,
                                      {"--accept-unproven", "--database", db, "--no-rate-limits", "--threads", "2"});
    port = server.Port();
    // A random moment: while pushes are queued, committing or being answered.
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(rng)));
    const int status = server.Stop(SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status)) << "cycle " << c;
  }
  done = true;
  for (std::thread& t : writers) t.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  sqlite3* conn = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &conn), SQLITE_OK);
  EXPECT_EQ(Rows(conn, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
  std::map<std::string, std::set<int>> stored;
  for (const auto& row : Rows(conn, "SELECT id, score, name, version FROM scores")) {
    EXPECT_EQ(row[2], "CRASH");
    EXPECT_EQ(row[3], "1.0");
    stored[row[0]].insert(std::stoi(row[1]));
  }
  // The per-device bests agree with the record of every push: no push is half applied.
  for (const auto& row : Rows(conn, "SELECT b.id, b.score, (SELECT max(score) FROM scores s WHERE s.id = b.id) FROM best_all b"))
    EXPECT_EQ(row[1], row[2]) << row[0];
  EXPECT_EQ(Rows(conn, "SELECT count(*) FROM best_all")[0][0], std::to_string(stored.size()));
  sqlite3_close(conn);

  std::size_t total = 0, lost = 0;
  for (int w = 0; w < kWriters; ++w) {
    const std::set<int>& have = stored["crash-writer-" + std::to_string(w)];
    for (int s : acked[w]) lost += have.count(s) ? 0 : 1;
    total += acked[w].size();
  }
  EXPECT_EQ(lost, 0u) << "acknowledged pushes missing after SIGKILL";
  EXPECT_GT(total, static_cast<std::size_t>(cycles)) << "the writers hardly got through";
  std::printf("crash: %d SIGKILL cycles in %.1f s, %ld pushes tried, %zu acknowledged, %zu lost\n", cycles, seconds,
              attempts.load(), total, lost);
}

}  // namespace

// A stop asked for while kept-alive connections keep pushing: every parked push is answered or
// refused first, and the server ends cleanly instead of aborting with connections asleep. Clients
// wait as long as a loaded machine may need, so that only the server decides how this ends.
TEST(Crash, SigtermUnderPushTrafficStopsCleanly) {
  lb::testkit::TempDir dir("tamurun-stop");
  const std::string db = dir / "board.db";
  for (int round = 0; round < 4; ++round) {
    const std::string log = dir / ("server-" + std::to_string(round) + ".log");
    lb::testkit::ServerProcess server(TR_SERVER_EXE,
                                      {"--accept-unproven", "--database", db, "--no-rate-limits", "--threads", "4"}, log);
    const int port = server.Port();
    std::atomic<bool> done{false};
    std::atomic<long> answered{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 16; ++w) {
      writers.emplace_back([&, w] {
        lb::testkit::LoopbackClient client(port, 30000);
        const std::string id = "stop-writer-" + std::to_string(w);
        for (int score = 0; !done.load(); ++score) {
          const lb::testkit::HttpReply r =
              client.Post("/functions/tamurun_pushscore",
                          R"({"id":")" + id + R"(","name":"STOP","score":)" + std::to_string(score) + R"(,"version":"1.0"})");
          if (r.status == 0) break;  // the server has gone
          EXPECT_TRUE(r.status == 200 || r.status == 503) << r.status;
          ++answered;
        }
      });
    }
    // Enough traffic that pushes are parked when the stop comes, however slowly they start.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (answered.load() < 200 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int status = server.Stop(SIGTERM);
    done = true;
    for (std::thread& t : writers) t.join();
    std::ifstream said(log);
    std::string tail, line;
    while (std::getline(said, line))
      if (line.find(" ms") == std::string::npos && line.find("ms") == std::string::npos) tail += line + "\n";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": status " << status << "\n" << tail;
  }
}

// Pushes parked on a commit when their clients vanish, and kept-alive clients whose pushes are in
// flight when the stop comes: the first cost the stop nothing, the second get their answers.
TEST(Crash, AStopAnswersWhatIsInFlightAndWaitsForNoVanishedClient) {
  lb::testkit::TempDir dir("tamurun-drain");
  const std::string db = dir / "board.db";
  lb::testkit::ServerProcess server(TR_SERVER_EXE, {"--database", db, "--no-rate-limits", "--threads", "2"});
  const int port = server.Port();
  {
    lb::testkit::LoopbackClient warm(port);
    ASSERT_EQ(warm.Post("/functions/tamurun_pushscore", Push("drain-warm-01", 1)).status, 200);
  }
  // Another writer holds the database, so commits wait (within SQLite's busy timeout).
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto release = [&] { ASSERT_EQ(sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK); };

  // Clients that send a push and leave during its commit.
  for (int i = 0; i < 8; ++i) {
    const int fd = lb::testkit::Dial(port);
    ASSERT_GE(fd, 0);
    const std::string body = Push("drain-gone-" + std::to_string(10 + i), i);
    const std::string req =
        "POST /functions/tamurun_pushscore HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
        body;
    ASSERT_EQ(send(fd, req.data(), req.size(), MSG_NOSIGNAL), static_cast<ssize_t>(req.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    close(fd);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  release();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // their answers find nobody

  // Kept-alive clients with pushes in flight when the stop comes.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::vector<int> statuses(6, -1);
  std::vector<std::thread> inFlight;
  std::vector<std::unique_ptr<lb::testkit::LoopbackClient>> clients;
  for (int i = 0; i < 6; ++i) {
    clients.push_back(std::make_unique<lb::testkit::LoopbackClient>(port, 30000));
    ASSERT_EQ(clients.back()->Get("/health").status, 200);  // connected and kept alive
  }
  for (int i = 0; i < 6; ++i) {
    inFlight.emplace_back([&, i] {
      statuses[i] = clients[i]->Post("/functions/tamurun_pushscore", Push("drain-kept-" + std::to_string(10 + i), i)).status;
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto start = std::chrono::steady_clock::now();
  kill(server.Pid(), SIGTERM);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  release();
  for (std::thread& t : inFlight) t.join();
  const int status = server.Stop(SIGTERM);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  sqlite3_close(holder);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(statuses[i], 200) << "client " << i << " got a reset, not its answer";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_LT(seconds, 10.0) << "the stop waited for clients that had gone";
}
