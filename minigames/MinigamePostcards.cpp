/*
 * Moves one letter through falling, waiting and flying out, with `active` and `chosen` as its
 * state flags. OnFrame moves first and acts on the new position, so a letter can arrive and read a
 * touch in the same frame. Swiping gathers touch data until the touch ends; Settle then sets a new
 * destination and scores, and later OnFrame calls carry out the flight.
 */
#include "minigames/MinigamePostcards.h"

#include "game/Master.h"
#include "minigames/MinigameInput.h"
#include "minigames/MinigameMaster.h"
#include "platform/Random.h"

namespace {
constexpr float kSlideRate = 18;  // fraction of the way per second, sideways
// At 60 frames per second this halves the height each frame: 1.22, 0.61, 0.305, 0.1525, 0.076, so
// a new letter passes kArrivedBelow on its fourth frame.
constexpr float kDropRate = 30;   // and down
constexpr float kLeaveBeyond = 2.3f;
constexpr float kArrivedBelow = 0.1f;
constexpr float kSwipeAtLeast = 0.2f;  // world units of x
// Must lie beyond kLeaveBeyond: easing only nears its goal, so a goal of exactly 2.3 might never
// be reached.
constexpr float kFlyTo = 2.5f;
constexpr int kLeftKind = 1;  // kind 1 goes left, kind 0 right
constexpr int kPoints = 10;
constexpr float kPopUpX = 1, kPopUpY = 0.2f;
constexpr float kShake = 0.03f;
}  // namespace

void MinigamePostcards::OnStart() {
  if (auto* r = Obj().GetComponent<tr::SpriteRenderer>()) sr = r->RefTo(r);
  type = tr::Random::Range(0, 2);
  if (sr && static_cast<size_t>(type) < allSprites.size()) sr->sprite = allSprites[static_cast<size_t>(type)];
  if (tr::SceneObject* f = GetWorld().Find(MinigameMaster::kObjectName))
    if (auto* mm = f->GetComponent<MinigameMaster>()) minigameMaster = mm->RefTo(mm);
}

void MinigamePostcards::OnFrame() {
  tr::World& w = GetWorld();
  const float dt = w.DeltaTime();
  const tr::Vec3 p = Obj().Position();
  const tr::Vec3 now{minigame::Lerp(p.x, destinationx, kSlideRate * dt), minigame::Lerp(p.y, 0, kDropRate * dt), 0};
  Obj().SetPosition(now);

  if (chosen && (now.x <= -kLeaveBeyond || now.x >= kLeaveBeyond)) {
    // The next one in the same frame: exactly one letter is ever in play.
    if (letterPrefab) w.Instantiate(letterPrefab, {kNextX, kNextY, now.z});
    w.Destroy(&Obj());
    return;
  }
  if (now.y <= kArrivedBelow) active = true;
  if (!active) return;
  // Checked after the move, so a letter already swiped when play stops still flies out and is
  // replaced.
  if (chosen || !minigame::Playing(minigameMaster.get())) return;
  Swiping();
}

void MinigamePostcards::Swiping() {
  tr::World& w = GetWorld();
  const tr::Touch* t = minigame::OnlyTouch(w);
  if (!t) return;
  const tr::Vec2 at = w.ScreenToWorld(t->position);
  switch (t->phase) {
    case tr::TouchPhase::Began:
      touchStart = {at.x, at.y, 0};
      break;
    case tr::TouchPhase::Moved:
      touchDir = {at.x - touchStart.x, at.y - touchStart.y, 0};
      break;
    case tr::TouchPhase::Ended:
      // Judged by the last move this letter read, which may be an earlier touch's.
      if (touchDir.x < -kSwipeAtLeast)
        Settle(true);
      else if (touchDir.x > kSwipeAtLeast)
        Settle(false);
      break;
    case tr::TouchPhase::Stationary:
      break;
  }
}

void MinigamePostcards::Settle(bool left) {
  destinationx = left ? -kFlyTo : kFlyTo;
  chosen = true;
  Master* m = Master::instance.get();
  if (!m) return;
  // Kind 1 swiped left compares true with true, kind 0 swiped right false with false; the mixed
  // pairs are wrong.
  const bool correct = (type == kLeftKind) == left;
  const float x = left ? -kPopUpX : kPopUpX;
  if (correct) {
    m->sound.PlaySound(sndScore);
    m->AddScore(kPoints, x, kPopUpY, m->scoreColorDefault);
  } else {
    m->sound.PlaySound(sndHurt);
    m->AddScore(-kPoints, x, kPopUpY, m->scoreColorHurt);
    m->ShakeCam(kShake);
  }
}
