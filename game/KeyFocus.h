#pragma once
// Keys and a gamepad on a set of on-screen buttons: a focus frame sits over one of them, the arrows
// move it to the nearest usable button in that direction on the screen (nothing there: it stays),
// and OK clicks the button under it. So a key always acts on the button that looks chosen.
//
// The buttons are `buttons` (those of them active, interactable and with a click), or what a
// subclass offers.
// With showAtOnce the frame shows whenever there is a button, on the first of them, as the default
// that Enter takes; otherwise it shows once a key has moved it. Any pointer press hides it. The
// scene binds keys to the zero-sized buttons "ButtonFocusUp", "ButtonFocusDown",
// "ButtonFocusLeft", "ButtonFocusRight" and "ButtonFocusOk" under this object, which call the
// operations below; they are never candidates themselves.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Types.h"
#include "platform/Ui.h"

class KeyFocus : public tr::Behaviour {
 public:
  tr::Ref<tr::SceneObject> marker;             // scene: the focus frame, laid over the focused button
  std::vector<tr::Ref<tr::UiButton>> buttons;  // scene: the candidates, first is the default
  bool showAtOnce = false;                     // scene
  int focus = 0;                               // index of the focused button among Buttons()

  void OnEnable() override;
  // The frame goes with its holder (it may sit on a button that stays).
  void OnDisable() override;
  void OnFrame() override;
  void FocusUp() { Move({0, 1}); }
  void FocusDown() { Move({0, -1}); }
  void FocusLeft() { Move({-1, 0}); }
  void FocusRight() { Move({1, 0}); }
  // Walks the list order, wrapping (for a gamepad's shoulder buttons and scripts).
  void FocusNext() { Step(1); }
  void FocusPrev() { Step(-1); }
  void FocusOk();

  // The buttons a key can reach now, the default first.
  [[nodiscard]] virtual std::vector<tr::UiButton*> Buttons() const;
  [[nodiscard]] tr::UiButton* Focused() const;
  [[nodiscard]] bool MarkerShown() const { return shown_; }

  // The index of the nearest button from `from` in direction `dir` (a unit axis), or `from` when
  // none lies that way: a button lies that way when its centre is beyond `from`'s edge on that
  // side. Sideways distance counts double, so a move keeps to its row or column where it can.
  [[nodiscard]] static int Nearest(const std::vector<tr::UiButton*>& among, int from, tr::Vec2 dir);

  TR_REFLECT(KeyFocus, TR_FIELDS(marker, showAtOnce, (focus, focus, 0, 63), (markerShown, shown_)),
             TR_OPS(FocusUp, FocusDown, FocusLeft, FocusRight, FocusNext, FocusPrev, FocusOk));

 protected:
  // What the candidates belong to now (a menu page, say): when it changes, the focus starts again
  // on the default. None by default.
  [[nodiscard]] virtual tr::SceneObject* Scope() const { return nullptr; }
  // Keeps the focus on the same button while the list changes around it, and lays the frame.
  void Place();

 private:
  void Move(tr::Vec2 dir);
  void Step(int by);
  bool shown_ = false;
  bool moved_ = false;  // the player chose; until then the default holds
  tr::Ref<tr::UiButton> focused_;
  tr::Ref<tr::SceneObject> scope_;
};
