/*
 * Gives a car its look at the start and hands the same look to the wreck that replaces it. OnStart
 * draws `whichCar`, then may lay the ninja look over it and shrink the bounce box. CarEffect,
 * reached through ObstacleDestroyed, reads the look back.
 */
#include "run/Car.h"

#include <algorithm>
#include <cstddef>

#include "game/RunState.h"
#include "platform/Random.h"

namespace {
constexpr const char* kAnimNinjaCar = "Anim_car_ninja";
constexpr int kOddsBase = 15;
constexpr int kOddsLow = 1;  // every car is a ninja car once the odds reach 1 in 1
constexpr int kOddsHigh = 15;
constexpr tr::Vec2 kNinjaBounceOffset{-0.2f, 0.32f};
constexpr tr::Vec2 kNinjaBounceSize{0.4f, 0.1f};
constexpr float kWreckAbove = 0.2f;
}  // namespace

void Car::OnStart() {
  if (auto* a = Obj().GetComponentInChildren<tr::SpriteAnimator>(true)) animator = a->RefTo(a);
  whichCar = tr::Random::Range(0, static_cast<int>(allPossibleAnims.size()));
  if (animator && static_cast<std::size_t>(whichCar) < allPossibleAnims.size())
    animator->Play(allPossibleAnims[static_cast<std::size_t>(whichCar)]);

  const int stage = RunState::Live() ? RunState::Live()->stage : 1;
  // The odds tighten by one a stage: with startForHard at 6, one car in 15 at stage 6, one in 11
  // at stage 10, every car from stage 20.
  if (stage >= startForHard && tr::Random::Range(0, std::clamp(startForHard - stage + kOddsBase, kOddsLow, kOddsHigh)) == 0) {
    if (animator) animator->Play(kAnimNinjaCar);
    if (bounceCollider) {
      bounceCollider->offset = kNinjaBounceOffset;
      bounceCollider->size = kNinjaBounceSize;
    }
  }
}

void Car::CarEffect() {
  if (!deathEffect) return;
  const tr::Vec3 p = Obj().Position();
  tr::SceneObject* wreck = GetWorld().Instantiate(deathEffect, {p.x, p.y + kWreckAbove, p.z});
  if (!wreck) return;
  auto* wa = wreck->GetComponentInChildren<tr::SpriteAnimator>(true);
  if (!wa) return;
  // whichCar still holds the plain look drawn before the ninja's, so the animator's state is asked
  // first.
  if (animator && animator->IsInState(kAnimNinjaCar))
    wa->Play(kAnimNinjaCar);
  else if (static_cast<std::size_t>(whichCar) < allPossibleAnims.size())
    wa->Play(allPossibleAnims[static_cast<std::size_t>(whichCar)]);
}
