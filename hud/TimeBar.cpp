/*
 * Shows the bar while Master exists, the level has no boss and the game runs, with the fill
 * clamped to 0..1.
 */
#include "hud/TimeBar.h"

#include <algorithm>

#include "game/Master.h"

void TimeBar::OnStart() { bossLevel = Master::instance && Master::instance->boss; }

void TimeBar::OnLateFrame() {
  const Master* m = Master::instance.get();
  const bool shown = m && !bossLevel && !m->gameOver;
  if (bar && bar->ActiveSelf() != shown) bar->SetActive(shown);
  if (shown && fill) {
    fill->filled = true;
    fill->fillAmount = std::clamp(m->endTimer, 0.0f, 1.0f);
  }
}
