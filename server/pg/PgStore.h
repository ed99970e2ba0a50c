#pragma once
// The shared store: PostgreSQL through libpq, with the tables and answers of SqliteStore, so that
// several tamurun-server processes serve one leaderboard. Writer threads commit queued pushes in
// groups; every connection comes back by itself after the database restarts, and a push is
// acknowledged only after its commit.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/CommitQueue.h"
#include "server/Store.h"

namespace lb {

class PgConnection;

class PgStore final : public Store {
 public:
  // `conninfo` is a libpq connection string or URI (postgresql://user@host/db). Connects and
  // creates the tables; throws StoreError with the server's message. A push that cannot be stored
  // within `retryFor` (database away) is answered as not stored.
  explicit PgStore(const std::string& conninfo, unsigned writers = 4,
                   std::chrono::milliseconds retryFor = std::chrono::seconds(20));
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
  [[nodiscard]] bool Healthy() override;
  void Flush() override;

  // True for a database address as --database takes it.
  [[nodiscard]] static bool IsAddress(const std::string& database);

 private:
  void WriterLoop();
  std::unique_ptr<PgConnection> TakeReader();
  void ReturnReader(std::unique_ptr<PgConnection> c);
  template <typename F>
  auto Read(F&& f) -> decltype(f(std::declval<PgConnection&>()));

  std::string conninfo_;
  std::chrono::milliseconds retryFor_;
  std::mutex poolMutex_;
  std::vector<std::unique_ptr<PgConnection>> readers_;
  CommitQueue queue_;
  std::vector<std::thread> writers_;
};

}  // namespace lb
