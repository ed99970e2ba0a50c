/*
 * Runs each recording through a forked worker process and turns the line it prints into a Verdict.
 * A caller takes a place with Reserve and hands the recording over with Submit; a pool thread in
 * Work pops the job, calls RunVerifier and passes the verdict to the job's callback. RunVerifier
 * feeds the recording and collects the answer in one poll loop, then ParseVerdict checks its
 * fields. The mutex guards the queue, the count of places and the stop flag, while the atomic
 * cancel flag reaches replays already running.
 */
#include "server/VerifyPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <nlohmann/json.hpp>

namespace lb {

namespace {

constexpr std::size_t kMaxOutput = 4096;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

Verdict Failed(std::string why) {
  Verdict v;
  v.error = std::move(why);
  return v;
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Waits for the child's end until `deadlineMs`; false when it was still running then.
bool Reap(pid_t pid, std::int64_t deadlineMs, int& status, const std::atomic<bool>* cancel) {
  for (;;) {
    if (cancel && cancel->load()) return false;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return true;
    if (NowMs() >= deadlineMs) return false;
    usleep(2000);
  }
}

}  // namespace

Verdict ParseVerdict(std::string_view line) {
  nlohmann::json j = nlohmann::json::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return Failed("the verifier's answer is not JSON");
  auto ok = j.find("ok");
  if (ok == j.end() || !ok->is_boolean()) return Failed("the verifier's answer has no verdict");
  if (!ok->get<bool>()) {
    auto e = j.find("error");
    std::string why = e != j.end() && e->is_string() ? e->get<std::string>() : "refused";
    if (why.size() > 120) why.resize(120);
    return Failed(why);
  }
  Verdict v;
  // Types are checked before any get, which would throw on a mismatch. A seed of -1 is refused
  // here, as it parses as a signed number.
  auto need = [&](const char* key, auto check) {
    auto it = j.find(key);
    return it != j.end() && check(*it);
  };
  if (!need("score", [](const nlohmann::json& x) { return x.is_number_integer(); }) ||
      !need("ended", [](const nlohmann::json& x) { return x.is_boolean(); }) ||
      !need("seed", [](const nlohmann::json& x) { return x.is_number_unsigned(); }) ||
      !need("frames", [](const nlohmann::json& x) { return x.is_number_unsigned(); }) ||
      !need("playedNs", [](const nlohmann::json& x) { return x.is_number_integer(); }) ||
      !need("version", [](const nlohmann::json& x) { return x.is_string(); }) ||
      !need("assisted", [](const nlohmann::json& x) { return x.is_boolean(); }))
    return Failed("the verifier's answer misses a field");
  v.ok = true;
  v.score = j["score"].get<std::int64_t>();
  v.ended = j["ended"].get<bool>();
  v.seed = j["seed"].get<std::uint64_t>();
  v.frames = j["frames"].get<std::uint64_t>();
  v.playedNs = j["playedNs"].get<std::int64_t>();
  v.version = j["version"].get<std::string>();
  v.assisted = j["assisted"].get<bool>();
  return v;
}

Verdict RunVerifier(const VerifyOptions& o, const std::string& recording, const std::atomic<bool>* cancel) {
  if (o.command.empty()) return Failed("no verifier configured");
  // Everything the child needs is built before fork, since allocating after it is not
  // async-signal-safe. argv points into args, so args must not grow once the pointers are taken.
  std::vector<std::string> args = o.command;
  args.emplace_back("--max-frames");
  args.push_back(std::to_string(o.maxFrames));
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int in[2], out[2];
  // O_CLOEXEC keeps these ends out of a worker that another pool thread forks at this moment; a
  // copy of the write end held there would hide the end of input from this worker.
  if (pipe2(in, O_CLOEXEC) != 0) return Failed("cannot start the verifier (no pipe)");
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return Failed("cannot start the verifier (no pipe)");
  }
  const pid_t parent = getpid();
  const rlim_t cpu = o.cpuSeconds;
  // AddressSanitizer reserves a huge address range for its shadow memory, which RLIMIT_AS would
  // forbid; 0 skips that limit.
  const rlim_t mem = kAddressSanitizer ? 0 : o.memoryBytes;
  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here to exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died between fork and prctl, no death signal will come; the changed parent pid
    // shows it.
    if (getppid() != parent) _exit(127);
    dup2(in[0], 0);
    dup2(out[1], 1);
    const int devnull = open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 2);
    syscall(SYS_close_range, 3u, ~0u, 0u);
    // With 30 seconds the soft limit sends SIGXCPU at 30, and a worker that survives that gets
    // SIGKILL at 31.
    const rlimit cpuLimit{cpu, cpu + 1};
    setrlimit(RLIMIT_CPU, &cpuLimit);
    if (mem) {
      const rlimit memLimit{mem, mem};
      setrlimit(RLIMIT_AS, &memLimit);
    }
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // The signal mask survives exec, and Work has SIGPIPE blocked.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  // While this copy stayed open, read would never report the end of the output.
  close(out[1]);
  if (pid < 0) {
    close(in[1]);
    close(out[0]);
    return Failed("cannot start the verifier (fork)");
  }
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  const std::int64_t deadline = NowMs() + o.wallMs;
  std::size_t written = 0;
  std::string output;
  bool timedOut = false, tooLong = false;
  int inFd = in[1], outFd = out[0];
  if (recording.empty()) {
    close(inFd);
    inFd = -1;
  }
  while (outFd >= 0) {
    const std::int64_t left = deadline - NowMs();
    if (left <= 0 || (cancel && cancel->load())) {
      timedOut = true;
      break;
    }
    pollfd fds[2] = {{outFd, POLLIN, 0}, {inFd, POLLOUT, 0}};
    // Waits at most 100 ms at a time, so that a cancel is noticed soon even when the worker is
    // silent.
    const int n = poll(fds, inFd >= 0 ? 2 : 1, static_cast<int>(std::min<std::int64_t>(left, 100)));
    if (n < 0 && errno != EINTR) break;
    if (inFd >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t w = write(inFd, recording.data() + written, recording.size() - written);
      if (w > 0) written += static_cast<std::size_t>(w);
      // Closing after the last byte gives the worker its end of input. A failed write closes too,
      // but reading goes on, as the worker may have answered early.
      if ((w < 0 && errno != EAGAIN && errno != EINTR) || written == recording.size()) {
        close(inFd);
        inFd = -1;
      }
    }
    if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
      char buf[1024];
      const ssize_t r = read(outFd, buf, sizeof buf);
      if (r > 0) {
        output.append(buf, static_cast<std::size_t>(r));
        if (output.size() > kMaxOutput) {
          tooLong = true;
          break;
        }
      } else if (r == 0 || (errno != EAGAIN && errno != EINTR)) {
        close(outFd);
        outFd = -1;
      }
    }
  }
  if (inFd >= 0) close(inFd);
  if (outFd >= 0) close(outFd);
  int status = 0;
  // Closed output does not mean the process has ended, so Reap waits within the same deadline.
  // After a kill the blocking waitpid leaves no zombie.
  if (timedOut || tooLong || !Reap(pid, deadline, status, cancel)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    if (tooLong) return Failed("the verifier said too much");
    return Failed("the replay ran past its deadline");
  }
  if (WIFSIGNALED(status)) {
    // Our own kill returned above, so a SIGKILL seen here came from elsewhere, such as the hard
    // CPU limit.
    if (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL) return Failed("the replay ran past its CPU deadline");
    return Failed("the replay crashed");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Failed("the verifier failed");
  const std::size_t nl = output.find('\n');
  return ParseVerdict(std::string_view(output).substr(0, nl));
}

