/*
 * Types a randomly drawn message letter by letter while a hand hops over the keys. Tapped only
 * sets the hand's target and nudges the phone; OnFrame eases both on the following frames. Points
 * come before the text checks, so taps still score once the message is complete.
 */
#include "minigames/MinigamePhone.h"

#include "game/Master.h"
#include "minigames/MinigameInput.h"
#include "minigames/MinigameMaster.h"
#include "platform/Random.h"

namespace {
constexpr int kPoints = 5;
// Per frame, as fractions of the way left.
constexpr float kHandEase = 0.6f;
constexpr float kPhoneEase = 0.5f;
// The keys the hand hops between (world units of the hand's position).
constexpr float kKeysLeft = -0.18f, kKeysRight = 0.48f;
constexpr float kKeysBottom = -1.25f, kKeysTop = -1.043f;
// The pop-up stands over the fingertip.
constexpr float kPopUpDx = -0.15f, kPopUpDy = 0.5f;
constexpr float kNudge = 0.005f;
}  // namespace

const std::vector<std::string>& MinigamePhone::Messages() {
  static const std::vector<std::string> messages = {
      "I'm on my way, but there are so many ninjas trying to stop me on my tracks! What is going on around here?",
      "I'll be there in a moment, but the streets are packed! You won't believe how many crazy cars there are!",
      "Someone should be helping all these grannies to get over the road safely. It's dangerous around here!",
      "Who keeps leaving all these CD's lying around? I better collect them all while I'm at it! Give me a moment!",
      "You better have some pizza ready when I get there. All this running is really getting on my health!",
  };
  return messages;
}

// Has to run before OnStart, which draws blurpIndex from the size of this list.
void MinigamePhone::OnCreate() { blurp = Messages(); }

void MinigamePhone::OnStart() {
  if (hand) {
    const tr::Vec3 h = hand->Position();
    // With its target at its own position, the hand rests until the first tap.
    xdest = h.x;
    ydest = h.y;
  }
  const tr::Vec3 p = Obj().Position();
  startPos = {p.x, p.y};
  if (phoneText) phoneText->text.clear();
  blurpIndex = tr::Random::Range(0, static_cast<int>(blurp.size()));
}

void MinigamePhone::OnFrame() {
  if (hand) {
    const tr::Vec3 h = hand->Position();
    hand->SetPosition(minigame::Lerp(h.x, xdest, kHandEase), minigame::Lerp(h.y, ydest, kHandEase));
  }
  const tr::Vec3 p = Obj().Position();
  Obj().SetPosition(minigame::Lerp(p.x, startPos.x, kPhoneEase), minigame::Lerp(p.y, startPos.y, kPhoneEase));
  // Runs after the easing, so a nudge shows in full for one frame, then halves each frame: 0.005,
  // 0.0025 and so on.
  if (minigame::Tap(GetWorld()) || minigame::HeldRepeat(GetWorld(), heldFor)) Tapped();
}

void MinigamePhone::Tapped() {
  if (!minigame::Playing(minigameMaster.get())) return;
  xdest = tr::Random::Range(kKeysLeft, kKeysRight);
  ydest = tr::Random::Range(kKeysBottom, kKeysTop);
  if (Master* m = Master::instance.get()) {
    m->sound.PlaySound(sndScore);
    // Placed from the hand's target, since the hand itself has not moved there yet.
    m->AddScore(kPoints, xdest + kPopUpDx, ydest + kPopUpDy, m->scoreColorDefault);
  }
  const tr::Vec3 p = Obj().Position();
  Obj().SetPosition(p.x, p.y + kNudge);

  if (blurpIndex < 0 || blurpIndex >= static_cast<int>(blurp.size())) return;
  const std::string& m = blurp[static_cast<size_t>(blurpIndex)];
  const int length = static_cast<int>(m.size());
  // letterIndex equals length once the last letter is typed, and further taps add no text.
  if (letterIndex < 0 || letterIndex >= length) return;
  std::string typed(1, m[static_cast<size_t>(letterIndex)]);
  // A tap never ends on a space: the letter after it comes along.
  if (typed == " " && letterIndex + 1 < length) typed += m[static_cast<size_t>(++letterIndex)];
  if (phoneText) phoneText->text += typed;
  if (letterIndex < length) ++letterIndex;
}
