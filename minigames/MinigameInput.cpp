#include "minigames/MinigameInput.h"

#include <algorithm>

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

tr::Collider* HitTest(const tr::World& w, tr::Vec2 screen) { return w.OverlapPoint(w.ScreenToWorld(screen)); }

bool Playing(const MinigameMaster* frame) {
  if (!frame || frame->over) return false;
  return !(RunState::Live() && RunState::Live()->transitionInProgress);
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace minigame
