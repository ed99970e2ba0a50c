#pragma once
// A dark plate behind a line of HUD text, fitted to the text every frame, so what scrolls behind
// the HUD (antennas, spires, clouds) never pokes through the letters. It shows exactly while the
// text does. The plate is this object's image; the object sits before the text's in the canvas,
// under the same parent and with the same anchors, so it is drawn first.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"
#include "platform/World.h"

class TextBacking : public tr::Behaviour {
 public:
  tr::Ref<tr::UiText> text;  // scene
  float padX = 12;           // scene: canvas units of plate left and right of the letters
  float padY = 6;            // scene: above and below them
  float strength = 0.85f;    // scene: the plate's alpha under fully opaque words; fading words fade it

  // Late, after the frame steps have written the text and shown or hidden it.
  void OnLateFrame() override;

  TR_REFLECT(TextBacking, TR_FIELDS(text, padX, padY, strength));
};
