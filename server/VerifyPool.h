#pragma once
// Replays recordings in worker processes of their own (tamurun-verify, or the game's own
// `tamurun verify`), so that a hostile recording costs bounded CPU and memory and never runs on
// a thread that answers requests. Each replay is one process with RLIMIT_CPU, RLIMIT_AS and a
// wall deadline; a fixed number run at once and a bounded number wait.
//
// The worker reads the recording's text on stdin and prints one JSON line:
//   {"ok":true,"score":N,"ended":B,"seed":S,"frames":F,"playedNs":T,"version":"V","assisted":B}
//   {"ok":false,"error":"short reason"}
// Anything else (a crash, a kill, the deadline, another exit status, bad JSON) is a failure.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lb {

struct VerifyOptions {
  std::vector<std::string> command;                // the worker and its arguments; --max-frames N is added
  unsigned workers = 2;                            // replays at once
  std::size_t queueLimit = 64;                     // replays waiting beyond those; more are refused as busy
  unsigned cpuSeconds = 30;                        // RLIMIT_CPU of one replay
  int wallMs = 90'000;                             // a replay still running after this is killed
  std::size_t memoryBytes = std::size_t{1} << 30;  // RLIMIT_AS; 0: none
  std::uint64_t maxFrames = 216'000;               // an hour at 60 frames per second
  bool finishOnStop = false;                       // Stop lets the replays queued and running finish (the in-process board)
};

struct Verdict {
  bool ok = false;
  std::string error;  // when !ok: the worker's reason, or what went wrong with it
  std::int64_t score = 0;
  bool ended = false;
  std::uint64_t seed = 0;
  std::uint64_t frames = 0;
  std::int64_t playedNs = 0;
  std::string version;
  bool assisted = false;
};

// Runs one replay now, on the calling thread; `cancel` set kills it.
[[nodiscard]] Verdict RunVerifier(const VerifyOptions& options, const std::string& recording,
                                  const std::atomic<bool>* cancel = nullptr);
// Reads a worker's output line (exposed for tests and the fuzz target).
[[nodiscard]] Verdict ParseVerdict(std::string_view line);

class VerifyPool {
 public:
  using Done = std::function<void(const Verdict&)>;

  explicit VerifyPool(VerifyOptions options);
  // Stop()s.
  ~VerifyPool();
  // Kills the replays running and answers every waiting one as failed (or, with finishOnStop,
  // lets them all finish); then refuses every Reserve. Idempotent.
  void Stop();
  VerifyPool(const VerifyPool&) = delete;
  VerifyPool& operator=(const VerifyPool&) = delete;

  // Holds a place for one replay; false when the pool is full. Each place is used by Submit or
  // given back by Unreserve.
  [[nodiscard]] bool Reserve();
  void Unreserve();
  // Queues a reserved replay; `done` runs once on a pool thread.
  void Submit(std::string recording, Done done);

  [[nodiscard]] const VerifyOptions& Options() const { return options_; }

 private:
  struct Job {
    std::string recording;
    Done done;
  };
  void Work();

  VerifyOptions options_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  std::size_t reserved_ = 0;  // waiting or running
  bool stop_ = false;
  std::atomic<bool> cancel_{false};
  std::vector<std::thread> threads_;
};

}  // namespace lb
