/*
 * Re-derives the button's sprite, tint, size and label from the offer screen's active state on
 * each call, storing nothing between calls.
 */
#include "hud/OfferButtonLook.h"

void OfferButtonLook::Apply() {
  const bool quiet = offer && offer->ActiveSelf();
  if (auto* img = Obj().GetComponent<tr::UiImage>()) {
    img->sprite = quiet ? quietSprite : boldSprite;
    img->color = quiet ? quietTint : tr::Color{1, 1, 1, 1};
  }
  if (auto* rect = Obj().GetComponent<tr::UiRect>()) rect->sizeDelta = quiet ? quietSize : boldSize;
  if (quietLabel && quietLabel->ActiveSelf() != quiet) quietLabel->SetActive(quiet);
}
