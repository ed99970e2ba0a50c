#pragma once
// The run scene's HUD. (Being completed.)
#include "platform/Behaviour.h"

class Statdrawer : public tr::Behaviour {
 public:
  void PlayHpAnim(int which);
  void GameOver(bool forReal);
  void Respawn();
  [[nodiscard]] const char* ClassName() const override { return "Statdrawer"; }
};
