#pragma once
// The claim of a persistent one-instance behaviour, made in its OnCreate: the first of its kind
// takes the class-wide slot, a later copy destroys its own object, and the object is marked to
// survive scene loads either way (a destroyed copy still goes at the end of the frame).
#include "platform/Ref.h"
#include "platform/World.h"

namespace tr {

// True when `self` holds the slot after the claim (also when it already did).
template <class T>
bool ClaimInstance(T* self, Ref<T>& slot) {
  if (!slot)
    slot = self->RefTo(self);
  else if (!slot.Is(self))
    self->GetWorld().Destroy(&self->Obj());
  self->GetWorld().DontDestroyOnLoad(&self->Obj());
  return slot.Is(self);
}

}  // namespace tr
