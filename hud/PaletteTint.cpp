/*
 * Copies a source text's colour onto this object's text, snapped to the palette by squared RGB
 * distance.
 */
#include "hud/PaletteTint.h"

tr::Color PaletteTint::Nearest(const std::vector<tr::Color>& palette, tr::Color c) {
  const tr::Color* best = nullptr;
  float bestDistance = 0;
  for (const tr::Color& p : palette) {
    const float dr = p.r - c.r, dg = p.g - c.g, db = p.b - c.b;
    const float d = dr * dr + dg * dg + db * db;
    // Strict less-than, so of two equally near entries the earlier one wins.
    if (!best || d < bestDistance) {
      best = &p;
      bestDistance = d;
    }
  }
  return best ? tr::Color{best->r, best->g, best->b, c.a} : c;
}

void PaletteTint::Follow() {
  auto* words = Obj().GetComponent<tr::UiText>();
  if (words && source) words->color = Nearest(palette, source->color);
}
