// The two stores: ranking rules, winners, removal and concurrent pushes, the same on both.
#include <thread>
#include <vector>

#include "StoreFixture.h"
#include "server/Week.h"

namespace lbtest {
namespace {

// Checks the ranking, award and removal rules of a store through its public calls, once per store
// kind. The fixture gives every test an empty store, and its Push waits for the store's answer, so
// a score is in place before the next line runs. Times are offsets of a few milliseconds from the
// start of one of two adjacent weeks, which decides both the week a score counts for and who came
// first in a tie.
constexpr std::int64_t kMonday = 1797811200000;  // 2026-12-21T00:00:00Z
constexpr std::int64_t kLastWeek = kMonday - lb::kWeekMs;

// Keeps the order of the entries, so comparing the result checks the ranking as well as the names
// and scores.
std::vector<std::pair<std::string, std::int32_t>> Names(const std::vector<lb::Entry>& entries) {
  std::vector<std::pair<std::string, std::int32_t>> out;
  for (const lb::Entry& e : entries) out.emplace_back(e.name, e.score);
  return out;
}

TEST_P(StoreTest, RanksEachDeviceOnceByItsBestWithThatScoresName) {
  ASSERT_TRUE(Push("device-aaaa", "A1", 100, kMonday + 1));
  ASSERT_TRUE(Push("device-aaaa", "A2", 300, kMonday + 2));
  ASSERT_TRUE(Push("device-aaaa", "A3", 300, kMonday + 5));  // a tie keeps the earlier score
  ASSERT_TRUE(Push("device-aaaa", "A4", 200, kMonday + 6));
  ASSERT_TRUE(Push("device-bbbb", "B", 300, kMonday + 3));  // same score, later: ranks below A
  ASSERT_TRUE(Push("device-cccc", "C", 50, kMonday + 4));
  ASSERT_TRUE(Push("device-dddd", "D-OLD", 1000, kLastWeek + 10));
  ASSERT_TRUE(Push("device-aaaa", "A-OLD", 5000, kLastWeek + 20));

  using V = std::vector<std::pair<std::string, std::int32_t>>;
  // Without a week, each device counts once with its best of all weeks: device-aaaa shows 5000
  // from last week, not its 300 from this one.
  EXPECT_EQ(Names(store->Top(std::nullopt, 100)), (V{{"A-OLD", 5000}, {"D-OLD", 1000}, {"B", 300}, {"C", 50}}));
  // A2 came at +2 and B at +3, so A2 leads at 300 each. Had the equal score at +5 replaced A2, B
  // would rank first.
  EXPECT_EQ(Names(store->Top(kMonday, 100)), (V{{"A2", 300}, {"B", 300}, {"C", 50}}));
  EXPECT_EQ(Names(store->Top(kLastWeek, 100)), (V{{"A-OLD", 5000}, {"D-OLD", 1000}}));
  EXPECT_EQ(Names(store->Top(kMonday, 2)), (V{{"A2", 300}, {"B", 300}}));
  EXPECT_TRUE(store->Top(kMonday + lb::kWeekMs, 100).empty());
  EXPECT_EQ(store->Top(kMonday, 1).at(0).id, "device-aaaa");
}

TEST_P(StoreTest, AwardsAWeekOnceAndTheCodeStays) {
  int made = 0;
  // Numbers the codes, so a newly made one can't equal an earlier one and the comparisons below
  // can tell them apart.
  auto code = [&] { return "CODE" + std::to_string(++made) + "XXXXX"; };
  EXPECT_FALSE(store->AwardWeek(kLastWeek, code));  // nobody played
  ASSERT_TRUE(Push("device-aaaa", "A", 10, kLastWeek + 1));
  ASSERT_TRUE(Push("device-bbbb", "B", 20, kLastWeek + 2));
  // This 30 falls in the next week. If it counted for last week, device-aaaa would win there
  // instead of device-bbbb with 20.
  ASSERT_TRUE(Push("device-aaaa", "A", 30, kMonday + 1));

  std::optional<lb::Award> first = store->AwardWeek(kLastWeek, code);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->id, "device-bbbb");
  EXPECT_TRUE(first->fresh);
  // Awarding the same week again gives back the stored award, with fresh now false.
  std::optional<lb::Award> again = store->AwardWeek(kLastWeek, code);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->code, first->code);
  EXPECT_FALSE(again->fresh);
  EXPECT_EQ(store->WinnerCode("device-bbbb"), first->code);
  EXPECT_FALSE(store->WinnerCode("device-aaaa"));
  EXPECT_FALSE(store->WinnerCode("device-never"));

