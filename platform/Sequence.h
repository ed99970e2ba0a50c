#pragma once
// Sequences: routines of a behaviour that run across frames, written as C++20 coroutines.
//
//   Sequence Shake() { ...; co_await Wait(0.05f); ...; co_await NextFrame(); }
//   StartSequence("Shake", Shake());   // runs synchronously up to its first wait
//   StopSequence("Shake");             // stops every running instance of that routine
//
// Wait(s): resumes in the first frame whose clock is at or past (clock at the wait + s), and never
// in the same frame; zero or negative s waits one frame. A wait begun while the world is paused counts
// on the pause clock (World::PauseNs), any other on the game clock. NextFrame(): resumes in the next frame.
// Sequences resume after all frame steps and before the late frame steps. A sequence ends when
// its body returns, when it is stopped, or when its object is destroyed (before the behaviour's
// members go). A stop requested from inside the running sequence takes effect when it yields.
// Never write a capturing lambda as a coroutine: its captures die before the sequence does.
#include <coroutine>
#include <cstdint>
#include <exception>

namespace tr {

class Sequence {
 public:
  struct promise_type {
    std::int64_t wakeNs = 0;
    std::uint64_t wakeFrame = 0;
    bool onPauseClock = false;  // the wait began while the world was paused
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (h_) h_.destroy();
  }
  // Hands the coroutine to the scheduler.
  [[nodiscard]] Handle Release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_{};
};

// Awaiters; they read the engine clock of the running world.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

[[nodiscard]] inline WaitSeconds Wait(float seconds) { return {seconds}; }
[[nodiscard]] inline WaitFrame NextFrame() { return {}; }

}  // namespace tr
