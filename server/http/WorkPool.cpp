/*
 * Runs posted jobs on a fixed set of threads that share one bounded queue under mutex_.
 */
#include "server/http/WorkPool.h"

namespace lb {

WorkPool::WorkPool(unsigned threads, std::size_t queued) : maxQueued_(queued) {
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

WorkPool::~WorkPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool WorkPool::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stop_ || jobs_.size() >= maxQueued_) return false;
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
  return true;
}

void WorkPool::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
      // Waking with nothing queued means stop_ is set; testing the queue rather than stop_ lets
      // the jobs still waiting run first.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Unlocked, so that jobs can overlap.
    job();
  }
}

}  // namespace lb
