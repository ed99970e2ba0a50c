/*
 * Keeps scores, best lists, weekly winners, tickets and recorded runs in PostgreSQL through libpq.
 * Pushes go into queue_, from which writer threads store them in batches and answer through done;
 * list reads, awards, removals and tickets run on the calling thread through Read, which borrows a
 * connection from a pool. Waits on a socket end at a deadline, past which the connection is
 * dropped. With a replica, writers raise lastCommitLsn_ and CaughtUp refuses a replica that has
 * not replayed that far, while the probe thread judges its lag and updates health_.
 */
#include "server/pg/PgStore.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "server/Week.h"

namespace lb {

namespace {

constexpr std::size_t kMaxBatch = 512;
constexpr auto kReconnectPause = std::chrono::milliseconds(100);
// A list read, a winner check or a stored run: the HTTP side serves the last good list or a 503 meanwhile.
constexpr auto kReadDeadline = std::chrono::milliseconds(2000);
// A run ticket handed out or taken: the player waits on it, so no longer than for a list.
constexpr auto kTicketDeadline = std::chrono::milliseconds(2000);
// The operator's award and removal, and the tables at start-up.
constexpr auto kOperatorDeadline = std::chrono::seconds(30);
constexpr auto kProbeEvery = std::chrono::milliseconds(1000);
constexpr auto kProbeDeadline = std::chrono::milliseconds(1000);

using Clock = std::chrono::steady_clock;

// The advisory lock lasts until COMMIT, so servers starting together create the tables one after
// another; two CREATE TABLE IF NOT EXISTS at once can otherwise collide. used_ms stays null until
// a ticket is taken, and runs.ticket is unique, so a second run on one ticket fails its whole push
// statement.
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
CREATE TABLE IF NOT EXISTS tickets(id TEXT PRIMARY KEY, device TEXT NOT NULL, seed BIGINT NOT NULL,
  version TEXT NOT NULL, created_ms BIGINT NOT NULL, expires_ms BIGINT NOT NULL, used_ms BIGINT);
CREATE INDEX IF NOT EXISTS tickets_expiry ON tickets(expires_ms);
CREATE TABLE IF NOT EXISTS runs(seq BIGINT PRIMARY KEY, ticket TEXT NOT NULL UNIQUE, seed BIGINT NOT NULL,
  frames BIGINT NOT NULL, played_ns BIGINT NOT NULL, recording BYTEA NOT NULL);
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

// A plain score that is not listed: kept, nothing more. $1..$5 as above.
constexpr const char* kPushUnlisted =
    "INSERT INTO scores(id, name, score, version, at_ms) VALUES($1, $2, $3::integer, $4, $5::bigint)";

// A proven score: as kPush, with its run. $7 ticket, $8 seed, $9 frames, $10 played_ns, $11 recording (hex).
constexpr const char* kPushProven = R"(
WITH s AS (INSERT INTO scores(id, name, score, version, at_ms) VALUES($1, $2, $3::integer, $4, $5::bigint) RETURNING seq),
r AS (INSERT INTO runs(seq, ticket, seed, frames, played_ns, recording)
  SELECT seq, $7, $8::bigint, $9::bigint, $10::bigint, decode($11, 'hex') FROM s),
a AS (INSERT INTO best_all(id, name, score, at_ms, seq) SELECT $1, $2, $3::integer, $5::bigint, seq FROM s
  ON CONFLICT (id) DO UPDATE SET name = EXCLUDED.name, score = EXCLUDED.score, at_ms = EXCLUDED.at_ms, seq = EXCLUDED.seq
  WHERE EXCLUDED.score > best_all.score)
INSERT INTO best_week(week, id, name, score, at_ms, seq) SELECT $6::bigint, $1, $2, $3::integer, $5::bigint, seq FROM s
  ON CONFLICT (week, id) DO UPDATE SET name = EXCLUDED.name, score = EXCLUDED.score, at_ms = EXCLUDED.at_ms, seq = EXCLUDED.seq
  WHERE EXCLUDED.score > best_week.score
)";

// Text parameters end at the first zero byte, so a recording travels as hex: the byte 0xAF becomes
// "af". The unsigned loop variable keeps b >> 4 within 0..15.
std::string Hex(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// Takes the lower-case digits that encode(..., 'hex') gives: "3f" is 3 << 4 | 15, or 63. An SQL
// null arrives as an empty string and gives empty bytes.
std::string Unhex(std::string_view hex) {
  auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(nibble(hex[i]) << 4 | nibble(hex[i + 1]));
  return out;
}

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

}  // namespace

// One libpq connection that reconnects when the server went away. Every call takes a deadline:
// past it the connection is dropped and the call fails, whatever the server does.
class PgConnection {
 public:
  explicit PgConnection(const std::string& conninfo) : conninfo_(conninfo) {}
  ~PgConnection() { Drop(); }