  // A device that wins again is told its latest code.
  ASSERT_TRUE(Push("device-bbbb", "B", 99, kMonday + 2));
  // In this week device-bbbb wins with 99 against 30, so it now holds two awards and WinnerCode
  // must choose the later.
  std::optional<lb::Award> later = store->AwardWeek(kMonday, code);
  ASSERT_TRUE(later);
  EXPECT_EQ(store->WinnerCode("device-bbbb"), later->code);
  EXPECT_NE(later->code, first->code);
}

TEST_P(StoreTest, RemovingADeviceTakesAllItsScoresAndItsAward) {
  ASSERT_TRUE(Push("device-aaaa", "A", 10, kLastWeek + 1));
  ASSERT_TRUE(Push("device-aaaa", "A", 20, kMonday + 1));
  ASSERT_TRUE(Push("device-bbbb", "B", 5, kMonday + 2));
  ASSERT_TRUE(Push("device-dddd", "D", 3, kLastWeek + 2));
  int n = 0;
  auto code = [&] { return "CODE" + std::to_string(++n); };
  ASSERT_EQ(store->AwardWeek(kLastWeek, code)->id, "device-aaaa");
  // Two scores go, one from each week; the count covers scores, not devices.
  EXPECT_EQ(store->RemoveDevice("device-aaaa"), 2u);
  EXPECT_FALSE(store->WinnerCode("device-aaaa")) << "a removed device keeps no prize";
  // The award went with its device, so the week is open again: device-dddd wins with 3 and the
  // award counts as fresh.
  const std::optional<lb::Award> again = store->AwardWeek(kLastWeek, code);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->id, "device-dddd") << "the week goes to the best device left";
  EXPECT_TRUE(again->fresh);
  EXPECT_EQ(store->RemoveDevice("device-dddd"), 1u);
  // Removing a device that is already gone is no error and reports 0.
  EXPECT_EQ(store->RemoveDevice("device-aaaa"), 0u);
  using V = std::vector<std::pair<std::string, std::int32_t>>;
  EXPECT_EQ(Names(store->Top(std::nullopt, 100)), (V{{"B", 5}}));
  EXPECT_EQ(Names(store->Top(kMonday, 100)), (V{{"B", 5}}));
  EXPECT_TRUE(store->Top(kLastWeek, 100).empty());
  // Names are data, not SQL.
  ASSERT_TRUE(Push("device-cccc", "'); DROP--", 7, kMonday + 3));
  EXPECT_EQ(Names(store->Top(kMonday, 100)), (V{{"'); DROP--", 7}, {"B", 5}}));
}

TEST_P(StoreTest, ConcurrentPushesAreAllStored) {
  constexpr int kThreads = 16, kEach = 40;
  std::vector<std::thread> threads;
  std::atomic<int> stored{0};
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        // Every push has its own device and score: i stays below 40, so t * 1000 + i never
        // repeats, and t * 40 + i runs from 0 to 639. A shared device would be ranked once and
        // hide a lost push.
        if (Push("device-" + std::to_string(t * 1000 + i) + "-x", "P", t * kEach + i, kMonday + i)) ++stored;
      }
    });
  }
  // All threads must be done before the count and the ranking are read.
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(stored.load(), kThreads * kEach);
  const std::vector<lb::Entry> all = store->Top(std::nullopt, 10000);
  ASSERT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
  // The highest score is 15 * 40 + 39 = 639, one less than the 640 pushes.
  EXPECT_EQ(all.front().score, kThreads * kEach - 1);
  EXPECT_TRUE(store->Healthy());
}

// Runs each TEST_P above once per store; the PostgreSQL runs are skipped where it is not
// installed.
INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, testing::Values(StoreKind::kSqlite, StoreKind::kPostgres), KindName);

}  // namespace
}  // namespace lbtest
