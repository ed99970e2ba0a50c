#pragma once
// The pause: one persistent instance, its overlay a canvas over the game (scenes build it with the
// title's persistent objects). The run and the minigame can be paused while they are being played:
// by the HUD's pause button, Esc or a gamepad's Back (key bindings press "ButtonPause"), and on its
// own when the window loses focus. While paused the world runs only this object's tree, so nothing
// of the game advances; the menu offers resume, the sound and music switches and giving up (which
// asks first, then ends the game as a game over does). Resuming first counts 3-2-1 over the still game, so nothing lands in the
// first instant.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"
#include "platform/World.h"

class PauseMenu : public tr::Behaviour {
 public:
  static tr::Ref<PauseMenu> instance;

  // ---- state ----
  bool paused = false;        // the overlay shows and the game stands still
  bool unfocused = false;     // the window or tab is in the background
  bool counting = false;      // the 3-2-1 before the game goes on
  float countdown = 0;        // seconds of it left
  bool givingUp = false;      // on the way to the run that ends, still paused under the transition
  bool endOnArrival = false;  // a minigame given up: the run scene shows the end of the game

  // ---- set in the scene ----
  tr::Ref<tr::SceneObject> screen;      // the overlay, active only while paused
  tr::Ref<tr::SceneObject> menu;        // "PAUSED" and the buttons, hidden during the count
  tr::Ref<tr::UiImage> dim;             // darkens the game beneath
  tr::Ref<tr::SceneObject> countPanel;  // the count's backing, shown only while counting
  tr::Ref<tr::UiText> textCountdown;    // the big 3, 2, 1 on it
  tr::Ref<tr::UiText> textSound;        // the switches' labels
  tr::Ref<tr::UiText> textMusic;
  tr::Ref<tr::SceneObject> confirm;  // the question before giving up, hidden until asked

  static constexpr const char* kButtonPause = "ButtonPause";  // on the run's and the minigame's HUD
  static constexpr float kCountStep = 0.6f;                   // seconds each number shows
  static constexpr int kCountFrom = 3;

  // The first copy becomes the instance, later ones remove themselves; the object persists.
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  // The count runs down (on the pause's own time) and ends the pause.
  void OnFrame() override;
  // Greys the HUD's pause button while there is nothing to pause.
  void OnLateFrame() override;

  // Whether the game on screen can be paused now: a run or a minigame in play, no transition, no
  // advertisement, no game over.
  [[nodiscard]] bool CanPause() const;
  // Pauses and shows the menu; nothing when paused already or when CanPause says no.
  void ButtonPause();
  // Starts the count; the game goes on when it ends.
  void ButtonResume();
  void ButtonSound();  // sound effects on or off, stored
  void ButtonMusic();  // music on or off, stored; the tune of the scene starts or stops
  // Asks whether to give up (the menu makes way for the question).
  void ButtonGiveUp();
  // The question's no: back to the menu.
  void ButtonCancel();
  // The question's yes: the game ends as a game over does, with the final statistics of the score
  // so far, the personal best kept and the score entry; no continue is offered. From a minigame the
  // run scene is loaded first (still under the pause) and the end shows there.
  void ButtonEndGame();
  // The window lost (false) or regained the player's attention: losing it pauses, or stops a count.
  void FocusChanged(bool focused);

  TR_REFLECT(PauseMenu,
             TR_FIELDS(paused, unfocused, counting, (countdown, countdown, 0, tr::kMaxSeconds), givingUp, endOnArrival, screen,
                       menu, dim, countPanel, textCountdown, textSound, textMusic, confirm),
             TR_OPS(ButtonPause, ButtonResume, ButtonSound, ButtonMusic, ButtonGiveUp, ButtonCancel, ButtonEndGame));

 private:
  void ShowMenu();
  void ShowSwitches();
  void EndPause();
  void SceneLoaded(const std::string& scene);
  void EndGame();
  int focusToken_ = 0;
  int sceneToken_ = 0;
  tr::Ref<tr::SceneObject> pauseButton_;  // this scene's HUD button, if it has one
};
