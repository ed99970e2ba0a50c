#include "minigames/MinigamePlaymusic.h"

#include <algorithm>

#include "game/Master.h"
#include "minigames/MinigameInput.h"
#include "minigames/MinigameMaster.h"

namespace {
constexpr int kPoints = 5;
// Per frame.
constexpr float kVolumeFade = 0.005f;
constexpr float kSpeedFade = 0.1f;
constexpr float kSink = 0.01f;
// Per tap.
constexpr float kVolumeUp = 0.1f;
constexpr float kSpeedUp = 5.0f;
constexpr float kBarWidth = 0.21f;
constexpr float kMachineRest = -0.1f;
constexpr float kMachineBump = -0.075f;
constexpr float kPopUpX = 0.2433086f, kPopUpY = -0.2145245f;
}  // namespace

void MinigamePlaymusic::OnFrame() {
  volume = std::clamp(volume - kVolumeFade, 0.0f, kVolumeMax);
  if (volumeBar) {
    volumeBar->size = {kBarWidth, volume};
    // A drawn size of zero would mean the picture's own size: an empty bar is simply not drawn.
    volumeBar->SetEnabled(volume > 0);
  }
  discSpeed = std::clamp(discSpeed - kSpeedFade, 0.0f, kSpeedMax);
  if (disc) disc->localRotation += discSpeed;
  if (machine) {
    const tr::Vec3 p = machine->Position();
    if (p.y > kMachineRest) machine->SetPosition(p.x, p.y - kSink);
  }
  if (GetWorld().Tap() || minigame::HeldRepeat(GetWorld(), heldFor)) Tapped();
}

void MinigamePlaymusic::Tapped() {
  if (!minigame::Playing(minigameMaster.get())) return;
  volume = std::clamp(volume + kVolumeUp, 0.0f, kVolumeMax);
  // Unclamped here: the next frame step holds it to 20 before the disc turns.
  discSpeed += kSpeedUp;
  if (hand1) hand1->Play(kAnimHand);
  if (machine) machine->SetPosition(machine->Position().x, kMachineBump);
  if (Master* m = Master::instance.get()) {
    m->sound.PlaySound(sndScore);
    m->AddScore(kPoints, kPopUpX, kPopUpY, m->scoreColorDefault);
  }
}
