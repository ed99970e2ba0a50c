#pragma once
// The three leaderboard functions on a store. This library has no network code: the HTTP server
// wraps it, and the game runs it in-process on a SQLite file when no server address is set.
//
// In-process use:
//   lb::SqliteStore store(dataDir + "/leaderboard.db");
//   lb::Leaderboard board(store);
//   board.Call("tamurun_pushscore", body, [](const lb::Reply& r) { /* store thread for pushes */ });
//   lb::Reply now = board.CallAndWait("tamurun_getscores", envelope);
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "server/Protocol.h"
#include "server/Store.h"
#include "server/VerifyPool.h"
#include "server/Week.h"

#ifndef TR_GAME_VERSION
#define TR_GAME_VERSION "0"
#endif

namespace lb {

struct LeaderboardOptions {
  // Versions older than this get "oldversion" from the winner check and cannot push. Empty: none.
  std::string oldestVersion;
  // A cached list is rebuilt after this long even without a push through this process, so that
  // pushes through other servers and the operator's removals show. 0: only pushes invalidate.
  std::int64_t cacheMs = 1000;
  // Milliseconds since the epoch; the system clock when empty.
  std::function<std::int64_t()> clock;

  // Proven runs. Only scores whose replay reached them are listed, unless `acceptUnproven`
  // (for clients that send no proof).
  bool acceptUnproven = false;
  std::string gameVersion = TR_GAME_VERSION;  // the only version whose runs are proven and ticketed
  std::int64_t ticketLifetimeMs = kDayMs;
  // A recording may claim this much more played time than passed between its ticket and its proof.
  std::int64_t timeSlackMs = 10'000;
  VerifyOptions verify;  // no command: every proof is refused
  // One line per refused proof, by kind, never with an id; stderr when empty.
  std::function<void(const std::string&)> log;
};

// What a call ended in, beside the reply: the HTTP layer maps it to a status.
enum class Outcome { kAnswered, kUnavailable };

class Leaderboard {
 public:
  using Done = std::function<void(const Reply& reply, Outcome outcome)>;

  explicit Leaderboard(Store& store, LeaderboardOptions options = {});
  // Waits for the pushes in flight, whose answers still refer to this object.
  ~Leaderboard();
  Leaderboard(const Leaderboard&) = delete;
  Leaderboard& operator=(const Leaderboard&) = delete;

  // Answers a parsed request. `done` runs exactly once: before Handle returns for reads and
  // refusals, on the store's thread after the commit for pushes. It must not block. A read waits
  // for the store at most for the store's read deadline.
  void Handle(const Request& request, const Done& done);
  // The score lists when they can be had without the store: a fresh copy, or the last one while
  // another caller rebuilds it. Empty when a call to Handle has to read them.
  [[nodiscard]] std::optional<Reply> CachedScores();
  // By function name and body; an unknown name is refused like a bad payload.
  void Call(std::string_view function, std::string_view body, const std::function<void(const Reply&)>& done);
  // Blocks until the answer is there (for tools and tests; never on a game's main thread).
  [[nodiscard]] Reply CallAndWait(std::string_view function, std::string_view body);

  // Operator: the list of a week (or all time) with device ids.
  [[nodiscard]] std::vector<Entry> List(std::optional<std::int64_t> weekStartMs, std::size_t limit);
  // Operator: awards a finished week; throws std::invalid_argument for a week not yet over.
  std::optional<Award> AwardWeek(std::int64_t weekStartMs);
  std::size_t RemoveDevice(const std::string& id);

  [[nodiscard]] std::int64_t Now() const;
  // Answers every proof in the verifier pool (as refused, unless the pool finishes on stop) and
  // takes no more; for a server about to stop.
  void StopProofs();
  // Operator: the listed score at `rank` with its run (no recording when it was listed unproven).
  [[nodiscard]] std::optional<StoredRun> RunAt(std::optional<std::int64_t> weekStartMs, std::size_t rank);
  [[nodiscard]] const LeaderboardOptions& Options() const { return options_; }

 private:
  // The proven runs' functions (LeaderboardRuns.cpp).
  Reply StartRun(const Request& request, Outcome& outcome);
  void PushRun(const Request& request, const Done& done);
  Reply GetRun(const Request& request, Outcome& outcome);
  void RefuseProof(const Done& done, const std::string& reason, Outcome outcome = Outcome::kAnswered);
  Reply Scores(const Request& request, Outcome& outcome);
  Reply Winner(const Request& request, Outcome& outcome);
  [[nodiscard]] bool TooOld(const std::string& version) const;

  Store& store_;
  LeaderboardOptions options_;
  std::atomic<std::uint64_t> generation_{0};  // rises after every committed push
  std::mutex cacheMutex_;
  std::timed_mutex buildMutex_;
  std::atomic<bool> building_{false};
  struct Cached {
    std::uint64_t generation = 0;
    std::int64_t weekStartMs = 0;
    std::int64_t builtMs = 0;
    std::shared_ptr<const std::string> body;
  };
  Cached cache_;
  std::unique_ptr<VerifyPool> pool_;
};

}  // namespace lb
