/*
 * Stores scores, bests and weekly winners in PostgreSQL, keeping pushes and reads on separate
 * connections. Push only queues a record; writer threads take batches off the queue, store each
 * batch in one transaction on their own connection, then run the callbacks. The other calls go
 * through Read, which borrows a connection from a mutex-guarded pool and repeats the work once if
 * that connection had died. The constructor creates the schema before it starts the writers, and
 * the destructor closes the queue before it joins them.
 */
#include "server/pg/PgStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>

#include "server/Week.h"

namespace lb {

namespace {

constexpr std::size_t kMaxBatch = 512;
constexpr auto kReconnectPause = std::chrono::milliseconds(100);

// Meant to run at each start, hence IF NOT EXISTS throughout. The advisory lock makes processes
// that start together create the tables one after the other, and ends with the COMMIT. The best
// tables copy seq from scores to settle equal scores reached at equal times.
constexpr const char* kSchema = R"(
BEGIN;
SELECT pg_advisory_xact_lock(7265386);
CREATE TABLE IF NOT EXISTS scores(seq BIGSERIAL PRIMARY KEY, id TEXT NOT NULL, name TEXT NOT NULL,
  score INTEGER NOT NULL, version TEXT NOT NULL, at_ms BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS scores_id ON scores(id);
CREATE TABLE IF NOT EXISTS best_all(id TEXT PRIMARY KEY, name TEXT NOT NULL, score INTEGER NOT NULL,
  at_ms BIGINT NOT NULL, seq BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS best_all_rank ON best_all(score DESC, at_ms, seq);
CREATE TABLE IF NOT EXISTS best_week(week BIGINT NOT NULL, id TEXT NOT NULL, name TEXT NOT NULL,
  score INTEGER NOT NULL, at_ms BIGINT NOT NULL, seq BIGINT NOT NULL, PRIMARY KEY(week, id));
CREATE INDEX IF NOT EXISTS best_week_rank ON best_week(week, score DESC, at_ms, seq);
CREATE TABLE IF NOT EXISTS winners(week BIGINT PRIMARY KEY, id TEXT NOT NULL, code TEXT NOT NULL UNIQUE,
  awarded_ms BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS winners_id ON winners(id, week);
COMMIT;
)";

// $1 id, $2 name, $3 score, $4 version, $5 at_ms, $6 week. One round trip per push.
constexpr const char* kPush = R"(
WITH s AS (INSERT INTO scores(id, name, score, version, at_ms) VALUES($1, $2, $3::integer, $4, $5::bigint) RETURNING seq),
a AS (INSERT INTO best_all(id, name, score, at_ms, seq) SELECT $1, $2, $3::integer, $5::bigint, seq FROM s
  ON CONFLICT (id) DO UPDATE SET name = EXCLUDED.name, score = EXCLUDED.score, at_ms = EXCLUDED.at_ms, seq = EXCLUDED.seq
  WHERE EXCLUDED.score > best_all.score)
INSERT INTO best_week(week, id, name, score, at_ms, seq) SELECT $6::bigint, $1, $2, $3::integer, $5::bigint, seq FROM s
  ON CONFLICT (week, id) DO UPDATE SET name = EXCLUDED.name, score = EXCLUDED.score, at_ms = EXCLUDED.at_ms, seq = EXCLUDED.seq
  WHERE EXCLUDED.score > best_week.score
)";

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

}  // namespace

// One libpq connection that reconnects when the server went away.
class PgConnection {
 public:
  explicit PgConnection(const std::string& conninfo) : conninfo_(conninfo) {}
  ~PgConnection() {
    if (conn_) PQfinish(conn_);
  }

  // True when connected (reconnecting if needed).
  bool Ensure() {
    // PQstatus reads local state without asking the server, so a connection that died while idle
    // still looks fine here; the next statement finds out.
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) return true;
    if (conn_) PQfinish(conn_);
    // Deadlines first, so that a database that stops answering fails a call instead of holding a
    // thread for ever; the operator's address comes last and may set its own.
    const char* keys[] = {"connect_timeout", "tcp_user_timeout", "keepalives_idle", "options", "dbname", nullptr};
    // connect_timeout and keepalives_idle count seconds, tcp_user_timeout and statement_timeout
    // milliseconds, so 5 and 5000 both mean five seconds.
    const char* values[] = {"5", "5000", "5", "-c statement_timeout=5000", conninfo_.c_str(), nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    // Prepared statements live in the server session, so a new connection has none and ExecPush
    // must prepare again.
    prepared_ = false;
    if (PQstatus(conn_) != CONNECTION_OK) return false;
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    return true;
  }
  [[nodiscard]] bool Broken() const { return !conn_ || PQstatus(conn_) != CONNECTION_OK; }
  [[nodiscard]] std::string Error() const { return conn_ ? PQerrorMessage(conn_) : "no connection"; }

