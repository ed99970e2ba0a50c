#pragma once
// The car's figure: picks a random look; from stage 6 it may carry a ninja, which leaves only a
// small part of its roof to stomp on.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Physics.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/World.h"
#include "run/ObstacleFigure.h"

class Car : public tr::Behaviour, public ObstacleFigure {
 public:
  std::vector<std::string> allPossibleAnims;  // scene: animation states of the car looks
  int whichCar = 0;
  int startForHard = 6;  // first stage with ninja cars
  tr::Ref<tr::SpriteAnimator> animator;
  tr::Ref<tr::Collider> bounceCollider;  // scene: the "Bounce" box
  tr::TemplateRef deathEffect;           // scene: the flying wreck (EffectCardead)

  void OnStart() override;
  // Creates the wreck in the car's look.
  void CarEffect();
  // A destroyed car flies off as its wreck, in place of the obstacle's death effect.
  Destroyed ObstacleDestroyed(tr::Vec2 /*popUpAt*/) override {
    CarEffect();
    return Destroyed::kGoneWithOwnEffect;
  }

  TR_REFLECT(Car, TR_FIELDS(allPossibleAnims, whichCar, startForHard, animator, bounceCollider, deathEffect), TR_OPS(CarEffect));
};
