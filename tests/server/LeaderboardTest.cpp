// The three functions as the game reads them, on a real SQLite store with a clock the test moves.
#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "server/Leaderboard.h"
#include "server/SqliteStore.h"
#include "server/Week.h"
#include "server/testkit/ServerProcess.h"

namespace {

// Runs the leaderboard in-process on a real SQLite file and checks its replies to pushes, list
// reads and winner checks. Requests are built as JSON text, go through Call into the board and
// come back parsed. The board's clock reads the fixture's now, so a test crosses a cache age or a
// week boundary by assigning to it. In a list reply, message holds the all-time list and message2
// the current week's.
constexpr std::int64_t kMonday = 1797811200000;  // 2026-12-21T00:00:00Z

std::string Push(const std::string& id, const std::string& name, int score, const std::string& version = "1.0") {
  return nlohmann::json{{"id", id}, {"name", name}, {"score", score}, {"version", version}}.dump();
}
// The request text is pasted in without JSON escaping, unlike in Push, so callers must pass text
// free of quotes and backslashes.
std::string Envelope(const std::string& request, const std::string& version = "1.0") {
  return R"({"request": ")" + request + R"(", "version":")" + version + R"("})";
}

class LeaderboardTest : public testing::Test {
 protected:
  // A derived fixture can preset options; the two set here are overwritten. The clock captures
  // this and reads now at each call, so changing now needs no new board.
  explicit LeaderboardTest(lb::LeaderboardOptions options = {}) {
    options.acceptUnproven = true;  // the lists' rules, on plain pushes
    options.clock = [this] { return now; };
    board = std::make_unique<lb::Leaderboard>(store, options);
  }
  nlohmann::json Call(const std::string& fn, const std::string& body) {
    return nlohmann::json::parse(board->CallAndWait(fn, body).Body());
  }
  nlohmann::json Scores() { return Call("tamurun_getscores", Envelope("topscores")); }

