#include "server/pg/PgStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>

#include "server/Week.h"

namespace lb {

namespace {

constexpr std::size_t kMaxBatch = 512;
constexpr auto kReconnectPause = std::chrono::milliseconds(100);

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

std::string Unhex(std::string_view hex) {
  auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(nibble(hex[i]) << 4 | nibble(hex[i + 1]));
  return out;
}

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
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) return true;
    if (conn_) PQfinish(conn_);
    // Deadlines first, so that a database that stops answering fails a call instead of holding a
    // thread for ever; the operator's address comes last and may set its own.
    const char* keys[] = {"connect_timeout", "tcp_user_timeout", "keepalives_idle", "options", "dbname", nullptr};
    const char* values[] = {"5", "5000", "5", "-c statement_timeout=5000", conninfo_.c_str(), nullptr};
    conn_ = PQconnectdbParams(keys, values, 1);
    prepared_ = 0;
    if (PQstatus(conn_) != CONNECTION_OK) return false;
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    return true;
  }
  [[nodiscard]] bool Broken() const { return !conn_ || PQstatus(conn_) != CONNECTION_OK; }
  [[nodiscard]] std::string Error() const { return conn_ ? PQerrorMessage(conn_) : "no connection"; }

  Result Exec(const char* sql, std::initializer_list<std::string> params = {}) {
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    return Result(PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0),
                  &PQclear);
  }
  // One of the push statements, prepared on first use: 0 listed, 1 unlisted, 2 proven.
  Result ExecPush(int which, const std::vector<std::string>& params) {
    static constexpr const char* kNames[] = {"push", "pushunlisted", "pushproven"};
    static constexpr const char* kSql[] = {kPush, kPushUnlisted, kPushProven};
    if (!(prepared_ & (1 << which))) {
      Result r(PQprepare(conn_, kNames[which], kSql[which], 0, nullptr), &PQclear);
      if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) return r;
      prepared_ |= 1 << which;
    }
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    return Result(PQexecPrepared(conn_, kNames[which], static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0),
                  &PQclear);
  }
  PGconn* raw() { return conn_; }

 private:
  std::string conninfo_;
  PGconn* conn_ = nullptr;
  int prepared_ = 0;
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
  Result r(PQexec(c.raw(), kSchema), &PQclear);
  Check(c, r);
  for (unsigned i = 0; i < std::max(1u, writers); ++i) writers_.emplace_back([this] { WriterLoop(); });
}

PgStore::~PgStore() {
  queue_.Close();
  for (std::thread& t : writers_) t.join();
}

void PgStore::Push(const ScoreRecord& record, std::int64_t atMs, PushKind kind, PushDone done) {
  queue_.Put({record, atMs, std::move(done), std::move(kind)});
}

void PgStore::Flush() { queue_.Drain(); }

