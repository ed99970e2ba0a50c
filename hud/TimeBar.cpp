/*
 * Notes at start-up whether the level has a boss, then sets the bar's visibility and fill from the
 * run state.
 */
#include "hud/TimeBar.h"

#include <algorithm>

#include "game/RunState.h"

void TimeBar::OnStart() { bossLevel = RunState::Live() && RunState::Live()->boss; }

void TimeBar::OnLateFrame() {
  const RunState* m = RunState::Live();
  const bool shown = m && !bossLevel && !m->gameOver;
  // Without a live run the bar hides too.
  if (bar && bar->ActiveSelf() != shown) bar->SetActive(shown);
  if (shown && fill) {
    fill->filled = true;
    fill->fillAmount = std::clamp(m->endTimer, 0.0f, 1.0f);
  }
}
