/*
 * Keeps scores, best lists and weekly winners in one SQLite file, with one connection for writing
 * and a pool of read-only ones for queries. Push only queues; the writer thread takes batches,
 * commits each as one transaction and hands the result to the answer thread, which runs the
 * callbacks. writerMutex_ covers the write connection and its prepared statements, shared by
 * batches, probes, awards and removals. Batches and idle probes also set the health, and once the
 * file is found replaced, lost_ makes later batches fail.
 */
#include "server/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

#include "server/SqliteSql.h"
#include "server/Week.h"

namespace lb {

namespace {

constexpr std::size_t kMaxBatch = 512;
constexpr int kBusyTimeoutMs = 5000;
// The wait given to TakeBatch; a wait that ends without a push leads to a Probe.
constexpr auto kProbeEvery = std::chrono::milliseconds(1000);

// Only ENOENT counts as absent. A path that cannot be examined, for example for lack of
// permission, counts as present, so it is not mistaken for a first start.
bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Reads the connection's latest error, so call it before anything else runs on db.
[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw StoreError("SQLite: " + what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "error";
    sqlite3_free(err);
    throw StoreError(std::string("SQLite: ") + msg);
  }
}

// Every file SQLite opens (the database, its -journal, -wal and -shm) goes through this: a FIFO
// or a device put in its place is refused instead of blocking the open for ever. Folders are
// SQLite's own opens for syncing; /dev/urandom its seed.
int RegularFilesOnly(const char* path, int flags, int mode) {
  // O_NONBLOCK lets the open of a FIFO return at once, so that fstat can look at what was opened.
  // Checking the descriptor and not the path leaves no gap for a swap in between.
  const int fd = ::open(path, flags | O_NONBLOCK, static_cast<mode_t>(mode));
  if (fd < 0) return fd;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // close may change errno, and the caller reads it to learn why the open failed.
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode) && !(S_ISCHR(st.st_mode) && std::strcmp(path, "/dev/urandom") == 0)) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  // The flag was only for the open itself; it is taken off again unless the caller asked for it.
  if (!(flags & O_NONBLOCK)) (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Replaces the open call of the default VFS for the whole process, once, so it has to run before
// the first connection opens. xSetSystemCall exists only from VFS version 3 on, hence the check
// before it is touched.
void GuardOpens() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs && vfs->iVersion >= 3 && vfs->xSetSystemCall)
      (void)vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&RegularFilesOnly));
  });
}

sqlite3* Open(const std::string& path, bool readOnly, bool create = true) {
  GuardOpens();
  sqlite3* db = nullptr;
  // NOMUTEX means SQLite does not lock the connection itself: two threads must not use one at the
  // same time. writerMutex_ and the reader pool see to that.
  const int flags =
      (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0)) | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle. Its message is copied before the close frees
    // it; closing null does nothing.
    std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw StoreError("cannot open the database " + path + ": " + msg + " (check --database and the folder's permissions)");
  }
  // Another connection's lock is waited for up to this long before a statement fails as busy.
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return db;
}

