/*
 * Passes pushes from callers to the threads that commit them. An accepted push counts as in flight
 * until Finished is told of it, not merely until TakeBatch moves it out, so Drain also waits for
 * batches still being written.
 */
#include "server/CommitQueue.h"

namespace lb {

void CommitQueue::Put(PendingPush push) {
  {
    std::lock_guard lock(mutex_);
    if (!closed_) {
      queue_.push_back(std::move(push));
      ++inFlight_;
      work_.notify_one();
      return;
    }
  }
  // Called after the lock is released, so a callback that uses this queue cannot deadlock on
  // mutex_.
  push.done(false);
}

bool CommitQueue::TakeBatch(std::vector<PendingPush>& out, std::size_t max, std::optional<std::chrono::milliseconds> wait) {
  std::unique_lock lock(mutex_);
  auto ready = [&] { return closed_ || !queue_.empty(); };
  if (wait) {
    // A timeout returns true with nothing added; false is kept for closed and empty, so pushes
    // queued before Close are still handed out.
    if (!work_.wait_for(lock, *wait, ready)) return true;
  } else {
    work_.wait(lock, ready);
  }
  if (queue_.empty()) return false;
  while (!queue_.empty() && out.size() < max) {
    out.push_back(std::move(queue_.front()));
    queue_.pop_front();
  }
  return true;
}

void CommitQueue::Finished(std::size_t count) {
  std::lock_guard lock(mutex_);
  inFlight_ -= count;
  if (inFlight_ == 0) idle_.notify_all();
}

void CommitQueue::Drain() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return inFlight_ == 0; });
}

void CommitQueue::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  work_.notify_all();
}

}  // namespace lb
