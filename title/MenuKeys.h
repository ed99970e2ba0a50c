#pragma once
// Keys and a gamepad on the title's menus: the next and previous operations move a focus frame
// over the buttons of the page shown (in the order the page lists them, its way back "ButtonMenu0"
// last), the OK operation clicks
// the focused one; a new page starts on its first button. The frame shows once a key has moved it
// and hides when a finger or the mouse goes down. The scene binds keys to three buttons calling
// these operations.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"
#include "title/Title.h"

class MenuKeys : public tr::Behaviour {
 public:
  tr::Ref<Title> title;             // scene
  tr::Ref<tr::SceneObject> marker;  // scene: the focus frame, laid over the focused button
  int focus = 0;

  void OnFrame() override;
  void FocusNext();
  void FocusPrev();
  void FocusOk();

  // The buttons a key can reach on the page shown now.
  [[nodiscard]] std::vector<tr::UiButton*> Buttons() const;

  // A page has a few buttons; a focus past the page's last one goes back to the first.
  TR_REFLECT(MenuKeys, TR_FIELDS(title, marker, (focus, focus, 0, 63), (markerShown, shown_)),
             TR_OPS(FocusNext, FocusPrev, FocusOk));

 private:
  [[nodiscard]] tr::SceneObject* Page() const;
  void Move(int by);
  void Place();
  bool shown_ = false;
  tr::Ref<tr::SceneObject> page_;
};
