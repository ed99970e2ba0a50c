#pragma once
// One thrown bra of the bras game, made from the thrower's template at the crowd's height. It
// rises for about a second, dark and large, lighting up and shrinking as it comes; at the top it
// turns dangerous (drawn in front of the hero) and falls; below y -0.3 it is settled as dodged
// (+5) unless it already hit; below y -1 it is gone. Its shadow climbs the stage to where it will
// land and grows as the bra comes down to it. Nothing here looks at the frame's `over`.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/World.h"

class MinigameBras;

class Bras : public tr::Behaviour {
 public:
  tr::Ref<MinigameBras> minigameBras;     // thrower, at creation
  tr::Ref<tr::SceneObject> shadow;        // template
  std::vector<tr::SpriteRef> braSprites;  // template: the looks
  float yspeed = 0;                       // start-up: 0.06; world units per sixtieth of a second
  float xspeed = 0;                       // thrower; world units per sixtieth of a second
  float shadowy = 0;                      // the shadow's y
  float rotation = 0;                     // start-up: degrees per sixtieth of a second
  bool scored = false;                    // settled: dodged or hit
  bool canHit = false;                    // coming down: can hurt
  tr::Ref<tr::SpriteRenderer> sr;         // template: on the child that spins

  static constexpr int kDangerOrder = 17;  // in front of the hero

  void OnStart() override;
  void OnFrame() override;

  TR_REFLECT(Bras, TR_FIELDS(minigameBras, shadow, braSprites, yspeed, xspeed, shadowy, rotation, scored, canHit, sr));
};