  // True when connected (reconnecting if needed) before `deadline`.
  bool Ensure(Clock::time_point deadline) {
    // This is the state libpq last saw: a connection the server has closed can still pass here and
    // fail at its first query, which is why Read and WriterLoop try again.
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) return true;
    Drop();
    // The server's own timeouts too, for what it does answer; the operator's address comes last and
    // may set its own.
    const char* keys[] = {"connect_timeout", "tcp_user_timeout", "keepalives_idle", "options", "dbname", nullptr};
    const char* values[] = {"5", "5000", "5", "-c statement_timeout=5000", conninfo_.c_str(), nullptr};
    conn_ = PQconnectStartParams(keys, values, 1);
    if (!conn_ || PQstatus(conn_) == CONNECTION_BAD) {
      error_ = conn_ ? PQerrorMessage(conn_) : "out of memory";
      Drop();
      return false;
    }
    for (PostgresPollingStatusType st = PGRES_POLLING_WRITING;;) {
      if (st == PGRES_POLLING_OK) break;
      if (st == PGRES_POLLING_FAILED || !Wait(st == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline)) {
        error_ = st == PGRES_POLLING_FAILED ? PQerrorMessage(conn_) : "the database did not answer in time";
        Drop();
        return false;
      }
      st = PQconnectPoll(conn_);
    }
    // From here on a send may leave data unsent; Collect flushes it under the deadline instead of
    // blocking in libpq.
    PQsetnonblocking(conn_, 1);
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    // Prepared statements live in the server session, and this is a new one.
    prepared_ = 0;
    return true;
  }
  [[nodiscard]] bool Broken() const { return !conn_ || PQstatus(conn_) != CONNECTION_OK; }
  [[nodiscard]] std::string Error() const { return conn_ ? PQerrorMessage(conn_) : error_; }

