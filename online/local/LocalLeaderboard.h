#pragma once
// The leaderboard in the game's own process, for a game with no server address: the service's
// library on a SQLite file in the data folder, behind the same transport contract as the network
// (POST .../functions/<name>). A worker thread opens the file and answers the calls, so the main
// thread never waits on the database; completions run from Poll(), never inside Post, and by
// each call's deadline at the latest. A file that cannot be opened fails each call with a line
// that names it, and is tried again on the next call.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Http.h"

namespace lb {
class SqliteStore;
class Leaderboard;
}  // namespace lb

class LocalLeaderboard final : public tr::HttpClient {
 public:
  // `steady`: a call made between two Polls is answered at the second of the next two, which waits
  // for the worker if it must (up to the call's deadline): with a Poll a frame, on the next frame,
  // so a headless run with the same input is the same run. Otherwise a Poll never waits and an
  // answer comes with the first Poll after it is ready.
  explicit LocalLeaderboard(std::string databasePath, bool steady = false);
  // Answers every call already made (so a score sent just before quitting is stored) before
  // closing the file; their completions are dropped. Waits for that at most kStopWaitMs: a worker
  // stuck longer (a file another process holds locked) is logged and left behind, so the game
  // still exits.
  ~LocalLeaderboard() override;
  static constexpr int kStopWaitMs = 1500;
  LocalLeaderboard(const LocalLeaderboard&) = delete;
  LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;

  void Post(const tr::HttpRequest& request, Done done) override;
  void Poll() override;
  [[nodiscard]] std::size_t InFlight() const override;

  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  struct Job {
    std::uint64_t id = 0;
    std::string function;
    std::string body;
  };
  struct Waiting {
    Done done;
    std::int64_t deadlineNs = 0;
    std::string url;
    int totalMs = 0;
    std::uint64_t postedAt = 0;            // polls done when it was made
    std::optional<tr::HttpResult> result;  // the answer, once there
  };
  // What the worker shares; the worker holds it too, so a worker left behind at exit never
  // touches freed memory.
  struct Shared {
    std::string path;
    std::mutex mutex;
    std::condition_variable wake;      // the worker: a job came, or stop
    std::condition_variable answered;  // a steady Poll, or the destructor: an answer came, or the worker ended
    std::deque<Job> jobs;
    std::vector<std::pair<std::uint64_t, tr::HttpResult>> finished;
    bool stop = false;
    bool ended = false;
    // The worker's own.
    std::unique_ptr<lb::SqliteStore> store;
    std::unique_ptr<lb::Leaderboard> board;
  };
  static void Work(const std::shared_ptr<Shared>& s);
  static void Answer(Shared& s, const Job& job);
  static void Finished(Shared& s, std::uint64_t id, tr::HttpResult result);

  std::string path_;
  bool steady_ = false;
  // Main thread only.
  std::map<std::uint64_t, Waiting> waiting_;
  std::uint64_t nextId_ = 1;
  std::uint64_t polls_ = 0;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;  // last: it starts once everything above exists
};
