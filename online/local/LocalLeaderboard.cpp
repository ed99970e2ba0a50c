/*
 * Answers leaderboard calls on a worker thread and completes them on the thread that polls. Post
 * records the call in waiting_ and queues a Job; Work takes jobs in order, and Answer runs each on
 * the board and leaves the result in finished. Poll matches results to waiting calls by id, then
 * runs the completions. Only Shared crosses between the threads: its mutex guards jobs, finished,
 * stop and ended, while store and board are used by the worker alone.
 */
#include "online/local/LocalLeaderboard.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>

#include "platform/Device.h"
#include "server/Leaderboard.h"
#include "server/SqliteStore.h"

namespace {
constexpr const char* kFunctions = "/functions/";

// Deadlines use the steady clock, so a change of the system time doesn't move them, and Poll can
// hand them to wait_until as they are.
std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

LocalLeaderboard::LocalLeaderboard(std::string databasePath, bool steady)
    : path_(std::move(databasePath)),
      steady_(steady),
      shared_([this] {
        auto s = std::make_shared<Shared>();
        s->path = path_;
        return s;
      }()),
      worker_([s = shared_] { Work(s); }) {}

LocalLeaderboard::~LocalLeaderboard() {
  std::unique_lock lock(shared_->mutex);
  shared_->stop = true;
  shared_->wake.notify_all();
  // Waiting releases the mutex, which the worker needs to take the remaining jobs and to set
  // ended.
  const bool ended = shared_->answered.wait_for(lock, std::chrono::milliseconds(kStopWaitMs), [this] { return shared_->ended; });
  lock.unlock();
  if (!ended) {
    // Blocked in the file system or on another process's lock: the game's exit must not wait on it.
    tr::Log::Error("The in-process leaderboard did not finish within " + std::to_string(kStopWaitMs) + " ms (" + path_ +
                   " is busy or blocked); calls not yet answered are lost.");
    // A std::thread destroyed while joinable would terminate the process, so it is let go; its own
    // reference keeps Shared alive.
    worker_.detach();
    return;
  }
  worker_.join();
}

void LocalLeaderboard::Post(const tr::HttpRequest& request, Done done) {
  // The last match counts, and the function's name is what follows its 11 characters:
  // "/functions/tamurun_getscores" gives "tamurun_getscores".
  const auto at = request.url.rfind(kFunctions);
  const std::uint64_t id = nextId_++;
  // A limit of 0 or less becomes 1 ms. The product below is made in 64 bits, since 5000 ms is
  // already 5,000,000,000 ns.
  const int totalMs = request.totalTimeoutMs > 0 ? request.totalTimeoutMs : 1;
  Waiting& w = waiting_[id] =
      Waiting{std::move(done), NowNs() + std::int64_t{totalMs} * 1'000'000, request.url, totalMs, polls_, {}};
  if (at == std::string::npos) {
    // No job is queued; the stored result goes out through Poll like any other.
    w.result = tr::HttpResult{std::nullopt, 404, "POST " + request.url + ": not a leaderboard function"};
    return;
  }
  {
    std::lock_guard lock(shared_->mutex);
    shared_->jobs.push_back(Job{id, request.url.substr(at + std::char_traits<char>::length(kFunctions)), request.body});
  }
  shared_->wake.notify_one();
}

void LocalLeaderboard::Work(const std::shared_ptr<Shared>& s) {
  std::unique_lock lock(s->mutex);
  while (true) {
    s->wake.wait(lock, [&] { return s->stop || !s->jobs.empty(); });
    // Closing still answers what was asked: a score sent just before quitting is kept.
    if (s->jobs.empty()) break;
    Job job = std::move(s->jobs.front());
    s->jobs.pop_front();
    // Answer runs unlocked so that Post and Poll don't wait on the database, and because Finished
    // locks the same mutex.
    lock.unlock();
    Answer(*s, job);
    lock.lock();
  }
  // Unlocked again, as answers that arrive while the board closes go through Finished. The board
  // goes before the store it was built on.
  lock.unlock();
  // The board waits for its pushes in flight; their answers land in finished and are dropped.
  s->board.reset();
  s->store.reset();
  lock.lock();
  s->ended = true;
  s->answered.notify_all();
}

void LocalLeaderboard::Answer(Shared& s, const Job& job) {
  if (!s.board) {
    try {
      s.store = std::make_unique<lb::SqliteStore>(s.path);
      s.board = std::make_unique<lb::Leaderboard>(*s.store);
    } catch (const std::exception& e) {
      // The store may have opened before the board's constructor threw; dropping it lets the next
      // job start afresh.
      s.store.reset();
      Finished(
          s, job.id,
          {std::nullopt, 0, "the in-process leaderboard cannot open " + s.path + " (" + e.what() + "); check the data folder"});
      return;
    }
  }
  try {
    // An unknown name is parsed as kGetScores just to have a valid request; known is then false
    // and the callback replaces the reply with a refusal, still with status 200.
    s.board->Handle(
        lb::ParseRequest(lb::FunctionByName(job.function).value_or(lb::Function::kGetScores), job.body),
        [&s, id = job.id, known = lb::FunctionByName(job.function).has_value()](const lb::Reply& reply, lb::Outcome outcome) {
          if (!known)
            Finished(s, id, {lb::Reply::Refuse("unknown function").Body(), 200, {}});
          else if (outcome == lb::Outcome::kUnavailable)
            Finished(s, id, {std::nullopt, 503, "the in-process leaderboard cannot answer now (" + s.path + ")"});
          else
            Finished(s, id, {reply.Body(), 200, {}});
        });
  } catch (const std::exception& e) {
    Finished(s, job.id, {std::nullopt, 0, std::string("the in-process leaderboard failed: ") + e.what()});
  }
}

void LocalLeaderboard::Finished(Shared& s, std::uint64_t id, tr::HttpResult result) {
  {
    std::lock_guard lock(s.mutex);
    s.finished.emplace_back(id, std::move(result));
  }
  s.answered.notify_all();
}

void LocalLeaderboard::Poll() {
  // Steady: the calls made before the last Poll are answered now (their answers are awaited up to
  // the earliest deadline), those made since wait for the next one, however fast their answer.
  const auto due = [this](const Waiting& w) { return !steady_ || w.postedAt < polls_; };
  {
    std::unique_lock lock(shared_->mutex);
    const auto take = [this] {
      for (auto& [id, result] : shared_->finished)
        if (auto it = waiting_.find(id); it != waiting_.end()) it->second.result = std::move(result);
      shared_->finished.clear();  // answers to calls that gave up waiting are dropped
    };
    take();
    if (steady_) {
      // INT64_MAX stands for nothing to wait for: no due call lacks its result.
      std::int64_t earliest = INT64_MAX;
      for (const auto& [id, w] : waiting_)
        if (due(w) && !w.result) earliest = std::min(earliest, w.deadlineNs);
      if (earliest != INT64_MAX)
        shared_->answered.wait_until(lock, std::chrono::steady_clock::time_point(std::chrono::nanoseconds(earliest)), [&] {
          // Runs with the lock held at each wake-up, so the check that follows sees the newest
          // answers.
          take();
          return std::none_of(waiting_.begin(), waiting_.end(), [&](const auto& e) { return due(e.second) && !e.second.result; });
        });
    }
  }
  // Completions are collected first and run last, so one that calls Post or InFlight finds its own
  // call already gone from waiting_.
  std::vector<std::pair<Done, tr::HttpResult>> ready;
  const std::int64_t now = NowNs();
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    Waiting& w = it->second;
    // A due answer wins even when the deadline has passed by now.
    if (w.result && due(w)) {
      ready.emplace_back(std::move(w.done), std::move(*w.result));
    } else if (now >= w.deadlineNs) {
      ready.emplace_back(std::move(w.done), tr::HttpResult{std::nullopt, 0,
                                                           "POST " + w.url + ": no answer within " + std::to_string(w.totalMs) +
                                                               " ms from the in-process leaderboard"});
    } else {
      ++it;
      continue;
    }
    it = waiting_.erase(it);
  }
  // Raised before the completions run, so a call they make counts as made after this Poll. Steady
  // example: made at polls_ 5, a call is not due in the next Poll (5 < 5 fails) but is in the one
  // after (5 < 6).
  ++polls_;
  for (auto& [done, result] : ready)
    if (done) done(result);
}

std::size_t LocalLeaderboard::InFlight() const { return waiting_.size(); }
