#include "minigames/MinigameBras.h"

#include "game/Master.h"
#include "game/Ticks.h"
#include "minigames/Bras.h"
#include "minigames/MinigameInput.h"
#include "minigames/MinigameMaster.h"
#include "platform/Random.h"

namespace {
constexpr float kStepRate = 30;    // fraction of the way to the lane per second
constexpr float kThrowY = -1;      // the bras come up from the crowd in front of the stage
constexpr float kDrift = -0.002f;  // x speed per unit of lane x: outer bras drift inwards
constexpr float kReload = 45;      // sixtieths of a second between throws
constexpr int kHitPoints = -10;
constexpr float kPopUpAbove = 0.2f;
constexpr float kShake = 0.03f;
}  // namespace

void MinigameBras::OnFrame() {
  tr::World& w = GetWorld();
  const std::vector<tr::Touch>& touches = w.Touches();
  if (touches.empty()) {
    destinationx = 0;
  } else {
    // A touch exactly on the middle steers left.
    const int half = static_cast<int>(w.ScreenSize().x) / 2;
    destinationx = touches.front().position.x <= static_cast<float>(half) ? dropPos[0] : dropPos[2];
  }
  const tr::Vec3 p = Obj().Position();
  Obj().SetPosition(minigame::Lerp(p.x, destinationx, kStepRate * w.DeltaTime()), p.y);

  if (braInterval > 0) {
    braInterval -= TicksIn(w.DeltaTime());
    return;
  }
  Throw();
}

void MinigameBras::Throw() {
  int lane = 0;
  do {
    lane = tr::Random::Range(0, static_cast<int>(dropPos.size()));
  } while (lane == previousDrop);
  previousDrop = lane;
  braInterval = kReload;
  if (!prefabBras) return;
  const float x = dropPos[static_cast<size_t>(lane)];
  tr::SceneObject* o = GetWorld().Instantiate(prefabBras, {x, kThrowY, Obj().Position().z});
  if (!o) return;
  if (auto* b = o->GetComponent<Bras>()) {
    b->xspeed = x * kDrift;
    b->minigameBras = RefTo(this);
  }
}

void MinigameBras::OnContact(tr::Collider& other) {
  Bras* bra = other.Obj().GetComponentInParent<Bras>();
  if (!bra || !bra->canHit || !minigame::Playing(minigameMaster.get())) return;
  bra->scored = true;  // never also dodged; it keeps canHit and flies on
  Master* m = Master::instance.get();
  if (!m) return;
  m->sound.PlaySound(sndHurt);
  m->ShakeCam(kShake);
  const tr::Vec3 p = Obj().Position();
  m->AddScore(kHitPoints, p.x, p.y + kPopUpAbove, m->scoreColorHurt);
}