VerifyPool::VerifyPool(VerifyOptions options) : options_(std::move(options)) {
  for (unsigned i = 0; i < std::max(1u, options_.workers); ++i) threads_.emplace_back([this] { Work(); });
}

VerifyPool::~VerifyPool() { Stop(); }

// The jobs still waiting are taken out under the lock but answered after the join, without it, so
// their callbacks may call the pool. Must not run inside a callback on a pool thread, which would
// then join itself.
void VerifyPool::Stop() {
  std::deque<Job> left;
  {
    std::unique_lock lock(mutex_);
    if (options_.finishOnStop) idle_.wait(lock, [this] { return jobs_.empty() && reserved_ == 0; });
    stop_ = true;
    left.swap(jobs_);
    reserved_ -= left.size();
  }
  cancel_ = true;
  wake_.notify_all();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  for (Job& j : left) j.done(Failed("the server is stopping"));
}

bool VerifyPool::Reserve() {
  std::lock_guard lock(mutex_);
  // A place counts from here until its callback has returned: 2 workers and a queue of 64 make 66
  // places.
  if (stop_ || reserved_ >= options_.workers + options_.queueLimit) return false;
  ++reserved_;
  return true;
}

void VerifyPool::Unreserve() {
  std::lock_guard lock(mutex_);
  --reserved_;
  idle_.notify_all();
}

// Needs a place from Reserve, which Work or Stop gives back later. Once the pool has stopped, the
// place is returned here and `done` runs on the caller's thread.
void VerifyPool::Submit(std::string recording, Done done) {
  {
    std::lock_guard lock(mutex_);
    if (!stop_) {
      jobs_.push_back({std::move(recording), std::move(done)});
      wake_.notify_one();
      return;
    }
    --reserved_;
  }
  done(Failed("the server is stopping"));
}

void VerifyPool::Work() {
  // A worker that dies while we write its input must not take the process with it.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    const Verdict v = RunVerifier(options_, job.recording, &cancel_);
    job.done(v);
    lock.lock();
    // Released only after the callback, so a Stop that waits for the pool to drain also waits for
    // the answers.
    --reserved_;
    idle_.notify_all();
  }
}

}  // namespace lb
