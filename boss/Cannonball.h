#pragma once
// A cannonball of the boss: bounces for ever on its ground line at the launch speed the boss
// gave it, puffing dust and thudding at each landing. It only moves vertically; its template
// carries it towards the hero and removes it.
#include <string_view>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/World.h"

class Cannonball : public tr::Behaviour {
 public:
  // Fields in declaration order.
  tr::Ref<tr::SceneObject> shadow;   // scene: on the ground, may be absent
  tr::TemplateRef prefabDustEffect;  // scene: the puff at each landing
  bool onGround = false;
  float yspeed = 0;         // units per sixtieth of a second
  float ystart = 0;         // the ground line
  float jumpspeed = 0;      // the launch speed of every bounce, set by the boss
  tr::SoundClip sndBounce;  // scene

  // Start-up: the current height becomes the ground line; the ball starts 0.5 above it.
  void OnStart() override;
  // The shadow, gravity (0.12 per second off the ground), landings and relaunches, the motion.
  void OnFrame() override;

  TR_REFLECT(Cannonball, TR_FIELDS(shadow, prefabDustEffect, onGround, yspeed, ystart, jumpspeed, sndBounce));
};