  // Parameters travel as text apart from the SQL, so names and ids need no quoting. The collected
  // pointers stay valid because the caller's strings outlive the call.
  Result Exec(const char* sql, std::initializer_list<std::string> params = {}) {
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    return Result(PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0),
                  &PQclear);
  }
  // Prepares kPush on first use of a connection and then sends only the six values. With a stored
  // best of 50, a push of 50 adds a row to scores but leaves the best alone, since the comparison
  // is strict; a push of 60 replaces it.
  Result ExecPush(std::initializer_list<std::string> params) {
    if (!prepared_) {
      Result r(PQprepare(conn_, "push", kPush, 6, nullptr), &PQclear);
      if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) return r;
      prepared_ = true;
    }
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    return Result(PQexecPrepared(conn_, "push", static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0), &PQclear);
  }
  PGconn* raw() { return conn_; }

 private:
  std::string conninfo_;
  PGconn* conn_ = nullptr;
  bool prepared_ = false;
};

namespace {

bool Ok(const Result& r) {
  const ExecStatusType s = PQresultStatus(r.get());
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// Deadlocks and serialization failures: the transaction may simply run again.
bool Retryable(const Result& r) {
  const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
  return state && (std::string_view(state) == "40P01" || std::string_view(state) == "40001");
}

[[noreturn]] void Fail(PgConnection& c, const Result& r) {
  const char* msg = r ? PQresultErrorMessage(r.get()) : nullptr;
  throw StoreError(std::string("PostgreSQL: ") + (msg && *msg ? msg : c.Error()));
}

void Check(PgConnection& c, const Result& r) {
  if (!Ok(r)) Fail(c, r);
}

std::int64_t Int(const PGresult* r, int row, int col) { return std::strtoll(PQgetvalue(r, row, col), nullptr, 10); }

}  // namespace

bool PgStore::IsAddress(const std::string& database) {
  return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

PgStore::PgStore(const std::string& conninfo, unsigned writers, std::chrono::milliseconds retryFor)
    : conninfo_(conninfo), retryFor_(retryFor) {
  PgConnection c(conninfo_);
  if (!c.Ensure()) throw StoreError("cannot connect to PostgreSQL: " + c.Error() + " (check --database)");
  // PQexec, because the schema is several statements and PQexecParams accepts just one. A failure
  // here throws while no writer thread exists yet, so none is left unjoined.
  Result r(PQexec(c.raw(), kSchema), &PQclear);
  Check(c, r);
  // Zero writers becomes one, or queued pushes would never be answered.
  for (unsigned i = 0; i < std::max(1u, writers); ++i) writers_.emplace_back([this] { WriterLoop(); });
}

PgStore::~PgStore() {
  // Closing comes first: a writer leaves its loop when TakeBatch returns false, and the joins wait
  // for exactly that.
  queue_.Close();
  for (std::thread& t : writers_) t.join();
}

void PgStore::Push(const ScoreRecord& record, std::int64_t atMs, PushDone done) { queue_.Put({record, atMs, std::move(done)}); }

void PgStore::Flush() { queue_.Drain(); }

// Each batch is one transaction, stored whole or not at all, and its pushes share one answer. The
// sort is stable, so pushes of the same id keep their order in the batch when seq values are
// handed out.
void PgStore::WriterLoop() {
  PgConnection c(conninfo_);
  std::vector<PendingPush> batch;
  while (queue_.TakeBatch(batch, kMaxBatch)) {
    // Rows are locked in id order in every batch, so two writers never wait on each other in a circle.
    std::stable_sort(batch.begin(), batch.end(),
                     [](const PendingPush& a, const PendingPush& b) { return a.record.id < b.record.id; });
    // Counted from taking the batch, not from Push. It is tested only after a failed attempt, so
    // even a retryFor_ of zero allows one try.
    const auto deadline = std::chrono::steady_clock::now() + retryFor_;
    bool stored = false;
    for (;;) {
      bool retry = false;
      if (c.Ensure()) {
        Result begin = c.Exec("BEGIN");
        bool ok = Ok(begin);
        for (std::size_t i = 0; ok && i < batch.size(); ++i) {
          const PendingPush& p = batch[i];
          // The week comes from the push's own time, not from the clock, so a push stored after a
          // long retry still counts for its own week.
          Result r = c.ExecPush({p.record.id, p.record.name, std::to_string(p.record.score), p.record.version,
                                 std::to_string(p.atMs), std::to_string(WeekStartMs(p.atMs))});
          ok = Ok(r);
          retry = !ok && Retryable(r);
        }
        if (ok) {
          Result commit = c.Exec("COMMIT");
          ok = Ok(commit);
          retry = !ok && Retryable(commit);
        }
        if (ok) {
          stored = true;
          break;
        }
        // The connection is used again, so the failed transaction has to end before the next
        // BEGIN. On a broken connection there is nobody to tell.
        if (!c.Broken()) {
          Result rollback = c.Exec("ROLLBACK");
          (void)rollback;
        }
      }
      // A lost connection (restart, failover) or a deadlock is worth another try; anything else
      // is the data's fault and answered at once.
      if (!(c.Broken() || retry) || std::chrono::steady_clock::now() >= deadline) break;
      std::this_thread::sleep_for(kReconnectPause);
    }
    for (PendingPush& p : batch) p.done(stored);
    const std::size_t n = batch.size();
    batch.clear();
    queue_.Finished(n);
  }
}

// The lock covers only the vector. A new PgConnection is not connected yet; Read connects it
// outside the lock, so a slow connect does not hold up other readers.
std::unique_ptr<PgConnection> PgStore::TakeReader() {
  {
    std::lock_guard lock(poolMutex_);
    if (!readers_.empty()) {
      auto c = std::move(readers_.back());
      readers_.pop_back();
      return c;
    }
  }
  return std::make_unique<PgConnection>(conninfo_);
}

void PgStore::ReturnReader(std::unique_ptr<PgConnection> c) {
  std::lock_guard lock(poolMutex_);
  readers_.push_back(std::move(c));
}

// Lends f a pooled connection and takes it back on success and on StoreError. f may run twice, so
// it must start from scratch each time. Any other exception, such as one out of makeCode, closes
// the connection instead of pooling it.
template <typename F>
auto PgStore::Read(F&& f) -> decltype(f(std::declval<PgConnection&>())) {
  std::unique_ptr<PgConnection> c = TakeReader();
  // One reconnect covers a connection that died while it sat in the pool.
  for (int attempt = 0;; ++attempt) {
    try {
      if (!c->Ensure()) throw StoreError("PostgreSQL: " + c->Error());
      auto out = f(*c);
      ReturnReader(std::move(c));
      return out;
    } catch (const StoreError&) {
      // An error on a live connection is thrown at once. A broken one gets a second round, where
      // Ensure() reconnects; attempt is then 1, so the next StoreError is final.
      if (attempt > 0 || !c->Broken()) {
        ReturnReader(std::move(c));
        throw;
      }
    }
  }
}

std::vector<Entry> PgStore::Top(std::optional<std::int64_t> weekStartMs, std::size_t limit) {
  return Read([&](PgConnection& c) {
    // Ties go to the earlier time, then to the lower seq, matching the rank indexes. The week is
    // compared for equality, so it must be the very start value that WriterLoop stored.
    Result r = weekStartMs
                   ? c.Exec(
                         "SELECT name, score, id, at_ms FROM best_week WHERE week = $2::bigint "
                         "ORDER BY score DESC, at_ms, seq LIMIT $1::bigint",
                         {std::to_string(limit), std::to_string(*weekStartMs)})
                   : c.Exec("SELECT name, score, id, at_ms FROM best_all ORDER BY score DESC, at_ms, seq LIMIT $1::bigint",
                            {std::to_string(limit)});
    Check(c, r);
    std::vector<Entry> out;
    for (int i = 0; i < PQntuples(r.get()); ++i)
      out.push_back({PQgetvalue(r.get(), i, 0), static_cast<std::int32_t>(Int(r.get(), i, 1)), PQgetvalue(r.get(), i, 2),
                     Int(r.get(), i, 3)});
    return out;
  });
}

std::optional<std::string> PgStore::WinnerCode(const std::string& id) {
  return Read([&](PgConnection& c) -> std::optional<std::string> {
    Result r = c.Exec("SELECT code FROM winners WHERE id = $1 ORDER BY week DESC LIMIT 1", {id});
    Check(c, r);
    if (PQntuples(r.get()) == 0) return std::nullopt;
    return std::string(PQgetvalue(r.get(), 0, 0));
  });
}

// Picks a week's winner once: the call that inserts the row returns it with true, later calls
// return the same id and code with false. A week without scores gives nullopt and writes nothing,
// so it can still be awarded later.
std::optional<Award> PgStore::AwardWeek(std::int64_t weekStartMs, const std::function<std::string()>& makeCode) {
  return Read([&](PgConnection& c) -> std::optional<Award> {
    const std::string week = std::to_string(weekStartMs);
    Check(c, c.Exec("BEGIN"));
    try {
      // Taken before looking for a winner, so that two processes cannot both find none. It is held
      // until the transaction ends, and its number differs from the schema's lock.
      Check(c, c.Exec("SELECT pg_advisory_xact_lock(7265387)"));
      std::optional<Award> award;
      Result existing = c.Exec("SELECT id, code FROM winners WHERE week = $1::bigint", {week});
      Check(c, existing);
      if (PQntuples(existing.get()) > 0) {
        award = Award{PQgetvalue(existing.get(), 0, 0), PQgetvalue(existing.get(), 0, 1), false};
      } else {
        Result best = c.Exec("SELECT id FROM best_week WHERE week = $1::bigint ORDER BY score DESC, at_ms, seq LIMIT 1", {week});
        Check(c, best);
        if (PQntuples(best.get()) > 0) {
          const std::string id = PQgetvalue(best.get(), 0, 0);
          std::string code;
          // Draws until a code is unused. The lock keeps other AwardWeek calls from taking it
          // between this check and the INSERT. makeCode must be able to produce new values, or the
          // loop does not end.
          for (;;) {
            code = makeCode();
            Result taken = c.Exec("SELECT 1 FROM winners WHERE code = $1", {code});
            Check(c, taken);
            if (PQntuples(taken.get()) == 0) break;
          }
          Check(c, c.Exec("INSERT INTO winners(week, id, code, awarded_ms) VALUES($1::bigint, $2, $3, $4::bigint)",
                          {week, id, code, std::to_string(NowMs())}));
          award = Award{id, code, true};
        }
      }
      Check(c, c.Exec("COMMIT"));
      return award;
    } catch (...) {
      // Read may put this connection back in the pool, so it must not carry an open transaction.
      if (!c.Broken()) Result(PQexec(c.raw(), "ROLLBACK"), &PQclear);
      throw;
    }
  });
}

// One transaction, so a failure part way leaves the three tables as they were. The result counts
// rows of scores only: 12 stored pushes give 12, whatever the best tables held. Rows in winners
// stay.
std::size_t PgStore::RemoveDevice(const std::string& id) {
  return Read([&](PgConnection& c) -> std::size_t {
    Check(c, c.Exec("BEGIN"));
    try {
      Result scores = c.Exec("DELETE FROM scores WHERE id = $1", {id});
      Check(c, scores);
      Check(c, c.Exec("DELETE FROM best_all WHERE id = $1", {id}));
      Check(c, c.Exec("DELETE FROM best_week WHERE id = $1", {id}));
      Check(c, c.Exec("COMMIT"));
      return static_cast<std::size_t>(std::strtoull(PQcmdTuples(scores.get()), nullptr, 10));
    } catch (...) {
      if (!c.Broken()) Result(PQexec(c.raw(), "ROLLBACK"), &PQclear);
      throw;
    }
  });
}

bool PgStore::Healthy() {
  try {
    return Read([](PgConnection& c) {
      Check(c, c.Exec("SELECT 1"));
      return true;
    });
  } catch (const StoreError&) {
    return false;
  }
}

}  // namespace lb
