#pragma once
// A leaderboard row that shrinks the farther it is from a reference point: full size there, half
// size 100 canvas units away, gone at 200 or more, so the rows in the middle of the view stand out.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"

class HighscoreText : public tr::Behaviour {
 public:
  static constexpr float kFade = 200;  // canvas units

  tr::Ref<tr::UiRect> r;            // the row's own, taken at start-up
  tr::Ref<tr::SceneObject> refPos;  // set by the title when it makes the row
  tr::Ref<tr::UiText> txt;          // the row's own, taken at start-up

  void OnStart() override;
  void OnFrame() override;

  // The distance in canvas units between the centres of two layout rectangles, in x and y.
  [[nodiscard]] static float Distance(const tr::UiRect& a, const tr::UiRect& b);

  TR_REFLECT(HighscoreText, TR_FIELDS(r, refPos, txt));
};