  Result Exec(const char* sql, std::initializer_list<std::string> params, Clock::time_point deadline) {
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    if (Broken()) return Result(nullptr, &PQclear);
    // No parameter types are given, so the server infers them, helped by the casts in the SQL; the
    // final 0 asks for results as text. A null Result means that the connection is lost, and
    // Error() tells why.
    if (!PQsendQueryParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0))
      return Fault();
    return Collect(deadline);
  }
  Result Exec(const char* sql, Clock::time_point deadline) { return Exec(sql, {}, deadline); }
  // Several statements in one text, without parameters.
  Result Script(const char* sql, Clock::time_point deadline) {
    if (Broken()) return Result(nullptr, &PQclear);
    // The simple protocol takes several statements in one string; PQsendQueryParams takes just
    // one.
    if (!PQsendQuery(conn_, sql)) return Fault();
    return Collect(deadline);
  }
  // One of the push statements, prepared on first use: 0 listed, 1 unlisted, 2 proven.
  Result ExecPush(int which, const std::vector<std::string>& params, Clock::time_point deadline) {
    static constexpr const char* kNames[] = {"push", "pushunlisted", "pushproven"};
    static constexpr const char* kSql[] = {kPush, kPushUnlisted, kPushProven};
    if (Broken()) return Result(nullptr, &PQclear);
    // The bit is set after the server has accepted the statement, so a failed prepare is tried
    // again next time. A statement prepared inside a transaction outlasts its ROLLBACK, so the bit
    // stays true through WriterLoop's retries.
    if (!(prepared_ & (1 << which))) {
      if (!PQsendPrepare(conn_, kNames[which], kSql[which], 0, nullptr)) return Fault();
      Result r = Collect(deadline);
      if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) return r;
      prepared_ |= 1 << which;
    }
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    if (!PQsendQueryPrepared(conn_, kNames[which], static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0))
      return Fault();
    return Collect(deadline);
  }

 private:
  void Drop() {
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
  }
  Result Fault() {
    // Copied first: the message belongs to the connection that Drop frees.
    error_ = PQerrorMessage(conn_);
    Drop();
    return Result(nullptr, &PQclear);
  }
  // Waits for the socket; false at the deadline.
  bool Wait(short events, Clock::time_point deadline) {
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{PQsocket(conn_), events, 0};
      // Waits at most a second per turn, which also keeps the cast to int in range.
      const int n = poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
      if (n > 0) return true;
      if (n < 0 && errno != EINTR) return false;
    }
  }
  // The results of the query sent; the last one, or the first error. Null when the deadline passed
  // (the connection is dropped, so that a late answer never meets the next query).
  Result Collect(Clock::time_point deadline) {
    // In non-blocking mode a large query may go out in pieces. Input is read meanwhile, since a
    // server blocked on sending to us would not read the rest.
    for (;;) {
      const int flushed = PQflush(conn_);
      if (flushed < 0) return Fault();
      if (flushed == 0) break;
      if (!Wait(POLLOUT | POLLIN, deadline)) return TimedOut();
      if (!PQconsumeInput(conn_)) return Fault();
    }
    Result last(nullptr, &PQclear);
    for (;;) {
      // PQgetResult would block, with no deadline, while a result is incomplete, so it is called
      // once PQisBusy is false.
      while (PQisBusy(conn_)) {
        if (!Wait(POLLIN, deadline)) return TimedOut();
        if (!PQconsumeInput(conn_)) return Fault();
      }
      PGresult* r = PQgetResult(conn_);
      // A null from PQgetResult ends the query; libpq refuses a new one until then.
      if (!r) break;
      const ExecStatusType st = PQresultStatus(r);
      const bool failed = st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK;
      // Keeps the first result and lets the first failure replace it: after BEGIN, CREATE and an
      // error, the error is left. The others are freed here, as each PGresult must be.
      if (!last ||
          (failed && (PQresultStatus(last.get()) == PGRES_COMMAND_OK || PQresultStatus(last.get()) == PGRES_TUPLES_OK))) {
        last.reset(r);
      } else {
        PQclear(r);
      }
    }
    if (PQstatus(conn_) != CONNECTION_OK) {
      error_ = PQerrorMessage(conn_);
      Drop();
    }
    return last;
  }
  Result TimedOut() {
    error_ = "the database did not answer in time";
    Drop();
    return Result(nullptr, &PQclear);
  }

  std::string conninfo_;
  PGconn* conn_ = nullptr;
  int prepared_ = 0;  // bit per push statement
  std::string error_ = "no connection";
};

