#pragma once
// A behaviour that takes no part in the game: its start-up and its one operation do nothing.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"

class DataTest : public tr::Behaviour {
 public:
  void OnStart() override {}
  void DoSomething() {}

  TR_REFLECT(DataTest, TR_OPS(DoSomething));
};
