#pragma once
// Pushes waiting for their transaction. Writers take everything queued at once, so pushes that
// arrive while a commit is on disk share the next one.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "server/Store.h"

namespace lb {

struct PendingPush {
  ScoreRecord record;
  std::int64_t atMs = 0;
  Store::PushDone done;
  PushKind kind;
  // Past this the push is answered as not stored rather than keep its client waiting.
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

class CommitQueue {
 public:
  // Refuses (answers false at once) after Close().
  void Put(PendingPush push);
  // Blocks until there is work, or at most `wait` when given (then `out` may stay empty); moves up
  // to `max` pushes into `out`. False once closed and empty.
  bool TakeBatch(std::vector<PendingPush>& out, std::size_t max, std::optional<std::chrono::milliseconds> wait = std::nullopt);
  // Marks a batch taken by TakeBatch as answered (for Flush).
  void Finished(std::size_t count);
  // Waits until everything put so far has been answered.
  void Drain();
  void Close();

 private:
  std::mutex mutex_;
  std::condition_variable work_, idle_;
  std::deque<PendingPush> queue_;
  std::size_t inFlight_ = 0;
  bool closed_ = false;
};

}  // namespace lb
