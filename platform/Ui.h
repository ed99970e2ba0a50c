#pragma once
// User-interface elements, laid out in canvas units (the canvas is 1280x720 at scale factor 1,
// origin bottom-left, y up) and drawn over the world.
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/Types.h"
#include "platform/draw/PixelFont.h"

namespace tr {

inline constexpr float kCanvasWidth = 1280.0f;
inline constexpr float kCanvasHeight = 720.0f;

// Root of a tree of UI elements. Canvases draw in sortingOrder over the world.
class Canvas : public Component {
 public:
  float scaleFactor = 1;  // screen pixels per canvas unit
  int sortingOrder = 0;
  TR_REFLECT(Canvas, TR_FIELDS(scaleFactor, sortingOrder));
};

// Layout rectangle of a UI object, relative to the nearest ancestor rectangle (or the canvas).
// The anchors are fractions of the parent; the pivot point sits at the anchors' reference point
// plus anchoredPosition; sizeDelta adds to the anchors' spread. The object's localScale scales
// the rectangle about its pivot.
class UiRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};

  // The rectangle in screen pixels (bottom-left origin): x, y of its lower-left corner, w, h.
  struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  };
  [[nodiscard]] Box ScreenBox() const;
  void SetAnchors(Vec2 a) { anchorMin = anchorMax = a; }
  // The box grown about its middle to at least `least` canvas units each way: where a finger may
  // touch a small picture.
  [[nodiscard]] Box TouchBox(Vec2 least) const;
  TR_REFLECT(UiRect, TR_FIELDS((anchoredX, anchoredPosition.x), (anchoredY, anchoredPosition.y), (width, sizeDelta.x),
                               (height, sizeDelta.y)));
};

class UiText : public Component {
 public:
  std::string text;
  float fontPixel = 4;  // canvas units per font pixel
  Color color{};
  draw::Align align = draw::Align::Center;
  bool shadow = true;
  bool wrap = false;     // lines break at spaces to fit the rectangle's width
  bool fromTop = false;  // lines start at the rectangle's top rather than being centred in it
  TR_REFLECT(UiText, TR_FIELDS(text, color, fontPixel));
};

class UiImage : public Component {
 public:
  SpriteRef sprite;  // none draws a flat rectangle of `color`
  Color color{};
  bool filled = false;  // with filled, only the left fillAmount of the picture is drawn
  float fillAmount = 1;
  TR_REFLECT(UiImage, TR_FIELDS(color, (fillAmount, fillAmount, 0, 1), filled, sprite));
};

// The least touch area of a button or text field, in canvas units: 44 pt on a 6-inch phone.
inline constexpr Vec2 kLeastTouch{88, 88};

// A pointer pressing inside the object's touch area (its rectangle, grown to touchSize about its
// middle where smaller) presses the button; lifting it releases it,
// and a release inside the rectangle of a pressed button clicks it. A non-interactable button
// takes no input. Callbacks run during the input phase at the start of a frame.
class UiButton : public Component {
 public:
  bool interactable = true;
  bool takesKeys = true;  // false: only a pointer presses it, never a key bound to its name
  std::function<void()> onPress, onRelease, onClick;
  SpriteRef pressedSprite;  // shown on the object's image while held, if set
  Vec2 touchSize = kLeastTouch;
  [[nodiscard]] UiRect::Box TouchBox() const;
  [[nodiscard]] bool Held() const { return held_; }
  // What a pointer does, for the input phase and scripts.
  void Press();
  void Release(bool inside);
  TR_REFLECT(UiButton, TR_FIELDS(interactable, takesKeys, (held, Held())));

 private:
  bool held_ = false;
};

// The text less its last UTF-8 character (what a backspace leaves).
[[nodiscard]] std::string WithoutLastChar(std::string text);

// One line of typed text. A tap inside focuses it; typed text then goes to it.
class UiInput : public Component {
 public:
  std::string text;
  std::string placeholder;
  int maxLength = 0;  // 0: unlimited
  // When set, only these characters are taken (ASCII; with upperCase, typed lower case counts as
  // its upper case); the rest are dropped as they are typed.
  std::string allowedCharacters;
  bool upperCase = false;    // letters show in upper case; the text keeps them as typed
  bool interactable = true;  // false: the player can neither focus nor edit it
  bool focused = false;
  Vec2 touchSize = kLeastTouch;
  [[nodiscard]] UiRect::Box TouchBox() const;
  std::function<void(const std::string&)> onChanged, onEndEdit;
  void SetText(const std::string& t);  // applies the allowed characters and maxLength, calls onChanged
  // The text as it is drawn.
  [[nodiscard]] std::string Shown() const;
  TR_REFLECT(UiInput, TR_FIELDS(text, maxLength, interactable, focused));
};

}  // namespace tr