// One prepared statement, reset and cleared when it goes.
class Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail(db, "prepare");
  }
  ~Stmt() { sqlite3_finalize(stmt_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  Stmt& Bind(int i, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so s may go away before the statement runs.
    sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& Bind(int i, std::int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  // True while there is a row.
  bool Step() {
    // Does not reset: the columns of the current row stay readable until the next step or the end
    // of the Stmt.
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail(db_, "step");
    return false;
  }
  // Steps once and resets, whatever happened, so the statement can run again.
  void Run() {
    const int rc = sqlite3_step(stmt_);
    // Without the reset a failed statement could not be bound again. Resetting keeps the old
    // bindings, so each use must bind every parameter anew.
    sqlite3_reset(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(db_, "step");
  }
  [[nodiscard]] std::string Text(int col) const {
    // The text is fetched before its byte count, so that the count fits the converted text. NULL
    // becomes an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
  }
  [[nodiscard]] std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

// Prepared once and reused for each batch and probe. Preparing needs the tables to exist, and the
// statements must be gone before the connection closes. BEGIN IMMEDIATE takes the write lock at
// the start, so a rival writer shows up there and not halfway through a batch.
struct SqliteStore::PushStatements {
  explicit PushStatements(sqlite3* db)
      : begin(db, "BEGIN IMMEDIATE"),
        commit(db, "COMMIT"),
        rollback(db, "ROLLBACK"),
        insert(db, sql::kSqliteInsertScore),
        all(db, sql::kSqliteUpsertAll),
        week(db, sql::kSqliteUpsertWeek),
        probe(db, sql::kSqliteProbe) {}
  Stmt begin, commit, rollback, insert, all, week, probe;
};

// Borrows a pooled connection for one scope. Declare it before any Stmt that uses it: destruction
// runs backwards, so the statement is finalized before another thread can get the connection.
class SqliteStore::Reader {
 public:
  explicit Reader(SqliteStore& s) : store_(s), db(s.TakeReader()) {}
  ~Reader() { store_.ReturnReader(db); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

 private:
  SqliteStore& store_;

 public:
  sqlite3* db;
};

SqliteStore::SqliteStore(const std::string& path, SqliteOpen mode, std::function<void(const std::string&)> log)
    : path_(path), log_(std::move(log)) {
  const std::string marker = path + ".created";
  // Noted before Open, which may create the file.
  const bool existed = Exists(path);
  if (!existed && mode == SqliteOpen::kExisting)
    throw StoreError("there is no database at " + path + " (check --database; the server makes it on its first start)");
  if (!existed && mode == SqliteOpen::kServe && Exists(marker))
    throw StoreError("the database " + path + " is missing, though the server kept one there (" + marker +
                     " says so): restore it from a backup, or delete " + marker + " to start an empty leaderboard");
  writer_ = Open(path, false, mode != SqliteOpen::kExisting);
  // SQLite may fall back to read-only when the file cannot be written, and the open still
  // succeeds; asking here stops the start instead of failing every push.
  if (sqlite3_db_readonly(writer_, "main") == 1) {
    sqlite3_close(writer_);
    throw StoreError("the database " + path + " cannot be written (check the permissions of the file and its folder)");
  }
  try {
    // WAL lets readers go on while a commit is written; FULL syncs the log at each commit, which
    // the answers to pushes rely on.
    Exec(writer_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    Exec(writer_, sql::kSqliteSchema);
    push_ = std::make_unique<PushStatements>(writer_);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the connection is closed here.
    // push_ is set last, so no statement is still open on it.
    sqlite3_close(writer_);
    throw;
  }
  if (mode == SqliteOpen::kServe) {
    if (!existed) Warn("tamurun-server: no database at " + path + " yet: made a new, empty one");
    // Written only once the database is open and has its tables, so a failed first start leaves no
    // marker that would block the next. A database that existed without one gets it too.
    if (!Exists(marker)) {
      std::ofstream(marker) << "tamurun-server keeps its leaderboard in " << path
                            << ".\nWhile this file is here, the server will not start without that database.\n";
    }
  }
  Probe();  // its commit also takes note of the files written to
  // The threads start last because they use the connection, the statements and the recorded file
  // identity.
  writerThread_ = std::thread([this] { WriterLoop(); });
  answerThread_ = std::thread([this] { AnswerLoop(); });
}

// The order matters: the writer ends first, so no batch can be added after answersClosed_ is set,
// and the answer thread then empties what is left. Statements go before their connection, which
// sqlite3_close would otherwise refuse to close. No query may still be running, as only returned
// readers are closed.
SqliteStore::~SqliteStore() {
  queue_.Close();
  writerThread_.join();
  {
    std::lock_guard lock(answerMutex_);
    answersClosed_ = true;
    answerReady_.notify_all();
  }
  answerThread_.join();
  push_.reset();
  for (sqlite3* db : readers_) sqlite3_close(db);
  sqlite3_close(writer_);
}

// Returns without waiting for the disk. done runs later on the answer thread, so a slow one holds
// up the answers behind it.
void SqliteStore::Push(const ScoreRecord& record, std::int64_t atMs, PushDone done) {
  queue_.Put({record, atMs, std::move(done)});
}

void SqliteStore::Flush() { queue_.Drain(); }

void SqliteStore::Warn(const std::string& line) {
  if (log_) {
    log_(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

void SqliteStore::SetHealth(bool ok, const std::string& reason) {
  std::lock_guard lock(healthMutex_);
  health_ = {ok, ok ? "" : reason};
}

StoreHealth SqliteStore::Health() {
  std::lock_guard lock(healthMutex_);
  return health_;
}

// Compares device and inode with those noted on the first call, so a copy restored under the same
// name counts as another file, and so does a failed stat. Once lost_ is set, each call returns
// false at once. Call it with writerMutex_ held.
bool SqliteStore::SameFile() {
  if (lost_) return false;
  auto same = [](const std::string& path, FileId& id) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    if (!id.known) {
      id = {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino), true};
      return true;
    }
    return id.dev == static_cast<unsigned long long>(st.st_dev) && id.ino == static_cast<unsigned long long>(st.st_ino);
  };
  // The log beside the file holds the commits not yet copied into it: it must be the same one too.
  if (same(path_, dbFile_) && same(path_ + "-wal", walFile_)) return true;
  lost_ = true;
  SetHealth(false, "the database file was removed or replaced while the server ran");
  Warn("tamurun-server: the database " + path_ +
       " was removed or replaced while the server ran: pushes are refused from now on; put the file back or restart the "
       "server on it");
  return false;
}

void SqliteStore::Probe() {
  std::lock_guard lock(writerMutex_);
  if (lost_) return;
  PushStatements& st = *push_;
  try {
    st.begin.Run();
    try {
      st.probe.Bind(1, NowMs()).Run();
      st.commit.Run();
    } catch (const StoreError&) {
      // Called directly because it must not throw over the error being handled.
      sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    // A write that succeeded proves nothing if it went to a replaced file; SameFile then sets the
    // failing health itself.
    if (SameFile()) SetHealth(true, "");
  } catch (const StoreError&) {
    SetHealth(false, std::string("writes fail: ") + sqlite3_errmsg(writer_));
  }
}

void SqliteStore::WriterLoop() {
  std::vector<PendingPush> batch;
  while (queue_.TakeBatch(batch, kMaxBatch, kProbeEvery)) {
    if (batch.empty()) {
      Probe();
      continue;
    }
    const bool stored = CommitBatch(batch);
    std::lock_guard lock(answerMutex_);
    // Handing the batch over lets the next commit start while callbacks still run; the queue keeps
    // batches in commit order.
    answers_.emplace_back(std::move(batch), stored);
    answerReady_.notify_one();
    batch = {};
  }
}

void SqliteStore::AnswerLoop() {
  for (;;) {
    std::pair<std::vector<PendingPush>, bool> next;
    {
      std::unique_lock lock(answerMutex_);
      answerReady_.wait(lock, [&] { return answersClosed_ || !answers_.empty(); });
      // Empty here means closed. Batches still waiting at shutdown are answered first.
      if (answers_.empty()) return;
      next = std::move(answers_.front());
      answers_.pop_front();
    }
    // Answers go out only after the commit returned: an acknowledged push is on disk.
    for (PendingPush& p : next.first) p.done(next.second);
    // Reported after the callbacks, so a push counts as finished only once its answer has gone
    // out.
    queue_.Finished(next.first.size());
  }
}

// All or nothing: one failing push rolls back the batch, and every push in it is answered false.
bool SqliteStore::CommitBatch(const std::vector<PendingPush>& batch) {
  std::lock_guard lock(writerMutex_);
  PushStatements& st = *push_;
  if (lost_) return false;
  try {
    st.begin.Run();
  } catch (const StoreError&) {
    // No transaction was opened, so there is nothing to roll back.
    SetHealth(false, std::string("writes fail: ") + sqlite3_errmsg(writer_));
    return false;
  }
  try {
    for (const PendingPush& p : batch) {
      const ScoreRecord& r = p.record;
      st.insert.Bind(1, r.id).Bind(2, r.name).Bind(3, std::int64_t{r.score}).Bind(4, r.version).Bind(5, p.atMs).Run();
      // seq is the INTEGER PRIMARY KEY of scores and thus its rowid. The lock keeps an award's
      // insert on this connection from coming between.
      const std::int64_t seq = sqlite3_last_insert_rowid(writer_);
      // With a best of 500, another 500 changes nothing, while 501 replaces name, score, time and
      // seq together.
      st.all.Bind(1, r.id).Bind(2, r.name).Bind(3, std::int64_t{r.score}).Bind(4, p.atMs).Bind(5, seq).Run();
      st.week.Bind(1, r.id).Bind(2, r.name).Bind(3, std::int64_t{r.score}).Bind(4, p.atMs).Bind(5, seq);
      // The week follows the push's own time, not the commit's, so a push queued just before a
      // week ends still counts for it.
      st.week.Bind(6, WeekStartMs(p.atMs)).Run();
    }
    st.commit.Run();
  } catch (const StoreError&) {
    // Read before the rollback, which would replace the message.
    SetHealth(false, std::string("writes fail: ") + sqlite3_errmsg(writer_));
    try {
      // SQLite may already have ended the transaction after some errors, such as a full disk; the
      // rollback then fails and that can be ignored.
      st.rollback.Run();
    } catch (const StoreError&) {
    }
    return false;
  }
  // Committed, but to a file that may no longer be the leaderboard's: then it is not stored.
  if (!SameFile()) return false;
  SetHealth(true, "");
  return true;
}

sqlite3* SqliteStore::TakeReader() {
  {
    std::lock_guard lock(poolMutex_);
    if (!readers_.empty()) {
      sqlite3* db = readers_.back();
      readers_.pop_back();
      return db;
    }
  }
  // Opened outside the lock, so other readers need not wait. The pool grows to the largest number
  // of reads at one time.
  sqlite3* db = Open(path_, true);
  return db;
}

void SqliteStore::ReturnReader(sqlite3* db) {
  std::lock_guard lock(poolMutex_);
  readers_.push_back(db);
}

std::vector<Entry> SqliteStore::Top(std::optional<std::int64_t> weekStartMs, std::size_t limit) {
  Reader r(*this);
  const char* sqlAll = "SELECT name, score, id, at_ms FROM best_all ORDER BY score DESC, at_ms, seq LIMIT ?1";
  const char* sqlWeek = "SELECT name, score, id, at_ms FROM best_week WHERE week = ?2 ORDER BY score DESC, at_ms, seq LIMIT ?1";
  // Both orders match the rank indexes. Of two equal scores the earlier at_ms comes first, then
  // the lower seq.
  Stmt q(r.db, weekStartMs ? sqlWeek : sqlAll);
  q.Bind(1, static_cast<std::int64_t>(limit));
  // Only the weekly statement has a second parameter.
  if (weekStartMs) q.Bind(2, *weekStartMs);
  std::vector<Entry> out;
  while (q.Step()) out.push_back({q.Text(0), static_cast<std::int32_t>(q.Int(1)), q.Text(2), q.Int(3)});
  return out;
}

std::optional<std::string> SqliteStore::WinnerCode(const std::string& id) {
  Reader r(*this);
  // A device that won several weeks gets the code of the latest one.
  Stmt q(r.db, "SELECT code FROM winners WHERE id = ?1 ORDER BY week DESC LIMIT 1");
  q.Bind(1, id);
  if (q.Step()) return q.Text(0);
  return std::nullopt;
}

// Can be repeated for a week: a stored winner comes back with false as the last member, a new one
// with true. A week without scores gives an empty result and stores nothing.
std::optional<Award> SqliteStore::AwardWeek(std::int64_t weekStartMs, const std::function<std::string()>& makeCode) {
  std::lock_guard lock(writerMutex_);
  Exec(writer_, "BEGIN IMMEDIATE");
  try {
    std::optional<Award> award;
    Stmt existing(writer_, "SELECT id, code FROM winners WHERE week = ?1");
    existing.Bind(1, weekStartMs);
    if (existing.Step()) {
      award = Award{existing.Text(0), existing.Text(1), false};
    } else {
      Stmt best(writer_, "SELECT id FROM best_week WHERE week = ?1 ORDER BY score DESC, at_ms, seq LIMIT 1");
      best.Bind(1, weekStartMs);
      if (best.Step()) {
        std::string code;
        // Draws until a code is unused, since the column is UNIQUE and a repeat would fail the
        // insert. makeCode runs with the lock held and the transaction open, so pushes wait for
        // it.
        for (;;) {
          code = makeCode();
          Stmt taken(writer_, "SELECT 1 FROM winners WHERE code = ?1");
          taken.Bind(1, code);
          if (!taken.Step()) break;
        }
        Stmt insert(writer_, "INSERT INTO winners(week, id, code, awarded_ms) VALUES(?1, ?2, ?3, ?4)");
        insert.Bind(1, weekStartMs).Bind(2, best.Text(0)).Bind(3, code).Bind(4, NowMs()).Run();
        award = Award{best.Text(0), code, true};
      }
    }
    Exec(writer_, "COMMIT");
    return award;
  } catch (...) {
    // Catches everything, because makeCode may throw types other than StoreError and the
    // transaction must not stay open.
    sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// All four deletes share one transaction, so the lists cannot keep a device whose scores are gone.
std::size_t SqliteStore::RemoveDevice(const std::string& id) {
  std::lock_guard lock(writerMutex_);
  Exec(writer_, "BEGIN IMMEDIATE");
  try {
    Stmt scores(writer_, "DELETE FROM scores WHERE id = ?1");
    scores.Bind(1, id).Run();
    // Must be read before the next delete replaces it. Only rows of scores count: a device with 12
    // pushes gives 12, whatever its bests and prizes.
    const auto removed = static_cast<std::size_t>(sqlite3_changes(writer_));
    Stmt all(writer_, "DELETE FROM best_all WHERE id = ?1");
    all.Bind(1, id).Run();
    Stmt week(writer_, "DELETE FROM best_week WHERE id = ?1");
    week.Bind(1, id).Run();
    // A removed device keeps no prize: its week can be awarded again to the best one left.
    Stmt won(writer_, "DELETE FROM winners WHERE id = ?1");
    won.Bind(1, id).Run();
    Exec(writer_, "COMMIT");
    return removed;
  } catch (...) {
    sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace lb
