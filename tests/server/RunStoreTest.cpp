// Tickets and proven runs in both stores: a ticket is taken once, by its device, before it expires;
// plain pushes stay out of the lists; a proven one is listed with its run, and removal takes it.
#include "StoreFixture.h"
#include "server/Gzip.h"
#include "server/Week.h"

namespace lbtest {
namespace {

// Midnight UTC, 20808 whole days after the epoch. Passing the time in keeps the results
// independent of the real clock.
constexpr std::int64_t kNow = 1797811200000;

class RunStoreTest : public StoreTest {
 protected:
  // Push reports through a callback, so this blocks on a future until the store has answered. It
  // must not return earlier, because the callback refers to the local promise.
  bool Keep(const std::string& id, std::int32_t score, lb::PushKind kind) {
    std::promise<bool> stored;
    store->Push({id, "RUN", score, "1.0.0"}, kNow, std::move(kind), [&](bool ok) { stored.set_value(ok); });
    return stored.get_future().get();
  }
};

TEST_P(RunStoreTest, ATicketIsTakenOnceByItsDeviceBeforeItExpires) {
  store->AddTicket({"ticket-a", "device-one", 77, "1.0.0", kNow, kNow + 1000});
  store->AddTicket({"ticket-b", "device-one", 78, "1.0.0", kNow, kNow + 1000});
  lb::Ticket t;
  // The wrong device is turned away without spending the ticket: the owner's attempt on the next
  // line still takes it.
  EXPECT_EQ(store->TakeTicket("ticket-a", "device-two", kNow + 10, t), lb::TicketState::kForeign);
  EXPECT_EQ(store->TakeTicket("ticket-a", "device-one", kNow + 10, t), lb::TicketState::kTaken);
  EXPECT_EQ(t.seed, 77u);
  EXPECT_EQ(t.createdMs, kNow);
  EXPECT_EQ(store->TakeTicket("ticket-a", "device-one", kNow + 20, t), lb::TicketState::kUsed);
  // The expiry moment itself is already too late. A second ticket is needed, since the first would
  // answer kUsed.
  EXPECT_EQ(store->TakeTicket("ticket-b", "device-one", kNow + 1000, t), lb::TicketState::kExpired);
  EXPECT_EQ(store->TakeTicket("ticket-c", "device-one", kNow, t), lb::TicketState::kUnknown);
}

TEST_P(RunStoreTest, OnlyListedPushesRankAndAProvenOneKeepsItsRun) {
  // Kept but not listed. Its 9000 beats both other scores, so it would show at rank 1 if it
  // counted.
  ASSERT_TRUE(Keep("device-plain", 9000, {false, nullptr}));
  auto proof = std::make_shared<lb::ProofData>();
  proof->ticket = "ticket-p";
  proof->seed = 5;
  proof->frames = 600;
  proof->playedNs = 10'000'000'000;
  proof->recordingGz = lb::Gzip("{\"recording\":1}\n");
  ASSERT_TRUE(Keep("device-proven", 300, {true, proof}));
  // A default PushKind is listed without a proof.
  ASSERT_TRUE(Keep("device-listed", 200, {}));
  const std::vector<lb::Entry> top = store->Top(std::nullopt, 10);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].id, "device-proven");
  // Ranks count from 1; a week's start selects that week's list and nullopt the all-time one.
  const std::optional<lb::StoredRun> first = store->RunAt(lb::WeekStartMs(kNow), 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->score, 300);
  EXPECT_EQ(first->version, "1.0.0");
  EXPECT_EQ(lb::Gunzip(first->recordingGz, 1000), "{\"recording\":1}\n");
  const std::optional<lb::StoredRun> second = store->RunAt(std::nullopt, 2);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->recordingGz.empty());  // listed without a proof
  // Three scores are stored but only two rank.
  EXPECT_FALSE(store->RunAt(std::nullopt, 3));
  EXPECT_EQ(store->RemoveDevice("device-proven"), 1u);
  // With the proven device gone, the next one moves up to rank 1.
  EXPECT_EQ(store->RunAt(std::nullopt, 1)->id, "device-listed");
}

// Runs each test once per store, so both must keep the same rules.
INSTANTIATE_TEST_SUITE_P(Stores, RunStoreTest, testing::Values(StoreKind::kSqlite, StoreKind::kPostgres), KindName);

}  // namespace
}  // namespace lbtest
