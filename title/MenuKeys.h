#pragma once
// Keys and a gamepad on the title's menus (KeyFocus over the page shown): the buttons of the page,
// its way back "ButtonMenu0" last, so a new page starts on a button of its own. While a dialog of
// `dialogs` is up, its buttons alone take the keys. The frame shows once a key has moved it.
#include <vector>

#include "game/KeyFocus.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"
#include "title/Title.h"

class MenuKeys : public KeyFocus {
 public:
  tr::Ref<Title> title;                           // scene
  std::vector<tr::Ref<tr::SceneObject>> dialogs;  // scene: overlays that take the keys while up

  [[nodiscard]] std::vector<tr::UiButton*> Buttons() const override;

  TR_REFLECT(MenuKeys, TR_FIELDS(title, marker, (focus, focus, 0, 63), (markerShown, MarkerShown())),
             TR_OPS(FocusUp, FocusDown, FocusLeft, FocusRight, FocusNext, FocusPrev, FocusOk));

 protected:
  [[nodiscard]] tr::SceneObject* Scope() const override;
};
