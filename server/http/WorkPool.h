#pragma once
// A few threads for the calls that may wait on the database, so the HTTP threads never do: a hung
// database then costs these threads, while health checks and cached lists are still answered.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lb {

class WorkPool {
 public:
  // `threads` workers; at most `queued` jobs wait, beyond which Post refuses.
  WorkPool(unsigned threads, std::size_t queued);
  // Runs what is queued, then joins.
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  // False when the queue is full: the caller answers "busy" at once.
  [[nodiscard]] bool Post(std::function<void()> job);

 private:
  void Run();

  std::size_t maxQueued_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace lb
