#pragma once
// The embedded store: one SQLite file in WAL mode with synchronous FULL. One writer connection on
// one writer thread commits queued pushes in groups; reads use a small pool of read-only
// connections and never wait for a commit.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/CommitQueue.h"
#include "server/Store.h"

struct sqlite3;

namespace lb {

class SqliteStore final : public Store {
 public:
  // Opens or creates the database at `path` and its tables. Throws StoreError naming the file.
  explicit SqliteStore(const std::string& path);
  // Answers every queued push before closing.
  ~SqliteStore() override;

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

 private:
  class Reader;
  struct PushStatements;
  void WriterLoop();
  void AnswerLoop();
  [[nodiscard]] bool CommitBatch(const std::vector<PendingPush>& batch);
  sqlite3* TakeReader();
  void ReturnReader(sqlite3* db);

  std::string path_;
  sqlite3* writer_ = nullptr;
  std::mutex writerMutex_;  // the writer connection: the commit loop and the operator's writes
  std::mutex poolMutex_;
  std::vector<sqlite3*> readers_;
  std::unique_ptr<PushStatements> push_;  // prepared once on the writer connection
  CommitQueue queue_;
  // Committed batches wait here for their answers, so the writer starts the next commit at once.
  std::mutex answerMutex_;
  std::condition_variable answerReady_;
  std::deque<std::pair<std::vector<PendingPush>, bool>> answers_;
  bool answersClosed_ = false;
  std::thread writerThread_, answerThread_;
};

}  // namespace lb