namespace {

bool Ok(const Result& r) {
  // libpq gives PGRES_FATAL_ERROR for a null result, so a dropped connection counts as failed
  // without a test of its own.
  const ExecStatusType s = PQresultStatus(r.get());
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// Deadlocks and serialization failures: the transaction may simply run again.
bool Retryable(const Result& r) {
  // Null for a null result too: a query cut off by its deadline is not Retryable, and WriterLoop
  // asks Broken() for that case.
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

// "16/B374D848" as one number; 0 for anything else.
std::uint64_t Lsn(const char* text) {
  if (!text) return 0;
  char* slash = nullptr;
  // "1/10" is 1 << 32 | 0x10, or 4294967312, so positions compare as plain numbers. An SQL null
  // comes as an empty string, has no slash and gives 0, lower than a real position.
  const unsigned long long hi = std::strtoull(text, &slash, 16);
  if (!slash || *slash != '/') return 0;
  const unsigned long long lo = std::strtoull(slash + 1, nullptr, 16);
  return (static_cast<std::uint64_t>(hi) << 32) | lo;
}

}  // namespace

bool PgStore::IsAddress(const std::string& database) {
  return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

PgStore::PgStore(const std::string& conninfo, unsigned writers, std::chrono::milliseconds pushDeadline,
                 std::optional<PgReplica> replica)
    : conninfo_(conninfo), pushDeadline_(pushDeadline), replica_(std::move(replica)) {
  primary_.conninfo = conninfo_;
  if (replica_) replicaPool_.conninfo = replica_->conninfo;
  // Connecting and creating the tables comes before any thread is started: a throw here leaves
  // none to join.
  PgConnection c(conninfo_);
  const auto deadline = Clock::now() + kOperatorDeadline;
  if (!c.Ensure(deadline)) throw StoreError("cannot connect to PostgreSQL: " + c.Error() + " (check --database)");
  Check(c, c.Script(kSchema, deadline));
  health_ = {true, ""};
  for (unsigned i = 0; i < std::max(1u, writers); ++i) writers_.emplace_back([this] { WriterLoop(); });
  probe_ = std::thread([this] { ProbeLoop(); });
}

PgStore::~PgStore() {
  queue_.Close();
  for (std::thread& t : writers_) t.join();
  {
    std::lock_guard lock(healthMutex_);
    // Set under the mutex so that the probe cannot test it, miss the change and then sleep through
    // the notify. The join may still wait out a probe round, which has a deadline of a second per
    // server.
    stopping_ = true;
  }
  probeWake_.notify_all();
  probe_.join();
}

void PgStore::Push(const ScoreRecord& record, std::int64_t atMs, PushKind kind, PushDone done) {
  // The deadline starts here, so time spent in the queue counts against it. done is later called
  // on a writer thread, with true once the push is committed.
  queue_.Put({record, atMs, std::move(done), std::move(kind), Clock::now() + pushDeadline_});
}

void PgStore::Flush() { queue_.Drain(); }

// Each writer has its own connection and stores a batch as one transaction: all of it is kept or
// none, and the pushes that are tried together get the same answer.
void PgStore::WriterLoop() {
  PgConnection c(conninfo_);
  std::vector<PendingPush> batch;
  while (queue_.TakeBatch(batch, kMaxBatch)) {
    // What waited past its deadline behind a stuck commit is answered now, not tried.
    const auto now = Clock::now();
    std::size_t expired = 0;
    for (PendingPush& p : batch) {
      if (p.deadline <= now) {
        p.done(false);
        p.done = nullptr;
        ++expired;
      }
    }
    std::erase_if(batch, [](const PendingPush& p) { return !p.done; });
    // Each push taken is reported to the queue once: the expired ones here, the rest at the end of
    // the turn.
    queue_.Finished(expired);
    if (batch.empty()) continue;
    // Rows are locked in id order in every batch, so two writers never wait on each other in a circle.
    std::stable_sort(batch.begin(), batch.end(),
                     [](const PendingPush& a, const PendingPush& b) { return a.record.id < b.record.id; });
    // The strictest deadline holds for all, since they share one transaction: with 300 ms and 900
    // ms left, the batch has 300. The stable sort left pushes of one id in queue order, so their
    // seq rises in that order and the earlier of two equal scores stays listed.
    auto deadline = batch.front().deadline;
    for (const PendingPush& p : batch) deadline = std::min(deadline, p.deadline);
    bool stored = false;
    for (;;) {
      bool retry = false;
      if (c.Ensure(deadline)) {
        Result begin = c.Exec("BEGIN", deadline);
        bool ok = Ok(begin);
        for (std::size_t i = 0; ok && i < batch.size(); ++i) {
          const PendingPush& p = batch[i];
          std::vector<std::string> params = {p.record.id, p.record.name, std::to_string(p.record.score), p.record.version,
                                             std::to_string(p.atMs)};
          // The list grows with the statement: five parameters for 1, six with the week for 0,
          // eleven with the run for 2. A proof on an unlisted push is not stored.
          int which = 1;
          if (p.kind.listed) {
            params.push_back(std::to_string(WeekStartMs(p.atMs)));
            which = 0;
            if (const ProofData* proof = p.kind.proof.get()) {
              which = 2;
              params.insert(params.end(), {proof->ticket, std::to_string(proof->seed), std::to_string(proof->frames),
                                           std::to_string(proof->playedNs), Hex(proof->recordingGz)});
            }
          }
          Result r = c.ExecPush(which, params, deadline);
          ok = Ok(r);
          retry = !ok && Retryable(r);
        }
        if (ok) {
          Result commit = c.Exec("COMMIT", deadline);
          ok = Ok(commit);
          retry = !ok && Retryable(commit);
        }
        if (ok) {
          // Set before the position is asked for: a failure there must not turn a committed batch
          // into a refused one.
          stored = true;
          // Lists from the replica wait until it has replayed this far (a player sees his push).
          if (replica_) {
            Result lsn = c.Exec("SELECT pg_current_wal_lsn()::text", deadline);
            if (Ok(lsn) && PQntuples(lsn.get()) == 1) {
              const std::uint64_t at = Lsn(PQgetvalue(lsn.get(), 0, 0));
              std::uint64_t seen = lastCommitLsn_.load();
              // Raises the shared mark and never lowers it. A failed exchange reloads seen: a
              // writer with 100 that finds another's 120 stops, one with 130 tries again.
              while (at > seen && !lastCommitLsn_.compare_exchange_weak(seen, at)) {
              }
            }
          }
          break;
        }
        // Otherwise the session would stay in the failed transaction and refuse the next BEGIN.
        if (!c.Broken()) {
          Result rollback = c.Exec("ROLLBACK", deadline);
          (void)rollback;
        }
      }
      // A lost connection (restart, failover) or a deadlock is worth another try; anything else
      // is the data's fault and answered at once.
      if (!(c.Broken() || retry) || Clock::now() + kReconnectPause >= deadline) break;
      // Reached just when the pause still fits: with 80 ms left the batch is given up. The whole
      // transaction then runs again from BEGIN, on a new connection if the old one was lost.
      std::this_thread::sleep_for(kReconnectPause);
    }
    for (PendingPush& p : batch) p.done(stored);
    const std::size_t n = batch.size();
    batch.clear();
    queue_.Finished(n);
  }
}

// Has its own connections, so it neither waits for the writers nor takes one from a pool.
// healthMutex_ is released during the queries and the sleep, so Health() does not wait on the
// database.
void PgStore::ProbeLoop() {
  PgConnection c(conninfo_);
  std::unique_ptr<PgConnection> standby = replica_ ? std::make_unique<PgConnection>(replica_->conninfo) : nullptr;
  std::unique_lock lock(healthMutex_);
  while (!stopping_) {
    lock.unlock();
    auto deadline = Clock::now() + kProbeDeadline;
    StoreHealth h;
    // Stays 0 when the primary gives no position. Any position of the standby is then far enough,
    // so a standby that answers in recovery stays usable while the primary is down.
    std::uint64_t primaryLsn = 0;
    if (!c.Ensure(deadline)) {
      h = {false, "the database cannot be reached"};
    } else {
      Result r = c.Exec("SELECT pg_current_wal_lsn()::text", deadline);
      h = Ok(r) ? StoreHealth{true, ""} : StoreHealth{false, "the database does not answer"};
      if (Ok(r) && PQntuples(r.get()) == 1) primaryLsn = Lsn(PQgetvalue(r.get(), 0, 0));
    }
    if (standby) {
      // Behind the primary's position of a moment ago: lagging by the age of its last replayed
      // commit. At or past it: not lagging, however old that commit is.
      deadline = Clock::now() + kProbeDeadline;
      bool usable = false;
      if (standby->Ensure(deadline)) {
        Result r = standby->Exec(
            "SELECT pg_is_in_recovery(), pg_last_wal_replay_lsn()::text, "
            "COALESCE(EXTRACT(EPOCH FROM clock_timestamp() - pg_last_xact_replay_timestamp()) * 1000, 0)::bigint",
            deadline);
        if (Ok(r) && PQntuples(r.get()) == 1 && std::string_view(PQgetvalue(r.get(), 0, 0)) == "t") {
          const std::uint64_t replayed = Lsn(PQgetvalue(r.get(), 0, 1));
          const std::int64_t ageMs = Int(r.get(), 0, 2);
          // With the primary at 0/5000 and the standby at 0/4000, an age of 300 ms passes a maxLag
          // of 500 and an age of 900 does not; at 0/5000 any age passes.
          usable = replayed >= primaryLsn || ageMs <= replica_->maxLag.count();
        }
      }
      replicaUsable_ = usable;
    }
    lock.lock();
    health_ = h;
    probeWake_.wait_for(lock, kProbeEvery, [&] { return stopping_; });
  }
}

StoreHealth PgStore::Health() {
  std::lock_guard lock(healthMutex_);
  return health_;
}

// Hands out the connection returned last, or a new one that is not connected yet: Read calls
// Ensure before any query. It does not wait for one to come free, so the number of connections
// follows the number of callers at the busiest moment.
std::unique_ptr<PgConnection> PgStore::Pool::Take() {
  {
    std::lock_guard lock(mutex);
    if (!idle.empty()) {
      auto c = std::move(idle.back());
      idle.pop_back();
      return c;
    }
  }
  return std::make_unique<PgConnection>(conninfo);
}

void PgStore::Pool::Return(std::unique_ptr<PgConnection> c) {
  std::lock_guard lock(mutex);
  idle.push_back(std::move(c));
}

template <typename F>
auto PgStore::Read(Pool& pool, F&& f, std::chrono::milliseconds within)
    -> decltype(f(std::declval<PgConnection&>(), Clock::now())) {
  // f may run twice, so it has to build its result from nothing each time. Both runs share one
  // deadline.
  std::unique_ptr<PgConnection> c = pool.Take();
  const auto deadline = Clock::now() + within;
  // One reconnect covers a connection that died while it sat in the pool.
  for (int attempt = 0;; ++attempt) {
    try {
      if (!c->Ensure(deadline)) throw StoreError("PostgreSQL: " + c->Error());
      auto out = f(*c, deadline);
      pool.Return(std::move(c));
      return out;
    } catch (const StoreError&) {
      // A second try needs all three: this was the first attempt, the connection is lost and time
      // is left. An error in the SQL, or a replica found to be behind, leaves the connection
      // intact and goes straight to the caller.
      if (attempt > 0 || !c->Broken() || Clock::now() >= deadline) {
        pool.Return(std::move(c));
        throw;
      }
    }
  }
}

void PgStore::CaughtUp(PgConnection& c, Clock::time_point deadline) {
  // Has to come before the list query on the same connection: replay only moves forward, so what
  // is read next holds at least this much. WriterLoop alone raises lastCommitLsn_; awards and
  // removals do not move it.
  Result at = c.Exec("SELECT pg_last_wal_replay_lsn()::text", deadline);
  Check(c, at);
  if (PQntuples(at.get()) != 1 || Lsn(PQgetvalue(at.get(), 0, 0)) < lastCommitLsn_.load())
    throw StoreError("the replica has not replayed our latest push yet");
}

// Equal scores rank by time, then by seq, so the order is fixed and RunAtOn can count places in
// it. A replica read has 1000 ms, half of what the primary gets.
std::vector<Entry> PgStore::TopOn(Pool& pool, std::optional<std::int64_t> weekStartMs, std::size_t limit, bool replica) {
  return Read(
      pool,
      [&](PgConnection& c, Clock::time_point deadline) {
        if (replica) CaughtUp(c, deadline);
        Result r = weekStartMs
                       ? c.Exec(
                             "SELECT name, score, id, at_ms FROM best_week WHERE week = $2::bigint "
                             "ORDER BY score DESC, at_ms, seq LIMIT $1::bigint",
                             {std::to_string(limit), std::to_string(*weekStartMs)}, deadline)
                       : c.Exec("SELECT name, score, id, at_ms FROM best_all ORDER BY score DESC, at_ms, seq LIMIT $1::bigint",
                                {std::to_string(limit)}, deadline);
        Check(c, r);
        std::vector<Entry> out;
        for (int i = 0; i < PQntuples(r.get()); ++i)
          out.push_back({PQgetvalue(r.get(), i, 0), static_cast<std::int32_t>(Int(r.get(), i, 1)), PQgetvalue(r.get(), i, 2),
                         Int(r.get(), i, 3)});
        return out;
      },
      replica ? kReadDeadline / 2 : kReadDeadline);
}

std::vector<Entry> PgStore::Top(std::optional<std::int64_t> weekStartMs, std::size_t limit) {
  return ReplicaFirst([&](bool onReplica) { return TopOn(onReplica ? replicaPool_ : primary_, weekStartMs, limit, onReplica); });
}

// The newest week's code if the device has won more than once, nothing if it has no win. Asked of
// the primary, so that an award just made is found.
std::optional<std::string> PgStore::WinnerCode(const std::string& id) {
  return Read(
      primary_,
      [&](PgConnection& c, Clock::time_point deadline) -> std::optional<std::string> {
        Result r = c.Exec("SELECT code FROM winners WHERE id = $1 ORDER BY week DESC LIMIT 1", {id}, deadline);
        Check(c, r);
        if (PQntuples(r.get()) == 0) return std::nullopt;
        return std::string(PQgetvalue(r.get(), 0, 0));
      },
      kReadDeadline);
}

// Returns the winner already stored for the week, with false as the last field, or stores the best
// score's device as winner, with true; nothing when the week has no scores. A second call for an
// awarded week therefore changes nothing and hands back the same code.
std::optional<Award> PgStore::AwardWeek(std::int64_t weekStartMs, const std::function<std::string()>& makeCode) {
  return Read(
      primary_,
      [&](PgConnection& c, Clock::time_point deadline) -> std::optional<Award> {
        const std::string week = std::to_string(weekStartMs);
        Check(c, c.Exec("BEGIN", deadline));
        try {
          // Held until COMMIT or ROLLBACK, so awards from several servers take turns: no other
          // award can add a winner or use a code between the checks below and the INSERT.
          Check(c, c.Exec("SELECT pg_advisory_xact_lock(7265387)", deadline));
          std::optional<Award> award;
          Result existing = c.Exec("SELECT id, code FROM winners WHERE week = $1::bigint", {week}, deadline);
          Check(c, existing);
          if (PQntuples(existing.get()) > 0) {
            award = Award{PQgetvalue(existing.get(), 0, 0), PQgetvalue(existing.get(), 0, 1), false};
          } else {
            Result best = c.Exec("SELECT id FROM best_week WHERE week = $1::bigint ORDER BY score DESC, at_ms, seq LIMIT 1",
                                 {week}, deadline);
            Check(c, best);
            if (PQntuples(best.get()) > 0) {
              const std::string id = PQgetvalue(best.get(), 0, 0);
              std::string code;
              // makeCode has to come up with a free code sooner or later; if it keeps repeating
              // taken ones, the 30-second deadline makes Exec fail and ends the loop.
              for (;;) {
                code = makeCode();
                Result taken = c.Exec("SELECT 1 FROM winners WHERE code = $1", {code}, deadline);
                Check(c, taken);
                if (PQntuples(taken.get()) == 0) break;
              }
              Check(c, c.Exec("INSERT INTO winners(week, id, code, awarded_ms) VALUES($1::bigint, $2, $3, $4::bigint)",
                              {week, id, code, std::to_string(NowMs())}, deadline));
              award = Award{id, code, true};
            }
          }
          Check(c, c.Exec("COMMIT", deadline));
          return award;
        } catch (...) {
          // After a StoreError the connection goes back to the pool, so it must not carry an open
          // transaction, and the advisory lock with it, to the next caller.
          if (!c.Broken()) Result rollback = c.Exec("ROLLBACK", deadline);
          throw;
        }
      },
      std::chrono::duration_cast<std::chrono::milliseconds>(kOperatorDeadline));
}

std::size_t PgStore::RemoveDevice(const std::string& id) {
  return Read(
      primary_,
      [&](PgConnection& c, Clock::time_point deadline) -> std::size_t {
        Check(c, c.Exec("BEGIN", deadline));
        try {
          // Runs have no device column and are found through the scores rows, so they must go
          // first.
          Check(c, c.Exec("DELETE FROM runs WHERE seq IN (SELECT seq FROM scores WHERE id = $1)", {id}, deadline));
          Result scores = c.Exec("DELETE FROM scores WHERE id = $1", {id}, deadline);
          Check(c, scores);
          Check(c, c.Exec("DELETE FROM best_all WHERE id = $1", {id}, deadline));
          Check(c, c.Exec("DELETE FROM best_week WHERE id = $1", {id}, deadline));
          // A removed device keeps no prize: its week can be awarded again to the best one left.
          Check(c, c.Exec("DELETE FROM winners WHERE id = $1", {id}, deadline));
          Check(c, c.Exec("COMMIT", deadline));
          // Counts the deleted scores rows alone, 0 for an unknown id. The result is still
          // readable after the later queries because each PGresult has its own memory.
          return static_cast<std::size_t>(std::strtoull(PQcmdTuples(scores.get()), nullptr, 10));
        } catch (...) {
          if (!c.Broken()) Result rollback = c.Exec("ROLLBACK", deadline);
          throw;
        }
      },
      std::chrono::duration_cast<std::chrono::milliseconds>(kOperatorDeadline));
}

void PgStore::AddTicket(const Ticket& t) {
  Read(
      primary_,
      [&](PgConnection& c, Clock::time_point deadline) {
        // Tickets are kept a day past their expiry, so that a late proof hears "expired", not "unknown".
        Check(c, c.Exec("DELETE FROM tickets WHERE expires_ms < $1::bigint", {std::to_string(t.createdMs - kDayMs)}, deadline));
        Check(c, c.Exec("INSERT INTO tickets(id, device, seed, version, created_ms, expires_ms) "
                        "VALUES($1, $2, $3::bigint, $4, $5::bigint, $6::bigint)",
                        {t.id, t.device, std::to_string(t.seed), t.version, std::to_string(t.createdMs),
                         std::to_string(t.expiresMs)},
                        deadline));
        return true;
      },
      kTicketDeadline);
}

TicketState PgStore::TakeTicket(const std::string& id, const std::string& device, std::int64_t nowMs, Ticket& out) {
  return Read(
      primary_,
      [&](PgConnection& c, Clock::time_point deadline) {
        // Test and mark are one UPDATE, so of two calls with the same ticket one gets the row; the
        // other waits for it, finds used_ms set and matches nothing. A ticket whose expires_ms
        // equals nowMs is already expired.
        Result take = c.Exec(
            "UPDATE tickets SET used_ms = $3::bigint WHERE id = $1 AND device = $2 AND used_ms IS NULL AND expires_ms > "
            "$3::bigint RETURNING seed, version, created_ms, expires_ms",
            {id, device, std::to_string(nowMs)}, deadline);
        Check(c, take);
        if (PQntuples(take.get()) > 0) {
          out = {id,
                 device,
                 static_cast<std::uint64_t>(Int(take.get(), 0, 0)),
                 PQgetvalue(take.get(), 0, 1),
                 Int(take.get(), 0, 2),
                 Int(take.get(), 0, 3)};
          return TicketState::kTaken;
        }
        // Nothing was taken; this second query just finds the reason. A ticket both used and past
        // its expiry is reported as used. out is left as it was in these cases.
        Result look = c.Exec("SELECT device, used_ms IS NOT NULL FROM tickets WHERE id = $1", {id}, deadline);
        Check(c, look);
        if (PQntuples(look.get()) == 0) return TicketState::kUnknown;
        if (std::string_view(PQgetvalue(look.get(), 0, 0)) != device) return TicketState::kForeign;
        return std::string_view(PQgetvalue(look.get(), 0, 1)) == "t" ? TicketState::kUsed : TicketState::kExpired;
      },
      kTicketDeadline);
}

// The inner SELECT has TopOn's order, so rank n is the nth entry of that list. The version comes
// from the scores row; runs is joined with LEFT JOIN, so a score without a run is still found,
// with an empty recording.
std::optional<StoredRun> PgStore::RunAtOn(Pool& pool, std::optional<std::int64_t> weekStartMs, std::size_t rank, bool replica) {
  return Read(
      pool,
      [&](PgConnection& c, Clock::time_point deadline) -> std::optional<StoredRun> {
        if (replica) CaughtUp(c, deadline);
        // Ranks count from 1: rank 1 is OFFSET 0. Callers must not pass 0, since the unsigned
        // subtraction would wrap.
        const std::string offset = std::to_string(rank - 1);
        Result r = weekStartMs
                       ? c.Exec(
                             "SELECT b.name, b.score, s.version, encode(r.recording, 'hex'), b.id, b.at_ms FROM (SELECT * "
                             "FROM best_week WHERE week = $2::bigint ORDER BY score DESC, at_ms, seq LIMIT 1 OFFSET "
                             "$1::bigint) b JOIN scores s ON s.seq = b.seq LEFT JOIN runs r ON r.seq = b.seq",
                             {offset, std::to_string(*weekStartMs)}, deadline)
                       : c.Exec(
                             "SELECT b.name, b.score, s.version, encode(r.recording, 'hex'), b.id, b.at_ms FROM (SELECT * "
                             "FROM best_all ORDER BY score DESC, at_ms, seq LIMIT 1 OFFSET $1::bigint) b "
                             "JOIN scores s ON s.seq = b.seq LEFT JOIN runs r ON r.seq = b.seq",
                             {offset}, deadline);
        Check(c, r);
        if (PQntuples(r.get()) == 0) return std::nullopt;
        const PGresult* p = r.get();
        return StoredRun{PQgetvalue(p, 0, 0), static_cast<std::int32_t>(Int(p, 0, 1)),
                         PQgetvalue(p, 0, 2), Unhex(PQgetvalue(p, 0, 3)),
                         PQgetvalue(p, 0, 4), Int(p, 0, 5)};
      },
      replica ? kReadDeadline / 2 : kReadDeadline);
}

std::optional<StoredRun> PgStore::RunAt(std::optional<std::int64_t> weekStartMs, std::size_t rank) {
  return ReplicaFirst([&](bool onReplica) { return RunAtOn(onReplica ? replicaPool_ : primary_, weekStartMs, rank, onReplica); });
}

}  // namespace lb
