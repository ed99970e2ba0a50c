/*
 * Runs a hue round the 0 to 1 circle, carrying any overshoot into the next turn.
 */
#include "run/ColorRotator.h"

#include "platform/ColorUtil.h"

void ColorRotator::OnFrame() {
  const tr::Color c = tr::HSVToRGB(value, saturation, brightness);
  if (spriteRenderer) spriteRenderer->color = c;
  if (uiImage) uiImage->color = c;
  value += changeSpeed * GetWorld().DeltaTime();
  if (value > 1) value -= 1;
}
