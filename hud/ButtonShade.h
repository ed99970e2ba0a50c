#pragma once
// Greys a button out while it takes no input, so a player can tell a dead button from a live
// one: a dark veil laid over the button (its last child, so it covers the label too) is shown
// exactly while the button on this object is not interactable.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"
#include "platform/World.h"

class ButtonShade : public tr::Behaviour {
 public:
  tr::Ref<tr::SceneObject> veil;  // scene

  // Late, after the frame steps have decided whether the button is live this frame.
  void OnLateFrame() override;

  TR_REFLECT(ButtonShade, TR_FIELDS(veil));
};
