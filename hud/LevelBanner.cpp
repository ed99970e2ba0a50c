#include "hud/LevelBanner.h"

#include <algorithm>

#include "game/RunState.h"
#include "hud/Statdrawer.h"
#include "platform/Ui.h"

namespace {
constexpr const char* kClear = "CLEAR!";
}

void LevelBanner::OnStart() {
  shown = RunState::Live() ? "LEVEL " + std::to_string(RunState::Live()->stage) : "";
  age = 0;
}

void LevelBanner::OnLateFrame() {
  auto* text = Obj().GetComponent<tr::UiText>();
  const RunState* m = RunState::Live();
  if (!text || !m) return;
  // The level is complete: the timer is out and the master has stopped the run.
  const bool cleared = m->endTimer <= 0 && !m->move && !m->gameOver;
  if (cleared && shown != kClear) {
    shown = kClear;
    age = 0;
  }
  if (m->gameOver) shown.clear();
  // A boss level's warning goes first; the level's name follows it.
  const Statdrawer* hud = Obj().GetComponentInParent<Statdrawer>();
  if (!cleared && hud && hud->bossPrompt && hud->bossPrompt->IsActiveAndEnabled()) {
    age = 0;
    text->text.clear();
    return;
  }
  age += GetWorld().DeltaTime();
  float alpha = fadeIn > 0 ? std::min(1.0f, age / fadeIn) : 1.0f;
  if (!shown.empty() && shown != kClear && age > fadeIn + hold) {
    alpha = fadeOut > 0 ? 1 - (age - fadeIn - hold) / fadeOut : 0;
    if (alpha <= 0) shown.clear();
  }
  const tr::Color base = shown == kClear ? clearColor : levelColor;
  text->text = shown;
  text->color = {base.r, base.g, base.b, base.a * std::clamp(alpha, 0.0f, 1.0f)};
}
