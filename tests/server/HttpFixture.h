/*
 * Runs the whole server inside the test process: a request goes from the loopback client through
 * HttpServer to a Leaderboard over a store in a temporary directory. A test calls Start first,
 * with its own options if it needs them, because client, server and board are null until then. The
 * body helpers join strings without escaping, so a test can put raw bytes or JSON escapes into a
 * field.
 */
#pragma once
// A real HttpServer on a loopback port over a SQLite store, with its request log captured.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Leaderboard.h"
#include "server/SqliteStore.h"
#include "server/Week.h"
#include "server/http/HttpServer.h"
#include "server/testkit/LoopbackClient.h"
#include "server/testkit/ServerProcess.h"

namespace lbtest {

// Plain pushes listed, as a server for clients that send no proof.
inline lb::LeaderboardOptions Listing() {
  lb::LeaderboardOptions o;
  o.acceptUnproven = true;
  return o;
}

inline lb::HttpOptions Unlimited() {
  lb::HttpOptions o;
  o.port = 0;
  o.threads = 2;
  // Zero means no limit.
  o.limits = {0, 0, 0, 0, 0};
  return o;
}

class HttpTest : public testing::Test {
 protected:
  void Start(lb::HttpOptions options = Unlimited(), lb::LeaderboardOptions boardOptions = Listing()) {
    options.port = 0;
    // The callback can run on a server thread while the test reads the lines, so both sides take
    // logMutex.
    options.log = [this](const std::string& line) {
      std::lock_guard lock(logMutex);
      log.push_back(line);
    };
    board = std::make_unique<lb::Leaderboard>(store, boardOptions);
    server = std::make_unique<lb::HttpServer>(*board, store, options);
    server->Start();
    client = std::make_unique<lb::testkit::LoopbackClient>(server->Port());
  }
  // The reverse of Start's order, because the server holds a reference to the board. The server
  // also has to go before the members do: its log callback uses log and logMutex, which are
  // destroyed first.
  void TearDown() override {
    client.reset();
    server.reset();
    board.reset();
  }
  std::vector<std::string> Log() {
    std::lock_guard lock(logMutex);
    return log;
  }

  lb::testkit::TempDir dir{"tamurun-http"};
  // Opened inside dir, so dir has to be declared before it.
  lb::SqliteStore store{dir / "board.db"};
  std::unique_ptr<lb::Leaderboard> board;
  std::unique_ptr<lb::HttpServer> server;
  std::unique_ptr<lb::testkit::LoopbackClient> client;
  std::mutex logMutex;
  std::vector<std::string> log;
};

inline std::string PushBody(const std::string& id, const std::string& name = "TAMU", int score = 100) {
  return R"({"id":")" + id + R"(","name":")" + name + R"(","score":)" + std::to_string(score) + R"(,"version":"1.0"})";
}
inline std::string EnvelopeBody(const std::string& request) { return R"({"request": ")" + request + R"(", "version":"1.0"})"; }

}  // namespace lbtest
