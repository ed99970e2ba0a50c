#include "online/local/LocalLeaderboard.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>

#include "server/Leaderboard.h"
#include "server/SqliteStore.h"

namespace {
constexpr const char* kFunctions = "/functions/";

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

LocalLeaderboard::LocalLeaderboard(std::string databasePath, bool steady, LocalProofs proofs)
    : path_(std::move(databasePath)), steady_(steady), proofs_(std::move(proofs)), worker_([this] { Work(); }) {}

LocalLeaderboard::~LocalLeaderboard() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
  // The board waits for its pushes in flight; their answers land in finished_ and are dropped.
  board_.reset();
  store_.reset();
}

void LocalLeaderboard::Post(const tr::HttpRequest& request, Done done) {
  const auto at = request.url.rfind(kFunctions);
  const std::uint64_t id = nextId_++;
  const int totalMs = request.totalTimeoutMs > 0 ? request.totalTimeoutMs : 1;
  Waiting& w = waiting_[id] =
      Waiting{std::move(done), NowNs() + std::int64_t{totalMs} * 1'000'000, request.url, totalMs, polls_, {}};
  if (at == std::string::npos) {
    w.result = tr::HttpResult{std::nullopt, 404, "POST " + request.url + ": not a leaderboard function"};
    return;
  }
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{id, request.url.substr(at + std::char_traits<char>::length(kFunctions)), request.body});
  }
  wake_.notify_one();
}

void LocalLeaderboard::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    // Closing still answers what was asked: a score sent just before quitting is kept.
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    Answer(job);
    lock.lock();
  }
}

void LocalLeaderboard::Answer(const Job& job) {
  if (!board_) {
    try {
      store_ = std::make_unique<lb::SqliteStore>(path_);
      lb::LeaderboardOptions options;
      options.verify.command = proofs_.verifier;
      options.verify.workers = 1;          // a replay at a time: the game itself keeps running
      options.verify.finishOnStop = true;  // a game proven just before quitting is still stored
      options.verify.cpuSeconds = 20;      // and quitting waits no longer than a replay may take
      options.verify.wallMs = 30'000;
      options.timeSlackMs = proofs_.timeSlackMs;
      options.log = [](const std::string&) {};  // the client logs the answer
      board_ = std::make_unique<lb::Leaderboard>(*store_, options);
    } catch (const std::exception& e) {
      store_.reset();
      Finished(job.id, {std::nullopt, 0,
                        "the in-process leaderboard cannot open " + path_ + " (" + e.what() + "); check the data folder"});
      return;
    }
  }
  try {
    board_->Handle(
        lb::ParseRequest(lb::FunctionByName(job.function).value_or(lb::Function::kGetScores), job.body),
        [this, id = job.id, known = lb::FunctionByName(job.function).has_value()](const lb::Reply& reply, lb::Outcome outcome) {
          if (!known)
            Finished(id, {lb::Reply::Refuse("unknown function").Body(), 200, {}});
          else if (outcome == lb::Outcome::kUnavailable)
            Finished(id, {std::nullopt, 503, "the in-process leaderboard cannot answer now (" + path_ + ")"});
          else
            Finished(id, {reply.Body(), 200, {}});
        });
  } catch (const std::exception& e) {
    Finished(job.id, {std::nullopt, 0, std::string("the in-process leaderboard failed: ") + e.what()});
  }
}

void LocalLeaderboard::Finished(std::uint64_t id, tr::HttpResult result) {
  {
    std::lock_guard lock(mutex_);
    finished_.emplace_back(id, std::move(result));
  }
  answered_.notify_all();
}

void LocalLeaderboard::Poll() {
  // Steady: the calls made before the last Poll are answered now (their answers are awaited up to
  // the earliest deadline), those made since wait for the next one, however fast their answer.
  const auto due = [this](const Waiting& w) { return !steady_ || w.postedAt < polls_; };
  {
    std::unique_lock lock(mutex_);
    const auto take = [this] {
      for (auto& [id, result] : finished_)
        if (auto it = waiting_.find(id); it != waiting_.end()) it->second.result = std::move(result);
      finished_.clear();  // answers to calls that gave up waiting are dropped
    };
    take();
    if (steady_) {
      std::int64_t earliest = INT64_MAX;
      for (const auto& [id, w] : waiting_)
        if (due(w) && !w.result) earliest = std::min(earliest, w.deadlineNs);
      if (earliest != INT64_MAX)
        answered_.wait_until(lock, std::chrono::steady_clock::time_point(std::chrono::nanoseconds(earliest)), [&] {
          take();
          return std::none_of(waiting_.begin(), waiting_.end(), [&](const auto& e) { return due(e.second) && !e.second.result; });
        });
    }
  }
  std::vector<std::pair<Done, tr::HttpResult>> ready;
  const std::int64_t now = NowNs();
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    Waiting& w = it->second;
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
  ++polls_;
  for (auto& [done, result] : ready)
    if (done) done(result);
}

std::size_t LocalLeaderboard::InFlight() const { return waiting_.size(); }
