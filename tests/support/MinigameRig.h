#pragma once
// A small world for one minigame: the test master, a bare minigame frame (no texts, no timer
// plate) that the test switches between "READY?" and playing, and fingers on the screen.
#include <functional>
#include <string>

#include "minigames/MinigameMaster.h"
#include "platform/Random.h"
#include "support/TestWorld.h"

namespace trtest {

struct MinigameRig {
  MinigameMaster* frame = nullptr;  // before the world, which sets it while building
  TestWorld tw;

  // `build` makes the game's objects in the scene; the frame is made first and stays counting in.
  explicit MinigameRig(std::function<void(tr::World&, MinigameMaster&)> build, std::uint64_t seed = 1)
      : tw("Scene_minigame", [this, build](tr::World& w) {
          auto& mm = w.CreateObject(MinigameMaster::kObjectName).AddComponent<MinigameMaster>();
          mm.timeLoss = 0;  // the tests decide when play ends
          mm.whichGame = 0;
          frame = &mm;
          if (build) build(w, mm);
        }) {
    tr::Random::Seed(seed);
    tw.Step();
  }
  [[nodiscard]] tr::World& W() { return tw.world; }
  [[nodiscard]] int Score() const { return tw.master->run.score; }
  // Skips the count-in: the frame plays from the next frame on.
  void Go() {
    frame->StopSequence("ReadyGo");
    frame->over = false;
  }
  // As after the end: no play accepted, and no "GO!" to come.
  void End() {
    frame->StopSequence("ReadyGo");
    frame->over = true;
  }

  void Finger(int id, tr::TouchPhase phase, tr::Vec2 screen) {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Touch;
    e.id = id;
    e.phase = phase;
    e.position = screen;
    W().PushInput(e);
  }
  [[nodiscard]] tr::Vec2 Screen(tr::Vec2 world) { return W().WorldToScreen(world); }
  // A finger down and up again at a world point: two frames.
  void Tap(tr::Vec2 world, int id = 0) {
    Finger(id, tr::TouchPhase::Began, Screen(world));
    tw.Step();
    Finger(id, tr::TouchPhase::Ended, Screen(world));
    tw.Step();
  }
  // Down at `from`, moved to `to`, lifted there: three frames.
  void Swipe(tr::Vec2 from, tr::Vec2 to) {
    Finger(0, tr::TouchPhase::Began, Screen(from));
    tw.Step();
    Finger(0, tr::TouchPhase::Moved, Screen(to));
    tw.Step();
    Finger(0, tr::TouchPhase::Ended, Screen(to));
    tw.Step();
  }
};

}  // namespace trtest
