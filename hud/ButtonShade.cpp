/*
 * Switches the veil only on a mismatch; no button counts as live.
 */
#include "hud/ButtonShade.h"

#include <string>

void ButtonShade::OnLateFrame() {
  if (!veil) return;
  auto* button = Obj().GetComponent<tr::UiButton>();
  const bool inert = button && !button->interactable;
  if (veil->ActiveSelf() != inert) veil->SetActive(inert);
}
