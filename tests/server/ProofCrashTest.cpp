// Proofs are replayed while the server is killed with SIGKILL and started again on the same
// database: every proof it acknowledged as proven is stored with its run and listed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "server/testkit/LoopbackClient.h"
#include "server/testkit/ServerProcess.h"

namespace {

// Eight threads each loop through asking for a ticket, sending a proof built on it and noting the
// score when the reply says proven. Meanwhile the main thread starts a server on one database
// file, publishes its port and kills it after a random delay, twelve times over. Once the threads
// have joined, the noted scores are compared with the database rows and with the output of the
// scores command.
constexpr int kProvers = 8;
constexpr int kCycles = 12;

TEST(ProofCrash, AcknowledgedProvenScoresSurviveSigkill) {
  lb::testkit::TempDir dir("tamurun-proof-crash");
  const std::string db = dir / "board.db";
  // Zero means no server has started yet. Between a kill and the next start it still holds the old
  // port, and failed requests simply lead to another round.
  std::atomic<int> port{0};
  std::atomic<bool> done{false};
  // Sized up front and never resized; each thread appends only to its own element and the main
  // thread reads after the joins, so no lock is needed.
  std::vector<std::vector<int>> proven(kProvers);
  std::vector<std::thread> provers;
  for (int w = 0; w < kProvers; ++w) {
    provers.emplace_back([&, w] {
      const std::string id = "proof-crash-" + std::to_string(w);
      int next = 1;
      while (!done.load()) {
        const int p = port.load();
        if (p == 0) {
          std::this_thread::yield();
          continue;
        }
        lb::testkit::LoopbackClient client(p, 5000);
        const lb::testkit::HttpReply t =
            client.Post("/functions/tamurun_startrun", nlohmann::json{{"id", id}, {"version", TR_GAME_VERSION}}.dump());
        // With exceptions off, an empty or cut-off body gives a discarded value that fails
        // is_object below. A throw here would leave the thread and end the whole process.
        const nlohmann::json ticket = nlohmann::json::parse(t.body, nullptr, false);
        if (t.status != 200 || !ticket.is_object() || ticket["succeed"] != true) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          continue;
        }
        // Counts up even when the proof gets no answer, so an id and score pair names a single
        // attempt.
        const int score = next++;
        const nlohmann::json said = {{"score", score}, {"seed", ticket["message"]["seed"]}, {"playedNs", 1}};
        const nlohmann::json proof = {{"ticket", ticket["message"]["ticket"]},
                                      {"id", id},
                                      {"name", "KILL"},
                                      {"score", score},
                                      {"version", TR_GAME_VERSION},
                                      {"recording", "{\"standin\":" + said.dump() + "}\n{\"end\":{\"frames\":1}}\n"}};
        const lb::testkit::HttpReply r = client.Post("/functions/tamurun_pushrun", proof.dump());
        // A proof that was stored but not answered before the kill is not noted, so it cannot
        // count as lost.
        if (r.status == 200 && r.body.find("\"proven\"") != std::string::npos) proven[w].push_back(score);
      }
    });
  }
  std::mt19937 rng(20270101);
  std::uniform_int_distribution<int> killAfterMs(20, 300);
  for (int c = 0; c < kCycles; ++c) {
    lb::testkit::ServerProcess server(TR_SERVER_EXE, {"--database", db, "--no-rate-limits", "--threads", "2", "--verifier",
                                                      TR_STANDIN_VERIFIER, "--verify-workers", "4"});
    port = server.Port();
    std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(rng)));
    ASSERT_TRUE(WIFSIGNALED(server.Stop(SIGKILL))) << "cycle " << c;
  }
  done = true;
  for (std::thread& t : provers) t.join();

  sqlite3* conn = nullptr;
  ASSERT_EQ(sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::set<std::pair<std::string, int>> stored;
  sqlite3_stmt* st = nullptr;
  // The join drops a score that has no run with the same seq, so such a score is counted as lost
  // too.
  ASSERT_EQ(sqlite3_prepare_v2(conn, "SELECT s.id, s.score FROM runs r JOIN scores s ON s.seq = r.seq", -1, &st, nullptr),
            SQLITE_OK);
  while (sqlite3_step(st) == SQLITE_ROW)
    stored.emplace(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_int(st, 1));
  sqlite3_finalize(st);
  sqlite3_close(conn);
  std::size_t total = 0, lost = 0;
  for (int w = 0; w < kProvers; ++w)
    for (int s : proven[w]) {
      ++total;
      lost += stored.count({"proof-crash-" + std::to_string(w), s}) ? 0 : 1;
    }
  std::printf("proof crash: %d SIGKILL cycles, %zu proofs acknowledged as proven, %zu lost\n", kCycles, total, lost);
  EXPECT_EQ(lost, 0u) << "proven scores missing after SIGKILL";
  // Guards against a pass with nothing tested: at least 13 acknowledged proofs are needed for 12
  // cycles.
  EXPECT_GT(total, static_cast<std::size_t>(kCycles)) << "the provers hardly got through";
  // And the lists show them: each device's best is its highest proven score.
  const lb::testkit::CommandResult list = lb::testkit::RunCommand(TR_SERVER_EXE, {"scores", "--database", db});
  for (int w = 0; w < kProvers; ++w) {
    // A prover with no acknowledged proof may have no row to find.
    if (proven[w].empty()) continue;
    EXPECT_NE(list.out.find("\tKILL\tproof-crash-" + std::to_string(w) + "\n"), std::string::npos) << list.out;
  }
}

}  // namespace
