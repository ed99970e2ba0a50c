// The in-process leaderboard: the service's library on a file in the data folder, reached
// through the same calls as a server, its answers on later frames.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "online/MasterAWS.h"
#include "online/local/LocalLeaderboard.h"
#include "support/TestWorld.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// One id for the whole file, so the winner query asks about the same player whose score was
// pushed.
constexpr const char* kId = "3f2a9c0d1e8b4a7f9c6d5e4b3a2f1e0d";

// Gives each test a folder of its own, so no test sees scores stored by another.
struct LocalLeaderboardTest : ::testing::Test {
  LocalLeaderboardTest() {
    // The process id keeps parallel runs apart and the test name keeps tests of one run apart.
    // GoogleTest constructs the fixture while its test is current, so the name is already
    // available here.
    dir = fs::temp_directory_path() /
          ("tr-local-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a crashed run with the same process id may have left; remove_all does not fail
    // when the folder is absent.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // Runs after the test body has returned, when the worlds and leaderboards local to it are
  // already destroyed.
  ~LocalLeaderboardTest() override { fs::remove_all(dir); }

  // A game world whose leaderboard is the file `db`.
  std::unique_ptr<trtest::TestWorld> Game(const fs::path& db) {
    auto tw = std::make_unique<trtest::TestWorld>();
    // The in-process service takes the place of the network client, while MasterAWS above it is
    // used as in the game.
    tw->world.http = std::make_shared<LocalLeaderboard>(db.string());
    tw->world.CreateObject("MasterAWS").AddComponent<MasterAWS>();
    return tw;
  }
  // Makes a call and steps frames until its callback, which never runs inside the call.
  template <class Call>
  std::optional<LambdaResponse> Wait(trtest::TestWorld& tw, Call call) {
    // The callback writes to these locals by reference, which works because Wait stays in this
    // frame until the callback has run or ten seconds have passed.
    int calls = 0;
    std::optional<LambdaResponse> reply;
    call([&](const std::optional<LambdaResponse>& r) {
      ++calls;
      reply = r;
    });
    EXPECT_EQ(calls, 0);
    for (auto end = Clock::now() + std::chrono::seconds(10); calls == 0 && Clock::now() < end;) {
      tw.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(calls, 1);
    // Empty when the call failed. A refusal by the service is a value whose succeed is false, and
    // the tests below rely on that difference.
    return reply;
  }
  fs::path dir;
};

// The inner block destroys the first world before the second one opens the same file, so the
// second list can only come from what was stored on disk.
TEST_F(LocalLeaderboardTest, AScoreSentIsInTheListsAndKeptInTheFile) {
  {
    auto tw = Game(dir / "leaderboard.db");
    // Refers to the component of this block's world, so it must not be used after the block; the
    // second world looks up the current one again.
    auto& lb = *LeaderboardView::current;
    const auto pushed = Wait(*tw, [&](auto cb) { lb.PushHighscore(Highscore{kId, "TAMU FAN ", 1464, "1.0.0"}, cb); });
    ASSERT_TRUE(pushed);
    EXPECT_TRUE(pushed->succeed) << pushed->MessageText();
    const auto lists = Wait(*tw, [&](auto cb) { lb.GetTopTen(cb); });
    ASSERT_TRUE(lists);
    ASSERT_TRUE(lists->message.is_array());
    ASSERT_EQ(lists->message.size(), 1u);
    EXPECT_EQ(lists->message[0]["score"], 1464);
    EXPECT_EQ(lists->message2.size(), 1u);  // this week's list too
    const auto winner = Wait(*tw, [&](auto cb) { lb.GetWinnerInfo(kId, cb); });
    ASSERT_TRUE(winner);
    // A player who has not won still gets a reply, just not a successful one.
    EXPECT_FALSE(winner->succeed);
  }
  // A later start of the game finds the score in the same file.
  auto tw = Game(dir / "leaderboard.db");
  const auto lists = Wait(*tw, [&](auto cb) { LeaderboardView::current->GetTopTen(cb); });
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->message.size(), 1u);
}

TEST_F(LocalLeaderboardTest, ARefusedScoreIsAReplyWithItsReason) {
  auto tw = Game(dir / "leaderboard.db");
  const auto r = Wait(*tw, [&](auto cb) { LeaderboardView::current->PushHighscore(Highscore{kId, "", 5, "1.0.0"}, cb); });
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->succeed);
  EXPECT_FALSE(r->MessageText().empty());
}

TEST_F(LocalLeaderboardTest, AFileThatCannotBeOpenedFailsEachCallNamingIt) {
  std::vector<std::string> errors;
  // The sink holds a reference to errors, so it is removed before the assertions, where a failing
  // one would leave the test early.
  tr::Log::SetSink([&](bool error, std::string_view line) {
    if (error) errors.emplace_back(line);
  });
  fs::create_directories(dir / "taken");  // a folder where the file should be
  auto tw = Game(dir / "taken");
  EXPECT_FALSE(Wait(*tw, [&](auto cb) { LeaderboardView::current->GetTopTen(cb); }));
  // The second call checks that the failure is reported again and not only the first time: two
  // calls, two error lines.
  EXPECT_FALSE(Wait(*tw, [&](auto cb) { LeaderboardView::current->GetTopTen(cb); }));
  tr::Log::SetSink({});
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find((dir / "taken").string()), std::string::npos) << errors[0];
}

