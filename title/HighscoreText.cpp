/*
 * Each frame turns the distance between the row's centre and the reference point's into a uniform
 * scale; until both rectangles are found, the scale is left alone.
 */
#include "title/HighscoreText.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"

namespace {
tr::Vec2 Centre(const tr::UiRect& r) {
  const tr::UiRect::Box b = r.ScreenBox();
  const tr::Canvas* cv = r.Obj().GetComponentInParent<tr::Canvas>();
  // Screen boxes are divided by the canvas scale; without a usable one, 1 is used.
  const float k = cv && cv->scaleFactor > 0 ? cv->scaleFactor : 1;
  return {(b.x + b.w / 2) / k, (b.y + b.h / 2) / k};
}
}  // namespace

void HighscoreText::OnStart() {
  if (auto* rect = Obj().GetComponent<tr::UiRect>()) r = rect->RefTo(rect);
  if (auto* t = Obj().GetComponent<tr::UiText>()) txt = t->RefTo(t);
}

float HighscoreText::Distance(const tr::UiRect& a, const tr::UiRect& b) {
  const tr::Vec2 p = Centre(a), q = Centre(b);
  return std::hypot(p.x - q.x, p.y - q.y);
}

void HighscoreText::OnFrame() {
  if (!r || !refPos) return;
  const auto* ref = refPos->GetComponent<tr::UiRect>();
  if (!ref) return;
  const float d = std::clamp(Distance(*r, *ref), 0.0f, kFade);
  // At 50 units this gives 0.75.
  const float s = 1 - d / kFade;
  Obj().localScale.x = s;
  Obj().localScale.y = s;
}
