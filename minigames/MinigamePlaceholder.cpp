#include "minigames/MinigamePlaceholder.h"

#include <cmath>

#include "minigames/MinigameMaster.h"
#include "platform/Saturating.h"

namespace {
constexpr float kBobHeight = 2.0f / 72.0f;  // two art pixels, in world units
constexpr float kBobStep = 0.12f;           // radians per frame: a bob about every 0.9 s
}  // namespace

void MinigamePlaceholder::OnStart() { restY = Obj().localPosition.y; }

void MinigamePlaceholder::OnFrame() {
  const bool playing = minigameMaster && !minigameMaster->over;
  if (playing) playFrames = tr::SaturatingAdd(playFrames, 1);
  // A hop rather than a sway: the picture only ever rises from its rest height.
  Obj().localPosition.y = restY + (playing ? kBobHeight * std::fabs(std::sin(playFrames * kBobStep)) : 0.0f);
}
