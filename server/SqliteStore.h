#pragma once
// The embedded store: one SQLite file in WAL mode with synchronous FULL. One writer connection on
// one writer thread commits queued pushes in groups; reads use a small pool of read-only
// connections and never wait for a commit.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/CommitQueue.h"
#include "server/Store.h"

struct sqlite3;

namespace lb {

enum class SqliteOpen {
  kCreate,  // opens the file, creating it when missing (the game's own leaderboard, tests)
  // The server's: creates the file on its first start and leaves PATH.created beside it, so that
  // a later start without the file refuses instead of opening an empty leaderboard.
  kServe,
  kExisting,  // the operator's commands: a missing file is an error, never created
};

class SqliteStore final : public Store {
 public:
  // Opens the database at `path` and its tables. Throws StoreError naming the file and the fix.
  // `log` takes the store's warnings (stderr when empty).
  explicit SqliteStore(const std::string& path, SqliteOpen mode = SqliteOpen::kCreate,
                       std::function<void(const std::string&)> log = {});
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
  [[nodiscard]] StoreHealth Health() override;
  void Flush() override;

 private:
  class Reader;
  struct PushStatements;
  void WriterLoop();
  void AnswerLoop();
  [[nodiscard]] bool CommitBatch(const std::vector<PendingPush>& batch);
  // A write of its own when no push came for a while, so that Health stays true to the disk.
  void Probe();
  // Whether the file at the path is still the one written to; false (and logged once) when not.
  [[nodiscard]] bool SameFile();
  void SetHealth(bool ok, const std::string& reason);
  void Warn(const std::string& line);
  sqlite3* TakeReader();
  void ReturnReader(sqlite3* db);

  std::string path_;
  std::function<void(const std::string&)> log_;
  sqlite3* writer_ = nullptr;
  struct FileId {
    unsigned long long dev = 0, ino = 0;
    bool known = false;
  };
  FileId dbFile_, walFile_;  // writer thread and operator writes, under writerMutex_
  bool lost_ = false;        // the file was removed or replaced: nothing more is acknowledged
  std::mutex healthMutex_;
  StoreHealth health_;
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
