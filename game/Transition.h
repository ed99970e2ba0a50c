#pragma once
// Every scene change: cover, optional text, maybe an advertisement, load, uncover. (Being completed.)
#include <string>

#include "platform/Behaviour.h"
#include "platform/World.h"

class Transition : public tr::Behaviour {
 public:
  static tr::Ref<Transition> instance;
  void Action(const std::string& where, const std::string& text, bool canAd);
  [[nodiscard]] const char* ClassName() const override { return "Transition"; }
};