void PgStore::WriterLoop() {
  PgConnection c(conninfo_);
  std::vector<PendingPush> batch;
  while (queue_.TakeBatch(batch, kMaxBatch)) {
    // Rows are locked in id order in every batch, so two writers never wait on each other in a circle.
    std::stable_sort(batch.begin(), batch.end(),
                     [](const PendingPush& a, const PendingPush& b) { return a.record.id < b.record.id; });
    const auto deadline = std::chrono::steady_clock::now() + retryFor_;
    bool stored = false;
    for (;;) {
      bool retry = false;
      if (c.Ensure()) {
        Result begin = c.Exec("BEGIN");
        bool ok = Ok(begin);
        for (std::size_t i = 0; ok && i < batch.size(); ++i) {
          const PendingPush& p = batch[i];
          std::vector<std::string> params = {p.record.id, p.record.name, std::to_string(p.record.score), p.record.version,
                                             std::to_string(p.atMs)};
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
          Result r = c.ExecPush(which, params);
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
      if (attempt > 0 || !c->Broken()) {
        ReturnReader(std::move(c));
        throw;
      }
    }
  }
}

std::vector<Entry> PgStore::Top(std::optional<std::int64_t> weekStartMs, std::size_t limit) {
  return Read([&](PgConnection& c) {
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

std::optional<Award> PgStore::AwardWeek(std::int64_t weekStartMs, const std::function<std::string()>& makeCode) {
  return Read([&](PgConnection& c) -> std::optional<Award> {
    const std::string week = std::to_string(weekStartMs);
    Check(c, c.Exec("BEGIN"));
    try {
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
      if (!c.Broken()) Result(PQexec(c.raw(), "ROLLBACK"), &PQclear);
      throw;
    }
  });
}

std::size_t PgStore::RemoveDevice(const std::string& id) {
  return Read([&](PgConnection& c) -> std::size_t {
    Check(c, c.Exec("BEGIN"));
    try {
      Check(c, c.Exec("DELETE FROM runs WHERE seq IN (SELECT seq FROM scores WHERE id = $1)", {id}));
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

void PgStore::AddTicket(const Ticket& t) {
  Read([&](PgConnection& c) {
    // Tickets are kept a day past their expiry, so that a late proof hears "expired", not "unknown".
    Check(c, c.Exec("DELETE FROM tickets WHERE expires_ms < $1::bigint", {std::to_string(t.createdMs - kDayMs)}));
    Check(c,
          c.Exec("INSERT INTO tickets(id, device, seed, version, created_ms, expires_ms) "
                 "VALUES($1, $2, $3::bigint, $4, $5::bigint, $6::bigint)",
                 {t.id, t.device, std::to_string(t.seed), t.version, std::to_string(t.createdMs), std::to_string(t.expiresMs)}));
    return true;
  });
}

TicketState PgStore::TakeTicket(const std::string& id, const std::string& device, std::int64_t nowMs, Ticket& out) {
  return Read([&](PgConnection& c) {
    Result take = c.Exec(
        "UPDATE tickets SET used_ms = $3::bigint WHERE id = $1 AND device = $2 AND used_ms IS NULL AND expires_ms > $3::bigint "
        "RETURNING seed, version, created_ms, expires_ms",
        {id, device, std::to_string(nowMs)});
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
    Result look = c.Exec("SELECT device, used_ms IS NOT NULL FROM tickets WHERE id = $1", {id});
    Check(c, look);
    if (PQntuples(look.get()) == 0) return TicketState::kUnknown;
    if (std::string_view(PQgetvalue(look.get(), 0, 0)) != device) return TicketState::kForeign;
    return std::string_view(PQgetvalue(look.get(), 0, 1)) == "t" ? TicketState::kUsed : TicketState::kExpired;
  });
}

std::optional<StoredRun> PgStore::RunAt(std::optional<std::int64_t> weekStartMs, std::size_t rank) {
  return Read([&](PgConnection& c) -> std::optional<StoredRun> {
    const std::string offset = std::to_string(rank - 1);
    Result r = weekStartMs
                   ? c.Exec(
                         "SELECT b.name, b.score, s.version, encode(r.recording, 'hex'), b.id, b.at_ms FROM (SELECT * FROM "
                         "best_week WHERE week = $2::bigint ORDER BY score DESC, at_ms, seq LIMIT 1 OFFSET $1::bigint) b "
                         "JOIN scores s ON s.seq = b.seq LEFT JOIN runs r ON r.seq = b.seq",
                         {offset, std::to_string(*weekStartMs)})
                   : c.Exec(
                         "SELECT b.name, b.score, s.version, encode(r.recording, 'hex'), b.id, b.at_ms FROM (SELECT * FROM "
                         "best_all ORDER BY score DESC, at_ms, seq LIMIT 1 OFFSET $1::bigint) b "
                         "JOIN scores s ON s.seq = b.seq LEFT JOIN runs r ON r.seq = b.seq",
                         {offset});
    Check(c, r);
    if (PQntuples(r.get()) == 0) return std::nullopt;
    const PGresult* p = r.get();
    return StoredRun{PQgetvalue(p, 0, 0), static_cast<std::int32_t>(Int(p, 0, 1)),
                     PQgetvalue(p, 0, 2), Unhex(PQgetvalue(p, 0, 3)),
                     PQgetvalue(p, 0, 4), Int(p, 0, 5)};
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
