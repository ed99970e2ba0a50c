#pragma once
// A scrolling street or background piece: moves left with the street (slower on far layers) and
// wraps around, so a short row of pieces makes an endless street. Street decorations also get a
// new random picture on every pass.
#include <string_view>

#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/World.h"

class BackElement : public tr::Behaviour {
 public:
  float speedLayer = 0;       // scene: 0 moves with the street, higher layers move slower
  bool isDecoration = false;  // scene: picture chosen at random from Master.possibleDecorSprites

  // First activation: finds the sprite renderer and the wrap target.
  void OnStart() override;
  // Scroll, wrap, and a new picture for a decoration crossing into view.
  void OnFrame() override;

  // Gives the piece a random decoration picture; the same picture never follows itself, except
  // pictures 1 and 5. With no pictures at all nothing changes.
  void RandomizeSprite();

  [[nodiscard]] float Speed() const { return speed; }
  [[nodiscard]] float XStart() const { return xstart; }
  [[nodiscard]] bool Locked() const { return locked; }

  TR_REFLECT(BackElement, TR_FIELDS(speedLayer, isDecoration, speed, xstart, locked, sr), TR_OPS(RandomizeSprite));

 private:
  float speed = 0;
  float xstart = 0;
  bool locked = false;
  tr::Ref<tr::SpriteRenderer> sr;
};
