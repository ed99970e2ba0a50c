#pragma once
// The old lady's figure: crosses the street slowly from x = 2.2 on; stops, angry, when hit.
#include <string_view>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/World.h"
#include "run/ObstacleFigure.h"

class Granny : public tr::Behaviour, public ObstacleFigure {
 public:
  bool move = true;
  tr::Ref<tr::SpriteAnimator> animator;
  tr::SoundClip sndGranny;  // scene

  void OnStart() override;
  void OnFrame() override;
  // Angry for good: stops, shows it and cries out.
  void GotHit();
  // She turns angry at the hero she hurt.
  void ObstacleHurtHero() override { GotHit(); }
  // She is never destroyed: every such hit costs points and turns her angry again.
  Destroyed ObstacleDestroyed(tr::Vec2 popUpAt) override;

  TR_REFLECT(Granny, TR_FIELDS(move, animator, sndGranny), TR_OPS(GotHit));
};
