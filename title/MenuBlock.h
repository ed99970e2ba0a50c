#pragma once
// A menu panel that slides: each frame its anchored y eases towards 0 while `move` is set and
// towards 920 (off the top of the screen) while not, x unchanged. A panel that is shown with
// `move` set starts from the top again, so every visit of its page slides it in.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"

class MenuBlock : public tr::Behaviour {
 public:
  static constexpr float kShownY = 0;
  static constexpr float kHiddenY = 920;
  static constexpr float kEase = 30;  // per second

  bool move = true;        // scene: the panel is shown
  tr::Ref<tr::UiRect> rt;  // its own, taken at start-up

  void OnEnable() override;
  void OnStart() override;
  void OnFrame() override;

  TR_REFLECT(MenuBlock, TR_FIELDS(move, rt));

 private:
  void TakeRect();
};
