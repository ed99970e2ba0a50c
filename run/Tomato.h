#pragma once
// A thrown tomato: flies left in an arc with its picture frozen, splats on the street and lies
// there moving with it. Hurts like any obstacle.
#include <string_view>

#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/World.h"

class Tomato : public tr::Behaviour {
 public:
  tr::TemplateRef smellEffect;  // scene
  float xspeed = 0;             // units per sixtieth of a second, negative to the left
  float yspeed = 0;
  bool onGround = false;
  tr::Ref<tr::SpriteAnimator> animator;

  void OnStart() override;
  void OnFrame() override;
  // Removed by the beam.
  void Donefor();

  TR_REFLECT(Tomato, TR_FIELDS(smellEffect, xspeed, yspeed, onGround, animator), TR_OPS(Donefor));
};
