#pragma once
// What the master tells a score pop-up it has just made from Master.scorePrefab: the number and
// its tint, before the pop-up's first activation. The pop-up's behaviour implements it.
#include "platform/Behaviour.h"
#include "platform/Types.h"

class PopupView : public tr::Behaviour {
 public:
  // `number` is negative for a loss.
  virtual void Show(int number, tr::Color color) = 0;
};
