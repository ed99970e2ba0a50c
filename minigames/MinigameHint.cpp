#include "minigames/MinigameHint.h"

#include <cmath>

#include "minigames/MinigameMaster.h"

void MinigameHint::OnStart() {
  if (finger) fingerRest = finger->anchoredPosition;
}

void MinigameHint::OnFrame() {
  const float dt = GetWorld().DeltaTime();
  clock += dt;
  const bool playing = minigameMaster && !minigameMaster->over;
  if (playing) played += dt;
  const bool before = !minigameMaster || minigameMaster->time >= 1;  // not played yet
  const bool shown = before || (playing && played < shownAfterGo);
  if (panel && panel->ActiveSelf() != shown) panel->SetActive(shown);
  if (!shown || !finger || gestureTime <= 0) return;
  // Out along the stroke, then a short rest back at the start; or a rest at each end in turn.
  const float u = std::fmod(clock, gestureTime * (hop ? 2.0f : 1.5f)) / gestureTime;
  const float along = hop ? (u < 1 ? 0.0f : 1.0f) : (u < 1 ? u : 0.0f);
  finger->anchoredPosition = {fingerRest.x + gesture.x * along, fingerRest.y + gesture.y * along};
}
