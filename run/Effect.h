#pragma once
// A short-lived animated effect (puff, flash, sparkle, particle): plays one animation, drifts,
// and goes when its animation's closing event calls DeleteSelf.
#include <string>
#include <string_view>

#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/World.h"

class Effect : public tr::Behaviour {
 public:
  std::string whichAnim;       // scene: the state the object's animator plays
  bool moveWithStreet = true;  // carried along by the street
  float xspeed = 0;            // scene or creator, per sixtieth of a second
  float yspeed = 0;            // scene or creator, per sixtieth of a second

  // Creation: starts `whichAnim` from its beginning on the object's own animator (before the
  // creator sets the speeds).
  void OnCreate() override;
  // Drift: with the street (if moveWithStreet), then by its own speeds.
  void OnFrame() override;
  // Removes the effect (at the end of the frame).
  void DeleteSelf();

  TR_REFLECT(Effect, TR_FIELDS(whichAnim, moveWithStreet, xspeed, yspeed, animator), TR_OPS(DeleteSelf));
  // "DeleteSelf", from the animation's last frame.

 private:
  tr::Ref<tr::SpriteAnimator> animator;
};