  std::int64_t now = kMonday + 1000;
  // Declaration order matters: the store's file lives in dir and the board uses the store.
  // Destruction runs in reverse, so the directory goes after both.
  lb::testkit::TempDir dir{"tamurun-board"};
  lb::SqliteStore store{dir / "board.db"};
  std::unique_ptr<lb::Leaderboard> board;
};

TEST_F(LeaderboardTest, RepliesInTheGamesFormat) {
  nlohmann::json pushed = Call("tamurun_pushscore", Push("device-0001", "TAMU", 1200));
  EXPECT_EQ(pushed["succeed"], true);
  EXPECT_TRUE(pushed.contains("message"));
  Call("tamurun_pushscore", Push("device-0002", "ANNE!", 900));
  Call("tamurun_pushscore", Push("device-0003", " SPACED ", 800));

  const std::string body = board->CallAndWait("tamurun_getscores", Envelope("topscores")).Body();
  const nlohmann::json scores = nlohmann::json::parse(body);
  EXPECT_EQ(scores["succeed"], true);
  const nlohmann::json expected =
      nlohmann::json::parse(R"([{"name":"TAMU","score":1200},{"name":"ANNE!","score":900},{"name":" SPACED ","score":800}])");
  EXPECT_EQ(scores["message"], expected) << "names are kept as sent, spaces and all";
  EXPECT_EQ(scores["message2"], expected);
  EXPECT_EQ(body.find("device-"), std::string::npos) << "device ids never leave the server";
  EXPECT_NE(body.find("ANNE!"), std::string::npos) << "non-ASCII names are sent as they are";

  const nlohmann::json refused = Call("tamurun_pushscore", Push("device-0001", "", 1));
  EXPECT_EQ(refused["succeed"], false);
  EXPECT_TRUE(refused["message"].is_string());
  EXPECT_EQ(Call("tamurun_nosuch", "{}")["succeed"], false);
}

TEST_F(LeaderboardTest, ListsAreCachedUntilAPushAndAtMostCacheMs) {
  // This read leaves an empty list in the cache, which the push below has to drop.
  EXPECT_TRUE(Scores()["message"].empty());
  Call("tamurun_pushscore", Push("device-0001", "ONE", 10));
  EXPECT_EQ(Scores()["message"].size(), 1u) << "a push through the board invalidates at once";

  // Written behind the board's back (another server on the same database): shown once the
  // cached copy is older than cacheMs.
  std::promise<bool> done;
  // The store answers through a callback, so the promise holds the test until the row is written.
  // The clock has not moved, so the next read still gets the one-entry copy.
  store.Push({"device-0002", "TWO", 20, "1.0"}, now, [&](bool ok) { done.set_value(ok); });
  ASSERT_TRUE(done.get_future().get());
  EXPECT_EQ(Scores()["message"].size(), 1u);
  now += 1000;
  EXPECT_EQ(Scores()["message"].size(), 2u);
}

TEST_F(LeaderboardTest, TheWeekTurnsAtMondayMidnightUtc) {
  now = kMonday - 1;  // Sunday 23:59:59.999
  Call("tamurun_pushscore", Push("device-0001", "SUNDAY", 10));
  EXPECT_EQ(Scores()["message2"].size(), 1u);
  // Only one millisecond passes, far less than the 1000 the cache test steps over, so it is the
  // change of week that empties message2.
  now = kMonday;
  const nlohmann::json scores = Scores();
  EXPECT_TRUE(scores["message2"].empty()) << "a new week starts empty, even from a cached copy";
  EXPECT_EQ(scores["message"].size(), 1u);
}

class VersionedLeaderboardTest : public LeaderboardTest {
 protected:
  // Static because it runs as an argument to the base constructor, before the fixture's members
  // exist.
  static lb::LeaderboardOptions Oldest() {
    lb::LeaderboardOptions o;
    o.oldestVersion = "1.2";
    return o;
  }
  VersionedLeaderboardTest() : LeaderboardTest(Oldest()) {}
};

TEST_F(VersionedLeaderboardTest, WinnerCheckAnswersVersionThenCode) {
  now = kMonday - lb::kWeekMs + 5;
  Call("tamurun_pushscore", Push("device-0001", "WIN", 99, "1.2"));
  // 1.10 meets the minimum of 1.2 because 10 is greater than 2 as a number; as text it would sort
  // below.
  Call("tamurun_pushscore", Push("device-0002", "LOSE", 9, "1.10"));
  // Moves into the following week, since awarding a week still in progress throws.
  now = kMonday + 5;
  std::optional<lb::Award> award = board->AwardWeek(kMonday - lb::kWeekMs);
  ASSERT_TRUE(award);
  EXPECT_EQ(award->code.size(), 10u);

  const nlohmann::json winner = Call("tamurun_getwinner", Envelope("device-0001", "1.2.0"));
  EXPECT_EQ(winner["succeed"], true);
  EXPECT_EQ(winner["message"], award->code);
  // The version check comes first, winner or not.
  EXPECT_EQ(Call("tamurun_getwinner", Envelope("device-0001", "1.1.9"))["message"], "oldversion");
  EXPECT_EQ(Call("tamurun_getwinner", Envelope("device-9999", "1"))["message"], "oldversion");
  // A device that never played and one that never won cannot be told apart.
  const std::string loser = board->CallAndWait("tamurun_getwinner", Envelope("device-0002", "1.2")).Body();
  const std::string stranger = board->CallAndWait("tamurun_getwinner", Envelope("device-9999", "1.2")).Body();
  // Compares the raw reply text, so a difference in any field or its order would show.
  EXPECT_EQ(loser, stranger);
  EXPECT_EQ(nlohmann::json::parse(loser)["succeed"], false);

  // Old versions cannot push; the week in progress cannot be awarded.
  EXPECT_EQ(Call("tamurun_pushscore", Push("device-0003", "OLD", 5, "1.1"))["message"], "oldversion");
  EXPECT_THROW(board->AwardWeek(kMonday), std::invalid_argument);
}

}  // namespace
