#pragma once
// The floating score number: drawn with digit sprites, it rises, falls back, shrinks and goes.
#include <string>
#include <vector>

#include "game/PopupView.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/Types.h"
#include "platform/World.h"

class ScorePrefab : public PopupView {
 public:
  static constexpr int kMinusChar = 10;  // index of the minus sign in numberChars

  int number = 0;     // set by the creator; negative for a loss
  tr::Color color{};  // set by the creator: the tint of the characters
  // scene: the character places from left to right, hidden in the template
  std::vector<tr::Ref<tr::SpriteRenderer>> numberPlaces;
  // scene: the digits 0 to 9, then the minus sign
  std::vector<tr::SpriteRef> numberChars;

  void Show(int n, tr::Color c) override {
    number = n;
    color = c;
  }
  // First activation: writes `number` into the places from the left, in `color`.
  void OnStart() override;
  // Rise, fall, then shrink away and remove itself.
  void OnFrame() override;

  [[nodiscard]] float XSpeed() const { return xspeed; }
  [[nodiscard]] float YSpeed() const { return yspeed; }

  TR_REFLECT(ScorePrefab, TR_FIELDS(number, color, numberPlaces, numberChars, xspeed, yspeed));

 private:
  float xspeed = 0;
  float yspeed = 0;
};
