#include "run/ColorRotator.h"

#include "platform/ColorUtil.h"
#include "platform/Names.h"
#include "platform/Reflect.h"

void ColorRotator::OnFrame() {
  const tr::Color c = tr::HSVToRGB(value, saturation, brightness);
  if (spriteRenderer) spriteRenderer->color = c;
  if (uiImage) uiImage->color = c;
  value += changeSpeed * GetWorld().DeltaTime();
  if (value > 1) value -= 1;
}

void ColorRotator::Reflect(tr::FieldVisitor& v) {
  v.Label("spriteRenderer", tr::NameOf(spriteRenderer));
  v.Label("uiImage", tr::NameOf(uiImage));
  TR_FIELD(v, changeSpeed);
  TR_FIELD(v, saturation);
  TR_FIELD(v, brightness);
  TR_FIELD(v, value);
}
