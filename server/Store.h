#pragma once
// Where the leaderboard lives. Two stores implement this: SQLite (SqliteStore, the default and the
// in-process one) and PostgreSQL (PgStore, for several servers on one leaderboard). Both keep the
// same three tables and give the same answers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/Protocol.h"

namespace lb {

// A store that cannot answer now (database gone, disk full). Never caused by a request's content.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Entry {
  std::string name;
  std::int32_t score = 0;
  std::string id;  // for the operator's listing only; replies never carry it
  std::int64_t atMs = 0;
};

// Whether pushes can be stored now, and if not, why (for /health and the log; no secrets).
struct StoreHealth {
  bool ok = false;
  std::string reason;
};

struct Award {
  std::string id;
  std::string code;
  bool fresh = false;  // false: the week had its winner already
};

// A run ticket as the service stored it: it proves one game of `device` played with `seed`.
struct Ticket {
  std::string id;
  std::string device;
  std::uint64_t seed = 0;
  std::string version;
  std::int64_t createdMs = 0;
  std::int64_t expiresMs = 0;
};

// What taking a ticket for a proof found.
enum class TicketState { kTaken, kUnknown, kUsed, kExpired, kForeign };

// What a proven push keeps beside its score.
struct ProofData {
  std::string ticket;
  std::uint64_t seed = 0;
  std::uint64_t frames = 0;
  std::int64_t playedNs = 0;
  std::string recordingGz;  // the recording, gzip-compressed
};

// How a push is kept: `listed` ones enter the lists (and the week's award); a proof is kept with it.
struct PushKind {
  bool listed = true;
  std::shared_ptr<const ProofData> proof;
};

// A listed score and the run behind it (no recording for a score listed unproven).
struct StoredRun {
  std::string name;
  std::int32_t score = 0;
  std::string version;
  std::string recordingGz;
  std::string id;
  std::int64_t atMs = 0;
};

class Store {
 public:
  // Runs once per push: true after the commit, false when it could not be stored. Runs on a
  // thread of the store; it must not block.
  using PushDone = std::function<void(bool stored)>;

  virtual ~Store() = default;

  // Queues the record with its time; pushes that arrive together share one transaction. A push is
  // answered only after its commit, so an acknowledged proven run survives a kill.
  virtual void Push(const ScoreRecord& record, std::int64_t atMs, PushKind kind, PushDone done) = 0;
  void Push(const ScoreRecord& record, std::int64_t atMs, PushDone done) { Push(record, atMs, PushKind{}, std::move(done)); }
  // Stores a fresh ticket, committed before it returns. Throws StoreError.
  virtual void AddTicket(const Ticket& ticket) = 0;
  // Marks the ticket used when it is the device's, unused and not expired at `nowMs` (fills
  // `out`); once, across every server on the store. Throws StoreError.
  virtual TicketState TakeTicket(const std::string& id, const std::string& device, std::int64_t nowMs, Ticket& out) = 0;
  // The listed score at `rank` (1-based) of a week or all time, with its run. Throws StoreError.
  [[nodiscard]] virtual std::optional<StoredRun> RunAt(std::optional<std::int64_t> weekStartMs, std::size_t rank) = 0;
  // Best score per device with the name sent with it, best first, ties to the earlier score.
  // `weekStartMs` empty: all time; else the week starting then. Throws StoreError.
  [[nodiscard]] virtual std::vector<Entry> Top(std::optional<std::int64_t> weekStartMs, std::size_t limit) = 0;
  // The code of the latest week this device won. Throws StoreError.
  [[nodiscard]] virtual std::optional<std::string> WinnerCode(const std::string& id) = 0;
  // Picks the week's best device and stores `makeCode()` for it, or returns the award made before.
  // Empty when nobody played that week. Throws StoreError.
  virtual std::optional<Award> AwardWeek(std::int64_t weekStartMs, const std::function<std::string()>& makeCode) = 0;
  // Deletes every score and award of the device; returns how many scores. Throws StoreError.
  virtual std::size_t RemoveDevice(const std::string& id) = 0;
  // Whether a push would be stored now, from the store's own recent checks: never waits for the
  // database, so load balancers get an answer at once whatever the database does.
  [[nodiscard]] virtual StoreHealth Health() = 0;
  [[nodiscard]] bool Healthy() { return Health().ok; }
  // Waits until every queued push has had its answer.
  virtual void Flush() = 0;
};

}  // namespace lb
