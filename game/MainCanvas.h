#pragma once
// The one canvas that lives across every scene load, for what is on screen in every scene (the
// transition's cover). The first of its kind takes the slot; a copy in a later scene removes its
// own object.
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

class MainCanvas : public tr::Behaviour {
 public:
  static tr::Ref<MainCanvas> instance;

  void OnCreate() override;

  TR_REFLECT(MainCanvas);
};