// Nothing polls before the block ends, so the destructor has to finish the queued score and drop
// both callbacks.
TEST_F(LocalLeaderboardTest, ClosingRightAfterASubmitStillStoresItAndCallsNobody) {
  int calls = 0;
  {
    LocalLeaderboard local((dir / "leaderboard.db").string());
    tr::HttpRequest r;
    r.url = "/functions/tamurun_pushscore";
    // Written by hand because this call bypasses MasterAWS. The first raw string ends with the
    // opening quote of the id and the second starts with its closing quote.
    r.body = R"({"id":")" + std::string(kId) + R"(","name":"LAST","score":77,"version":"1.0.0"})";
    local.Post(r, [&](const tr::HttpResult&) { ++calls; });
    r.url = "/functions/nothing";
    local.Post(r, [&](const tr::HttpResult&) { ++calls; });
  }
  EXPECT_EQ(calls, 0);
  auto tw = Game(dir / "leaderboard.db");
  const auto lists = Wait(*tw, [&](auto cb) { LeaderboardView::current->GetTopTen(cb); });
  ASSERT_TRUE(lists);
  ASSERT_EQ(lists->message.size(), 1u);
  EXPECT_EQ(lists->message[0]["score"], 77);
}

// Another process holding the file keeps the worker waiting on SQLite's busy timeout; the game's
// exit waits for it only a bounded time, and says so.
TEST_F(LocalLeaderboardTest, ClosingWhileTheWorkerIsStuckEndsInBoundedTimeAndSaysSo) {
  const fs::path db = dir / "leaderboard.db";
  {
    auto tw = Game(db);
    ASSERT_TRUE(Wait(*tw, [&](auto cb) { LeaderboardView::current->GetTopTen(cb); }));
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::vector<std::string> errors;
  tr::Log::SetSink([&](bool error, std::string_view line) {
    if (error) errors.emplace_back(line);
  });
  const auto start = Clock::now();
  {
    LocalLeaderboard local(db.string());
    tr::HttpRequest r;
    r.url = "/functions/tamurun_pushscore";
    r.body = R"({"id":")" + std::string(kId) + R"(","name":"LATE","score":5,"version":"1.0.0"})";
    local.Post(r, [](const tr::HttpResult&) {});
  }
  const auto took = Clock::now() - start;
  tr::Log::SetSink({});
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  // Well under SQLite's own busy timeout (5 s), which the worker is still waiting out.
  EXPECT_LT(took, std::chrono::milliseconds(LocalLeaderboard::kStopWaitMs + 2500));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(db.string()), std::string::npos) << errors[0];
}

// The simulator's mode: every answer on the frame after its call, however long the store takes.
TEST_F(LocalLeaderboardTest, SteadyAnswersComeOnTheNextFrameAlways) {
  LocalLeaderboard local((dir / "leaderboard.db").string(), true);
  std::vector<std::string> order;
  tr::HttpRequest r;
  r.url = "/functions/tamurun_pushscore";
  r.body = R"({"id":")" + std::string(kId) + R"(","name":"ACE","score":9,"version":"1.0.0"})";
  local.Poll();  // this frame's poll has run; the calls below belong to the next one
  // Each callback records its own word, so the final comparison checks both the outcome and the
  // order of the answers.
  local.Post(r, [&](const tr::HttpResult& res) { order.push_back(res.body ? "push" : "push failed"); });
  r.url = "/functions/tamurun_getscores";
  r.body = R"({"request": "topscores", "version":"1.0.0"})";
  local.Post(r, [&](const tr::HttpResult& res) { order.push_back(res.body ? "scores" : "no scores"); });
  r.url = "/elsewhere";
  local.Post(r, [&](const tr::HttpResult& res) { order.push_back(res.body ? "?" : "refused"); });
  local.Poll();
  EXPECT_TRUE(order.empty());
  local.Poll();
  // The refused address needs no store, yet it must not overtake the two calls made before it.
  EXPECT_EQ(order, (std::vector<std::string>{"push", "scores", "refused"}));
  EXPECT_EQ(local.InFlight(), 0u);
}

TEST_F(LocalLeaderboardTest, AnAddressThatIsNoFunctionIsRefused) {
  LocalLeaderboard local((dir / "leaderboard.db").string());
  std::vector<tr::HttpResult> results;
  tr::HttpRequest r;
  r.body = "{}";
  for (const char* url : {"/health", "/functions/tamurun_nothing"}) {
    r.url = url;
    local.Post(r, [&](const tr::HttpResult& res) { results.push_back(res); });
  }
  for (auto end = Clock::now() + std::chrono::seconds(10); results.size() < 2 && Clock::now() < end;) {
    local.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Must stop the test on failure, since both results are indexed next. They are expected in the
  // order of the calls: /health first, then the unknown function.
  ASSERT_EQ(results.size(), 2u);
  // An address outside the functions path fails like a transport error, with no body at all.
  EXPECT_FALSE(results[0].body);
  ASSERT_TRUE(results[1].body);  // an unknown function is the service's own refusal
  EXPECT_NE(results[1].body->find("\"succeed\":false"), std::string::npos) << *results[1].body;
}

}  // namespace
