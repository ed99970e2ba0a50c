/*
 * Turns UI rectangles into screen pixels and runs the state of buttons and text fields. ScreenBox
 * climbs from rectangle to rectangle up to a canvas, TouchBox enlarges that result for fingers,
 * and the buttons and inputs borrow the box of the UiRect on their own object. A button remembers
 * a press until its release, so the two calls come in pairs.
 */
#include "platform/Ui.h"

#include "platform/SceneObject.h"

namespace tr {

UiRect::Box UiRect::ScreenBox() const {
  // The parent's box in screen pixels, and the scale of canvas units.
  Box parent{0, 0, kCanvasWidth, kCanvasHeight};
  float k = 1;
  const SceneObject* up = Obj().Parent();
  const UiRect* pr = nullptr;
  for (; up; up = up->Parent()) {
    if ((pr = up->GetComponent<UiRect>())) break;
    if (const Canvas* cv = up->GetComponent<Canvas>()) {
      k = cv->scaleFactor;
      break;
    }
  }
  if (pr) {
    parent = pr->ScreenBox();
    const Canvas* cv = Obj().GetComponentInParent<Canvas>();
    k = cv ? cv->scaleFactor : 1;
  } else if (const Canvas* cv = Obj().GetComponentInParent<Canvas>()) {
    k = cv->scaleFactor;
    parent = {0, 0, kCanvasWidth, kCanvasHeight};
  }
  // With both anchors and the pivot at 0.5, sizeDelta 100 and k 1 under the full canvas, ax0 and
  // ax1 are 640, w is 100 and the box starts at x 590.
  const float ax0 = parent.x + anchorMin.x * parent.w, ay0 = parent.y + anchorMin.y * parent.h;
  const float ax1 = parent.x + anchorMax.x * parent.w, ay1 = parent.y + anchorMax.y * parent.h;
  const float w = (ax1 - ax0) + sizeDelta.x * k;
  const float h = (ay1 - ay0) + sizeDelta.y * k;
  const float refX = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * k;
  const float refY = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * k;
  const Vec3 s = Obj().localScale;
  const float sw = w * s.x, sh = h * s.y;
  Box b{refX - pivot.x * sw, refY - pivot.y * sh, sw, sh};
  // A negative scale mirrors the box; Contains needs a positive size. Scale -1 in that example
  // gives x 690 and w -100, turned into 590 and 100.
  if (b.w < 0) {
    b.x += b.w;
    b.w = -b.w;
  }
  if (b.h < 0) {
    b.y += b.h;
    b.h = -b.h;
  }
  return b;
}

void UiButton::Press() {
  if (!interactable || held_) return;
  held_ = true;
  if (onPress) onPress();
}

void UiButton::Release(bool inside) {
  if (!held_) return;
  held_ = false;
  // Copies: a callback may destroy or rebind this button.
  auto release = onRelease;
  auto click = onClick;
  if (release) release();
  if (inside && click) click();
}

UiRect::Box UiRect::TouchBox(Vec2 least) const {
  Box b = ScreenBox();
  const Canvas* cv = Obj().GetComponentInParent<Canvas>();
  const float k = cv ? cv->scaleFactor : 1;
  const Vec3 s = Obj().localScale;
  // A shrunk-away or hidden-by-scale object offers no touch area.
  if (b.w <= 0 || b.h <= 0 || s.x == 0 || s.y == 0) return b;
  const float w = least.x * k, h = least.y * k;
  // A 40 pixel wide box with 88 asked moves left by 24, so its middle stays put.
  if (b.w < w) {
    b.x -= (w - b.w) / 2;
    b.w = w;
  }
  if (b.h < h) {
    b.y -= (h - b.h) / 2;
    b.h = h;
  }
  return b;
}

namespace {
// Without a UiRect the box is empty at the origin.
UiRect::Box TouchOf(const Component& c, Vec2 least) {
  const auto* r = c.Obj().GetComponent<UiRect>();
  return r ? r->TouchBox(least) : UiRect::Box{};
}
}  // namespace

UiRect::Box UiButton::TouchBox() const { return TouchOf(*this, touchSize); }
UiRect::Box UiInput::TouchBox() const { return TouchOf(*this, touchSize); }

std::string WithoutLastChar(std::string t) {
  while (!t.empty()) {
    const unsigned char ch = static_cast<unsigned char>(t.back());
    t.pop_back();
    if ((ch & 0xC0) != 0x80) break;  // stop once a lead byte has gone
  }
  return t;
}

namespace {
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

void UiInput::SetText(const std::string& t) {
  std::string s;
  if (allowedCharacters.empty()) {
    s = t;
  } else {
    // Non-ASCII bytes never match an ASCII list, so a whole multi-byte character goes.
    for (char c : t)
      if (allowedCharacters.find(upperCase ? Upper(c) : c) != std::string::npos) s += c;
  }
  if (maxLength > 0) {
    // Cut at a character boundary.
    size_t count = 0, i = 0;
    // Stops at the lead byte of the first character too many: "aéb" with maxLength 2 stops at byte
    // 3 and keeps "aé". A short text leaves i at its size.
    for (; i < s.size(); ++i) {
      if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
        if (count == static_cast<size_t>(maxLength)) break;
        ++count;
      }
    }
    s.resize(i);
  }
  // An unchanged result stays silent, so a handler may set the same text again without a loop.
  if (s == text) return;
  text = s;
  if (onChanged) onChanged(text);
}

std::string UiInput::Shown() const {
  std::string s = text;
  if (upperCase)
    for (char& c : s) c = Upper(c);
  return s;
}

}  // namespace tr
