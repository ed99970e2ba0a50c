#pragma once
// The shared store: PostgreSQL through libpq, with the tables and answers of SqliteStore, so that
// several tamurun-server processes serve one leaderboard. Writer threads commit queued pushes in
// groups; every connection comes back by itself after the database restarts, and a push is
// acknowledged only after its commit. Every wait on the database has a deadline of our own (a
// hung server answers nothing, not even a timeout), so no thread waits longer than its caller can.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/CommitQueue.h"
#include "server/Store.h"

namespace lb {

class PgConnection;

// A streaming standby to read the score lists from. Lists come from the primary instead while it
// cannot be reached, lags past `maxLag`, or has not yet replayed a push this process committed.
struct PgReplica {
  std::string conninfo;
  std::chrono::milliseconds maxLag{2000};
};

class PgStore final : public Store {
 public:
  // `conninfo` is a libpq connection string or URI (postgresql://user@host/db). Connects and
  // creates the tables; throws StoreError with the server's message. A push that cannot be stored
  // within `pushDeadline` of its arrival (database away or hung) is answered as not stored, within
  // the game's own deadline of five seconds.
  explicit PgStore(const std::string& conninfo, unsigned writers = 4,
                   std::chrono::milliseconds pushDeadline = std::chrono::milliseconds(3500),
                   std::optional<PgReplica> replica = std::nullopt);
  ~PgStore() override;

  using Store::Push;
  void Push(const ScoreRecord& record, std::int64_t atMs, PushKind kind, PushDone done) override;
  void AddTicket(const Ticket& ticket) override;
  TicketState TakeTicket(const std::string& id, const std::string& device, std::int64_t nowMs, Ticket& out) override;
  [[nodiscard]] std::optional<StoredRun> RunAt(std::optional<std::int64_t> weekStartMs, std::size_t rank) override;
  [[nodiscard]] std::vector<Entry> Top(std::optional<std::int64_t> weekStartMs, std::size_t limit) override;
  [[nodiscard]] std::optional<std::string> WinnerCode(const std::string& id) override;
  std::optional<Award> AwardWeek(std::int64_t weekStartMs, const std::function<std::string()>& makeCode) override;
  std::size_t RemoveDevice(const std::string& id) override;
  [[nodiscard]] StoreHealth Health() override;
  void Flush() override;

  // True for a database address as --database takes it.
  [[nodiscard]] static bool IsAddress(const std::string& database);
  // How many list reads the replica answered (for tests and the operator).
  [[nodiscard]] long ReplicaReads() const { return replicaReads_.load(); }

 private:
  void WriterLoop();
  void ProbeLoop();
  // Idle connections to one database.
  struct Pool {
    std::string conninfo;
    std::mutex mutex;
    std::vector<std::unique_ptr<PgConnection>> idle;
    std::unique_ptr<PgConnection> Take();
    void Return(std::unique_ptr<PgConnection> c);
  };
  // Runs `f(connection, deadline)` on a pooled connection, within `within` in all.
  template <typename F>
  auto Read(Pool& pool, F&& f, std::chrono::milliseconds within)
      -> decltype(f(std::declval<PgConnection&>(), std::chrono::steady_clock::now()));
  // `read(true)` on the replica while it is usable; away, lagging or behind our own push (it throws
  // StoreError), or with no replica, `read(false)` on the primary answers.
  template <class Read>
  auto ReplicaFirst(Read read) -> decltype(read(false)) {
    if (replica_ && replicaUsable_.load()) {
      try {
        auto out = read(true);
        ++replicaReads_;
        return out;
      } catch (const StoreError&) {
      }
    }
    return read(false);
  }
  [[nodiscard]] std::vector<Entry> TopOn(Pool& pool, std::optional<std::int64_t> weekStartMs, std::size_t limit, bool replica);
  [[nodiscard]] std::optional<StoredRun> RunAtOn(Pool& pool, std::optional<std::int64_t> weekStartMs, std::size_t rank,
                                                 bool replica);
  // Throws unless the replica has replayed our latest commit.
  void CaughtUp(PgConnection& c, std::chrono::steady_clock::time_point deadline);

  std::string conninfo_;
  std::chrono::milliseconds pushDeadline_;
  Pool primary_;
  std::optional<PgReplica> replica_;
  Pool replicaPool_;
  std::atomic<bool> replicaUsable_{false};
  std::atomic<std::uint64_t> lastCommitLsn_{0};  // the primary's WAL position after our latest commit
  std::atomic<long> replicaReads_{0};
  CommitQueue queue_;
  std::vector<std::thread> writers_;
  std::mutex healthMutex_;
  std::condition_variable probeWake_;
  bool stopping_ = false;
  StoreHealth health_;
  std::thread probe_;
};

}  // namespace lb
