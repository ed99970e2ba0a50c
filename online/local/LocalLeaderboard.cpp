#include "online/local/LocalLeaderboard.h"

#include <chrono>
#include <exception>

#include "server/Leaderboard.h"
#include "server/SqliteStore.h"

namespace {
constexpr const char* kFunctions = "/functions/";

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

LocalLeaderboard::LocalLeaderboard(std::string databasePath) : path_(std::move(databasePath)), worker_([this] { Work(); }) {}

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
  if (at == std::string::npos) {
    refused_.emplace_back(std::move(done),
                          tr::HttpResult{std::nullopt, 404, "POST " + request.url + ": not a leaderboard function"});
    return;
  }
  const std::uint64_t id = nextId_++;
  const int totalMs = request.totalTimeoutMs > 0 ? request.totalTimeoutMs : 1;
  waiting_[id] = Waiting{std::move(done), NowNs() + std::int64_t{totalMs} * 1'000'000, request.url, totalMs};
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
      board_ = std::make_unique<lb::Leaderboard>(*store_);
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
  std::lock_guard lock(mutex_);
  finished_.emplace_back(id, std::move(result));
}

void LocalLeaderboard::Poll() {
  std::vector<std::pair<Done, tr::HttpResult>> ready;
  ready.swap(refused_);
  std::vector<std::pair<std::uint64_t, tr::HttpResult>> finished;
  {
    std::lock_guard lock(mutex_);
    finished.swap(finished_);
  }
  for (auto& [id, result] : finished)
    if (auto it = waiting_.find(id); it != waiting_.end()) {
      ready.emplace_back(std::move(it->second.done), std::move(result));
      waiting_.erase(it);
    }
  const std::int64_t now = NowNs();
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    if (now < it->second.deadlineNs) {
      ++it;
      continue;
    }
    // A late answer finds nobody waiting and is dropped.
    ready.emplace_back(std::move(it->second.done),
                       tr::HttpResult{std::nullopt, 0,
                                      "POST " + it->second.url + ": no answer within " + std::to_string(it->second.totalMs) +
                                          " ms from the in-process leaderboard"});
    it = waiting_.erase(it);
  }
  for (auto& [done, result] : ready)
    if (done) done(result);
}

std::size_t LocalLeaderboard::InFlight() const { return waiting_.size() + refused_.size(); }
