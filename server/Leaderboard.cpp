/*
 * Answers leaderboard requests from a store, each through a callback that gets the reply and
 * whether the service was available. A committed push raises generation_, which makes the cached
 * score lists stale, and a later read rebuilds them. buildMutex_ admits one rebuild at a time,
 * while cacheMutex_ is never held during a store read, so other readers can still take the old
 * lists meanwhile.
 */
#include "server/Leaderboard.h"

#include <chrono>
#include <future>
#include <stdexcept>

#include "server/Codes.h"
#include "server/Week.h"

namespace lb {

namespace {

constexpr const char* kUnavailable = "the leaderboard is unavailable, try again later";
// How long a caller with no list at all waits for another caller's rebuild before a 503.
constexpr auto kRebuildWait = std::chrono::milliseconds(2500);

nlohmann::json ListJson(const std::vector<Entry>& entries) {
  nlohmann::json list = nlohmann::json::array();
  for (const Entry& e : entries) list.push_back({{"name", e.name}, {"score", e.score}});
  return list;
}

}  // namespace

Leaderboard::Leaderboard(Store& store, LeaderboardOptions options)
    : store_(store), options_(std::move(options)), pool_(std::make_unique<VerifyPool>(options_.verify)) {}

Leaderboard::~Leaderboard() {
  // Replays still running answer as failed; their answers need the store.
  pool_->Stop();
  // Flush has to follow Stop: a replay that finishes during the stop may still hand a push to the
  // store, and that push's callback uses this object.
  store_.Flush();
}

std::int64_t Leaderboard::Now() const { return options_.clock ? options_.clock() : NowMs(); }

// Parts compare as numbers: with an oldest version of "1.10", version "1.9" is too old because 9 <
// 10.
bool Leaderboard::TooOld(const std::string& version) const {
  return !options_.oldestVersion.empty() && CompareVersions(version, options_.oldestVersion) < 0;
}

void Leaderboard::Handle(const Request& request, const Done& done) {
  // A request that failed parsing may have its other fields unset, so it is answered before the
  // switch looks at them.
  if (request.refusal) {
    done(*request.refusal, Outcome::kAnswered);
    return;
  }
  Outcome outcome = Outcome::kAnswered;
  switch (request.fn) {
    case Function::kPushScore: {
      if (TooOld(request.version)) {
        done(Reply::Refuse("oldversion"), Outcome::kAnswered);
        return;
      }
      // A plain score is kept either way, but listed only when this server takes unproven scores.
      store_.Push(request.record, Now(), PushKind{options_.acceptUnproven, nullptr}, [this, done](bool stored) {
        if (!stored) {
          done(Reply::Refuse(kUnavailable), Outcome::kUnavailable);
          return;
        }
        // Raised before done runs, so that when the client hears of success, the lists cached
        // earlier no longer count as fresh.
        ++generation_;
        Reply r;
        r.succeed = true;
        r.message = "stored";
        done(r, Outcome::kAnswered);
      });
      return;
    }
    case Function::kGetScores: {
      Reply r = Scores(request, outcome);
      done(r, outcome);
      return;
    }
    case Function::kGetWinner: {
      Reply r = Winner(request, outcome);
      done(r, outcome);
      return;
    }
    case Function::kStartRun: {
      Reply r = StartRun(request, outcome);
      done(r, outcome);
      return;
    }
    case Function::kPushRun:
      PushRun(request, done);
      return;
    case Function::kGetRun: {
      Reply r = GetRun(request, outcome);
      done(r, outcome);
      return;
    }
  }
}

std::optional<Reply> Leaderboard::CachedScores() {
  const std::int64_t now = Now();
  std::lock_guard lock(cacheMutex_);
  // Last week's copy is not served even during a rebuild, since its weekly list belongs to another
  // week.
  if (!cache_.body || cache_.weekStartMs != WeekStartMs(now)) return std::nullopt;
  const bool fresh =
      cache_.generation == generation_.load() && (options_.cacheMs <= 0 || now - cache_.builtMs < options_.cacheMs);
  // A stale copy is good enough only while somebody is renewing it. Otherwise the empty answer
  // sends the caller to Handle, and it is Scores that rebuilds; serving stale lists here without
  // that condition could put the rebuild off indefinitely.
  if (!fresh && !building_.load()) return std::nullopt;
  Reply r;
  r.rendered = cache_.body;
  return r;
}

Reply Leaderboard::Scores(const Request&, Outcome& outcome) {
  const std::int64_t now = Now();
  const std::int64_t week = WeekStartMs(now);
  // With cacheMs 1000, a copy built at 5000 is fresh at 5999 and stale at 6000. A cacheMs of 0 or
  // less leaves only the generation and the week to decide.
  auto fresh = [&](const Cached& c) {
    return c.body && c.generation == generation_.load() && c.weekStartMs == week &&
           (options_.cacheMs <= 0 || now - c.builtMs < options_.cacheMs);
  };
  // The last good copy of this week's lists, when there is one.
  auto lastGood = [&]() -> std::optional<Reply> {
    std::lock_guard lock(cacheMutex_);
    if (!cache_.body || cache_.weekStartMs != week) return std::nullopt;
    Reply r;
    r.rendered = cache_.body;
    return r;
  };
  Reply r;
  {
    std::lock_guard lock(cacheMutex_);
    if (fresh(cache_)) {
      r.rendered = cache_.body;
      return r;
    }
  }
  // One rebuild at a time: the others answer with the copy there is, or wait a little for one.
  std::unique_lock build(buildMutex_, std::try_to_lock);
  // Only a caller with no copy of this week to show waits for the lock; once it gets the lock, it
  // goes on as the next builder.
  if (!build.owns_lock()) {
    if (std::optional<Reply> copy = lastGood()) return *copy;
    if (!build.try_lock_for(kRebuildWait)) {
      outcome = Outcome::kUnavailable;
      return Reply::Refuse(kUnavailable);
    }
  }
  {
    // The previous builder may have stored a fresh copy between the first check and getting the
    // lock, so a second look can save two store reads.
    std::lock_guard lock(cacheMutex_);
    if (fresh(cache_)) {
      r.rendered = cache_.body;
      return r;
    }
  }
  building_ = true;
  // Read before the lists are. Read after them, it could already count a push that the lists do
  // not contain, and the incomplete copy would pass as fresh.
  const std::uint64_t generation = generation_.load();
  try {
    r.succeed = true;
    r.message = ListJson(store_.Top(std::nullopt, kListSize));
    r.message2 = ListJson(store_.Top(week, kListSize));
  } catch (const StoreError&) {
    // Cleared on failure as well: left set, it would let CachedScores hand out the stale copy for
    // the rest of the week.
    building_ = false;
    // The database is away: the lists as they last were beat no lists at all.
    if (std::optional<Reply> copy = lastGood()) return *copy;
    outcome = Outcome::kUnavailable;
    return Reply::Refuse(kUnavailable);
  }
  building_ = false;
  // r.rendered is still unset here, so Body() builds the JSON. Later replies share this one string
  // instead of serializing the lists again.
  auto body = std::make_shared<const std::string>(r.Body());
  std::lock_guard lock(cacheMutex_);
  // A push that committed while the lists were read leaves this copy uncached.
  if (generation == generation_.load()) cache_ = {generation, week, now, body};
  r.rendered = body;
  return r;
}

Reply Leaderboard::Winner(const Request& request, Outcome& outcome) {
  if (TooOld(request.version)) return Reply::Refuse("oldversion");
  std::optional<std::string> code;
  try {
    code = store_.WinnerCode(request.deviceId);
  } catch (const StoreError&) {
    outcome = Outcome::kUnavailable;
    return Reply::Refuse(kUnavailable);
  }
  // A device that never played and one that never won get the very same answer.
  if (!code) return Reply::Refuse("none");
  Reply r;
  r.succeed = true;
  r.message = *code;
  return r;
}

void Leaderboard::Call(std::string_view function, std::string_view body, const std::function<void(const Reply&)>& done) {
  std::optional<Function> fn = FunctionByName(function);
  if (!fn) {
    done(Reply::Refuse("unknown function"));
    return;
  }
  // The Outcome is dropped, so callers of Call learn of an unavailable store only from the reply's
  // text.
  Handle(ParseRequest(*fn, body), [done](const Reply& r, Outcome) { done(r); });
}

Reply Leaderboard::CallAndWait(std::string_view function, std::string_view body) {
  // Shared with the callback because a push is answered on another thread: get() may return while
  // set_value is still finishing there, and the promise must outlive that call.
  auto promise = std::make_shared<std::promise<Reply>>();
  std::future<Reply> answer = promise->get_future();
  Call(function, body, [promise](const Reply& r) { promise->set_value(r); });
  return answer.get();
}

std::vector<Entry> Leaderboard::List(std::optional<std::int64_t> weekStartMs, std::size_t limit) {
  return store_.Top(weekStartMs, limit);
}

std::optional<Award> Leaderboard::AwardWeek(std::int64_t weekStartMs) {
  // The week's end is exclusive: awarding is allowed from the very millisecond the next week
  // starts.
  if (weekStartMs + kWeekMs > Now()) throw std::invalid_argument("week " + WeekLabel(weekStartMs) + " is not over yet");
  return store_.AwardWeek(weekStartMs, MakeWinnerCode);
}

std::size_t Leaderboard::RemoveDevice(const std::string& id) {
  const std::size_t n = store_.RemoveDevice(id);
  // Without this the removed device could stay in the cached lists, for good when cacheMs is 0 and
  // no push follows in that week.
  ++generation_;
  return n;
}

}  // namespace lb
