#pragma once
// A behaviour that takes no part in the game: no fields, nothing done.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"

class DrawFPS : public tr::Behaviour {
 public:
  TR_REFLECT(DrawFPS);
};
