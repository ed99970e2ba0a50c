#pragma once
// Gives the one OK button of the game-over screens two looks: on the continue offer it is the
// quieter choice (a dim plate and a grey "NO THANKS" under the bright video button), on the final
// statistics the bold OK. The look follows whether the offer screen is up. Display only.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/Types.h"
#include "platform/Ui.h"
#include "platform/World.h"

class OfferButtonLook : public tr::Behaviour {
 public:
  tr::Ref<tr::SceneObject> offer;       // scene: the continue offer's screen
  tr::Ref<tr::SceneObject> quietLabel;  // scene: the words shown on the offer, a child
  tr::SpriteRef boldSprite;             // scene: the look on the statistics
  tr::SpriteRef quietSprite;            // scene: the plate on the offer
  tr::Color quietTint{};                // scene
  tr::Vec2 boldSize{};                  // scene: canvas units
  tr::Vec2 quietSize{};                 // scene

  void OnEnable() override { Apply(); }
  // Late, after the sequences have shown or hidden the offer this frame.
  void OnLateFrame() override { Apply(); }

  TR_REFLECT(OfferButtonLook, TR_FIELDS(offer, quietLabel, boldSprite, quietSprite, quietTint, boldSize, quietSize));

 private:
  void Apply();
};
