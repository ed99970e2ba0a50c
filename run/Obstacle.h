#pragma once
// Root behaviour of every enemy and obstacle on the street: moves left with the street (or at its
// own speed), dips when stomped, may face the hero, and leaves the scene at the edges.
#include <string_view>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/World.h"

class Obstacle : public tr::Behaviour {
 public:
  float constantSpeed = 0;    // scene: own speed on top of the street's, to the left
  float staticSpeed = 0;      // scene: above 0, a fixed speed whatever the street does
  bool turnToPlayer = false;  // scene
  bool giveScore = true;
  tr::TemplateRef deathEffect;  // scene
  bool usedAlready = false;     // stomped or has hurt the hero: does neither again
  float speed = 0;              // this frame's speed to the left
  float yoffset = 0;            // the stomp dip
  float ystart = 0;
  tr::Ref<tr::SpriteRenderer> sr;
  tr::SoundClip sndExplo;  // scene

  void OnStart() override;
  void OnFrame() override;

  void JumpOn();
  // The obstacle has hurt the hero.
  void GotHit();
  // Destroyed by the gold hero or the beam; a figure on it (an ObstacleFigure) may answer for
  // itself (a granny stays, angry, and costs points instead; a car shows its wreck).
  void Donefor();

  TR_REFLECT(Obstacle,
             TR_FIELDS(constantSpeed, staticSpeed, turnToPlayer, giveScore, deathEffect, usedAlready, speed, yoffset, ystart, sr,
                       sndExplo),
             TR_OPS(JumpOn, GotHit, Donefor));
};
