#include "run/BackElement.h"

#include <cmath>

#include "game/Master.h"
#include "game/Ticks.h"
#include "platform/Random.h"

namespace {
constexpr float kXStartDecoration = 8.5f;
constexpr float kXStartPiece = 6.1f;
constexpr float kWrapX = -3.5f;      // a piece this far left jumps back to xstart
constexpr float kWrapOffset = 3.5f;  // overshoot measured from here
constexpr float kDecorateX = 3.5f;   // a decoration gets its picture once left of this
constexpr float kLayerOneFactor = 0.2f;
constexpr float kLayerFactor = 0.4f;
// These two pictures may follow themselves.
constexpr int kRepeatableA = 1;
constexpr int kRepeatableB = 5;
}  // namespace

void BackElement::OnStart() {
  if (auto* r = Obj().GetComponent<tr::SpriteRenderer>()) sr = r->RefTo(r);
  xstart = isDecoration ? kXStartDecoration : kXStartPiece;
}

void BackElement::OnFrame() {
  const float street = Master::instance ? Master::instance->run.streetSpeed : 0.0f;
  if (speedLayer == 0)
    speed = street;
  else if (speedLayer == 1)
    speed = street / (1 + kLayerOneFactor * speedLayer);
  else
    speed = street / (1 + kLayerFactor * speedLayer);

  tr::Vec3 p = Obj().Position();
  float x = p.x - PerTick(speed, GetWorld().DeltaTime());
  if (x <= kWrapX) {
    // Keep the overshoot so a row of pieces stays seamless.
    x = xstart - (std::fabs(x) - kWrapOffset);
    locked = false;
  }
  Obj().SetPosition(tr::Vec3{x, p.y, 0});

  if (isDecoration && !locked && x <= kDecorateX) {
    RandomizeSprite();
    locked = true;
  }
}

void BackElement::RandomizeSprite() {
  Master* m = Master::instance.get();
  if (!m || m->possibleDecorSprites.empty()) return;
  const int count = static_cast<int>(m->possibleDecorSprites.size());
  int d = tr::Random::Range(0, count);
  // With a single picture there is nothing else to draw; redrawing would never end.
  while (count > 1 && d == m->run.previousDecoration && d != kRepeatableA && d != kRepeatableB) d = tr::Random::Range(0, count);
  m->run.previousDecoration = d;
  if (sr) sr->sprite = m->possibleDecorSprites[static_cast<size_t>(d)];
}
