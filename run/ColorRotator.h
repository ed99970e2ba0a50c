#pragma once
// Cycles the hue of a sprite and/or a UI image.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "platform/World.h"

class ColorRotator : public tr::Behaviour {
 public:
  tr::Ref<tr::SpriteRenderer> spriteRenderer;  // scene, may be absent
  tr::Ref<tr::UiImage> uiImage;                // scene, may be absent
  float changeSpeed = 0;                       // scene: hue turns per second
  float saturation = 1;
  float brightness = 1;

  // Colours the targets for the current hue, then advances it.
  void OnFrame() override;

  [[nodiscard]] float Hue() const { return value; }

  TR_REFLECT(ColorRotator, TR_FIELDS(spriteRenderer, uiImage, changeSpeed, saturation, brightness, value));

 private:
  float value = 0;
};
