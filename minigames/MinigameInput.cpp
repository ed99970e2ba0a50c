/*
 * Turns the world's touch list into taps, repeats and collider hits, and tells whether play
 * counts. Tap and HeldRepeat both build on OnlyTouch, so a second finger suppresses them. Neither
 * asks Playing; callers do that before acting.
 */
#include "minigames/MinigameInput.h"

#include <algorithm>

#include "game/Options.h"
#include "game/RunState.h"
#include "minigames/MinigameMaster.h"

namespace minigame {

const tr::Touch* OnlyTouch(const tr::World& w) {
  const std::vector<tr::Touch>& touches = w.Touches();
  return touches.size() == 1 ? &touches.front() : nullptr;
}

const tr::Touch* Tap(const tr::World& w) {
  const tr::Touch* t = OnlyTouch(w);
  return t && t->phase == tr::TouchPhase::Began ? t : nullptr;
}

bool HeldRepeat(const tr::World& w, float& held) {
  const tr::Touch* t = OnlyTouch(w);
  const Options* o = Options::Live();
  if (!t || t->phase == tr::TouchPhase::Began || t->phase == tr::TouchPhase::Ended || !o || !o->AssistedGame()) {
    held = 0;
    return false;
  }
  held += w.DeltaTime();
  if (held < kHoldRepeat) return false;
  // Keeps the remainder so the rhythm doesn't drift: 0.13 s fires and leaves 0.005. Each call
  // yields one tap at most.
  held -= kHoldRepeat;
  return true;
}

tr::Collider* HitTest(const tr::World& w, tr::Vec2 screen) { return w.OverlapPoint(w.ScreenToWorld(screen)); }

bool Playing(const MinigameMaster* frame) {
  if (!frame || frame->over) return false;
  return !(RunState::Live() && RunState::Live()->transitionInProgress);
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace minigame
