#pragma once
// A ninja's figure. A tomato ninja carries a smelly tomato and throws it as it nears the hero;
// from stage 8 a plain ninja may be a jumping ninja that leaps over the hero and can't be stomped.
#include <string_view>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/World.h"

class Obstacle;

class Ninja : public tr::Behaviour {
 public:
  bool hasTomato = false;              // scene: a tomato ninja until it starts its throw
  bool jumper = false;                 // a leap is still to come
  tr::TemplateRef prefabTomato;        // scene: carries a Tomato
  tr::TemplateRef smellEffect;         // scene
  tr::Ref<tr::SceneObject> bouncer;    // scene: holds the "Bounce" collider
  tr::Ref<tr::SceneObject> overScore;  // scene: holds the "Overscore" collider
  tr::Ref<tr::SceneObject> shadow;     // scene, may be absent
  tr::SoundClip sndThrowTomato;        // scene
  tr::SoundClip sndNinjaJump;          // scene
  bool onGround = true;
  bool isJumper = false;  // a jumping ninja (stays set)
  float xspeed = 0;       // not used
  float yspeed = 0;       // units per sixtieth of a second
  float ystart = 0;       // ground height
  int startForHard = 8;   // first stage with jumping ninjas
  tr::Ref<tr::SpriteRenderer> sr;
  tr::Ref<tr::SpriteAnimator> animator;
  tr::Ref<Obstacle> parentObstacle;

  void OnStart() override;
  void OnFrame() override;
  // The moment of release in "Anim_ninja_throw".
  void ThrowTomato();

  TR_REFLECT(Ninja,
             TR_FIELDS(hasTomato, jumper, prefabTomato, smellEffect, bouncer, overScore, shadow, sndThrowTomato, sndNinjaJump,
                       onGround, isJumper, xspeed, yspeed, ystart, startForHard, sr, animator, parentObstacle),
             TR_OPS(ThrowTomato));
};
