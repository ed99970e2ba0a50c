#pragma once
// On the boss's object: its picture flushes red for a moment whenever Master.bossHp falls, so a
// hit reads on screen as well as in the sound. The rules of the fight do not depend on it.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"

class BossFlash : public tr::Behaviour {
 public:
  float seconds = 0.15f;  // how long a hit shows
  float left = 0;         // of the current flash

  void OnStart() override;
  void OnFrame() override;

  TR_REFLECT(BossFlash, TR_FIELDS((seconds, seconds, 0, tr::kMaxSeconds), (left, left, 0, tr::kMaxSeconds)));

 private:
  tr::Ref<tr::SpriteRenderer> renderer_;
  float lastHp_ = 0;
};
