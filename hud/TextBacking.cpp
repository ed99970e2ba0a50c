#include "hud/TextBacking.h"

#include "platform/draw/PixelFont.h"

void TextBacking::OnLateFrame() {
  auto* plate = Obj().GetComponent<tr::UiImage>();
  auto* rect = Obj().GetComponent<tr::UiRect>();
  if (!plate || !rect) return;
  const tr::UiText* t = text.get();
  const bool shown = t && t->IsActiveAndEnabled() && !t->text.empty();
  plate->SetEnabled(shown);
  if (!shown) return;
  plate->color.a = strength * t->color.a;
  const auto* box = t->Obj().GetComponent<tr::UiRect>();
  if (!box) return;
  // In canvas units: the font's own measure, plus the shadow one font pixel down-right.
  tr::draw::TextStyle style;
  style.pixel = t->fontPixel;
  const tr::Vec2 size = tr::draw::MeasureText(t->text, style);
  const float w = size.x + t->fontPixel;
  const float h = size.y + t->fontPixel;
  // The text's box, from its pivot; the letters are centred in it vertically and aligned in it
  // horizontally.
  const float boxLeft = box->anchoredPosition.x - box->pivot.x * box->sizeDelta.x;
  const float boxMidY = box->anchoredPosition.y + (0.5f - box->pivot.y) * box->sizeDelta.y;
  float left = boxLeft;
  if (t->align == tr::draw::Align::Center) left = boxLeft + (box->sizeDelta.x - size.x) / 2;
  if (t->align == tr::draw::Align::Right) left = boxLeft + box->sizeDelta.x - size.x;
  rect->anchorMin = box->anchorMin;
  rect->anchorMax = box->anchorMax;
  rect->pivot = {0.5f, 0.5f};
  rect->sizeDelta = {w + 2 * padX, h + 2 * padY};
  rect->anchoredPosition = {left + w / 2, boxMidY - t->fontPixel / 2};
}
