#pragma once
// Where the leaderboard lives. Two stores implement this: SQLite (SqliteStore, the default and the
// in-process one) and PostgreSQL (PgStore, for several servers on one leaderboard). Both keep the
// same three tables and give the same answers.
#include <cstdint>
#include <functional>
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

class Store {
 public:
  // Runs once per push: true after the commit, false when it could not be stored. Runs on a
  // thread of the store; it must not block.
  using PushDone = std::function<void(bool stored)>;

  virtual ~Store() = default;

  // Queues the record with its time; pushes that arrive together share one transaction.
  virtual void Push(const ScoreRecord& record, std::int64_t atMs, PushDone done) = 0;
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
