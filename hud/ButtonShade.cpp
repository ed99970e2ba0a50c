#include "hud/ButtonShade.h"

#include <string>

#include "platform/Names.h"
#include "platform/Reflect.h"

void ButtonShade::OnLateFrame() {
  if (!veil) return;
  auto* button = Obj().GetComponent<tr::UiButton>();
  const bool inert = button && !button->interactable;
  if (veil->ActiveSelf() != inert) veil->SetActive(inert);
}

void ButtonShade::Reflect(tr::FieldVisitor& v) { v.Label("veil", tr::NameOf(veil)); }
