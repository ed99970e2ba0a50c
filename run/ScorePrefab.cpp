/*
 * Turns a number into character sprites once, at first activation, then moves and shrinks them
 * until the object destroys itself. The creator must set number and color before OnStart reads
 * them.
 */
#include "run/ScorePrefab.h"

#include "game/Ticks.h"
#include "platform/Reflect.h"

namespace {
constexpr float kRiseSpeed = 0.04f;
constexpr float kGravity = 0.002f;  // per frame
constexpr float kShrinkFromSpeed = -0.02f;
constexpr float kShrinkRate = 6;  // scale per second

}  // namespace

void ScorePrefab::OnStart() {
  yspeed = kRiseSpeed;
  const std::string text = std::to_string(number);
  for (size_t i = 0; i < text.size() && i < numberPlaces.size(); ++i) {
    tr::SpriteRenderer* place = numberPlaces[i].get();
    if (!place) continue;
    // For -5 the first place gets sprite 10 and the second sprite 5. Places beyond the text stay
    // untouched.
    const size_t ch = text[i] == '-' ? static_cast<size_t>(kMinusChar) : static_cast<size_t>(text[i] - '0');
    // The template may hide a place by its renderer or by its object.
    place->SetEnabled(true);
    place->Obj().SetActive(true);
    place->color = color;
    if (ch < numberChars.size()) place->sprite = numberChars[ch];
  }
}

void ScorePrefab::OnFrame() {
  const float dt = GetWorld().DeltaTime();
  // From 0.04 the rise ends after about 20 frames and the shrinking starts after about 30.
  yspeed -= kGravity;
  tr::Vec3 p = Obj().Position();
  p.x += PerTick(xspeed, dt);
  p.y += PerTick(yspeed, dt);
  Obj().SetPosition(p);
  if (yspeed <= kShrinkFromSpeed) {
    Obj().localScale.x -= kShrinkRate * dt;
    Obj().localScale.y -= kShrinkRate * dt;
    if (Obj().localScale.x <= 0) GetWorld().Destroy(&Obj());
  }
}
