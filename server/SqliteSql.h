#pragma once
// The SQLite schema and the statements of one push. `tickets` are the run tickets handed out;
// `runs` keep each proven score's recording, keyed by its row in `scores`. A score pushed without
// a proof is kept in `scores` but enters the bests only when the server lists unproven scores. `scores` is the record of every
// push; `best_all` and `best_week` keep each device's best, so the lists are an index walk, not a scan. A score replaces a best
// only when strictly higher: ties stay with the earlier score. Every page a push touches is written to the log on each commit, so
// a push touches few: the bests are keyed tables (WITHOUT ROWID), and `scores` has no index by device (only the operator's
// removal looks there, and it may scan).
namespace lb::sql {

inline constexpr const char* kSqliteSchema = R"(
CREATE TABLE IF NOT EXISTS scores(seq INTEGER PRIMARY KEY, id TEXT NOT NULL, name TEXT NOT NULL,
  score INTEGER NOT NULL, version TEXT NOT NULL, at_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS best_all(id TEXT PRIMARY KEY, name TEXT NOT NULL, score INTEGER NOT NULL,
  at_ms INTEGER NOT NULL, seq INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS best_all_rank ON best_all(score DESC, at_ms, seq);
CREATE TABLE IF NOT EXISTS best_week(week INTEGER NOT NULL, id TEXT NOT NULL, name TEXT NOT NULL,
  score INTEGER NOT NULL, at_ms INTEGER NOT NULL, seq INTEGER NOT NULL, PRIMARY KEY(week, id)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS best_week_rank ON best_week(week, score DESC, at_ms, seq);
CREATE TABLE IF NOT EXISTS winners(week INTEGER PRIMARY KEY, id TEXT NOT NULL, code TEXT NOT NULL UNIQUE,
  awarded_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS winners_id ON winners(id, week);
CREATE TABLE IF NOT EXISTS tickets(id TEXT PRIMARY KEY, device TEXT NOT NULL, seed INTEGER NOT NULL,
  version TEXT NOT NULL, created_ms INTEGER NOT NULL, expires_ms INTEGER NOT NULL, used_ms INTEGER) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS tickets_expiry ON tickets(expires_ms);
CREATE TABLE IF NOT EXISTS runs(seq INTEGER PRIMARY KEY, ticket TEXT NOT NULL UNIQUE, seed INTEGER NOT NULL,
  frames INTEGER NOT NULL, played_ns INTEGER NOT NULL, recording BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS health_probe(id INTEGER PRIMARY KEY, at_ms INTEGER NOT NULL);
)";

// ?1 at_ms: the write that tells whether pushes could be stored when none came for a while.
inline constexpr const char* kSqliteProbe =
    "INSERT INTO health_probe(id, at_ms) VALUES(1, ?1) ON CONFLICT(id) DO UPDATE SET at_ms = excluded.at_ms";

// ?1 seq, ?2 ticket, ?3 seed, ?4 frames, ?5 played_ns, ?6 recording
inline constexpr const char* kSqliteInsertRun =
    "INSERT INTO runs(seq, ticket, seed, frames, played_ns, recording) VALUES(?1, ?2, ?3, ?4, ?5, ?6)";

// ?1 id, ?2 name, ?3 score, ?4 version, ?5 at_ms
inline constexpr const char* kSqliteInsertScore =
    "INSERT INTO scores(id, name, score, version, at_ms) VALUES(?1, ?2, ?3, ?4, ?5)";
// ?1 id, ?2 name, ?3 score, ?4 at_ms, ?5 seq
inline constexpr const char* kSqliteUpsertAll =
    "INSERT INTO best_all(id, name, score, at_ms, seq) VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(id) DO UPDATE SET "
    "name = excluded.name, score = excluded.score, at_ms = excluded.at_ms, seq = excluded.seq "
    "WHERE excluded.score > best_all.score";
// ?1 id, ?2 name, ?3 score, ?4 at_ms, ?5 seq, ?6 week
inline constexpr const char* kSqliteUpsertWeek =
    "INSERT INTO best_week(week, id, name, score, at_ms, seq) VALUES(?6, ?1, ?2, ?3, ?4, ?5) ON CONFLICT(week, id) DO UPDATE SET "
    "name = excluded.name, score = excluded.score, at_ms = excluded.at_ms, seq = excluded.seq "
    "WHERE excluded.score > best_week.score";

}  // namespace lb::sql
