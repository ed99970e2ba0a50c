#pragma once
// The minigame frame, on the object named "MinigameMaster" in "Scene_minigame": picks one of the
// five minigames from the master's rotation (unless the scene fixes `whichGame`), shows its title,
// counts the player in with "READY?" and "GO!", runs the shared timer, and when the time is up
// praises the player and moves on to the next run level or cutscene.
//
// The minigames only read `over` (true: no play accepted) and score through the master; none of
// them ends the minigame, only the timer here does.
#include <string>
#include <vector>

#include "game/SceneNames.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"
#include "platform/World.h"

class MinigameMaster : public tr::Behaviour {
 public:
  float time = 1;          // remaining time, 1 (full) down to 0 (up)
  float timeLoss = 0.01f;  // scene: fraction lost per sixtieth of a second
  bool over = true;        // no play accepted: before "GO!" and from the end on
  int whichGame = -1;      // scene: -1 draws one from the rotation
  // One per minigame number: its inactive object tree and the title the ribbon shows for it
  // (empty: the scene's title stays).
  struct Game {
    tr::Ref<tr::SceneObject> root;
    std::string title;
  };
  std::vector<Game> games;         // scene
  tr::Ref<tr::UiImage> timerBack;  // scene: the timer's plate, resting at scale 4
  tr::Ref<tr::UiImage> timerTick;  // scene: the bar, filled by `time`
  tr::Ref<tr::UiText> title;       // scene
  tr::Ref<tr::UiText> prompt;      // scene: "READY?" and "GO!"
  tr::SoundClip sndStart;          // scene: played at "GO!"
  tr::SoundClip sndSuccess;        // scene: played when the minigame is left

  static constexpr const char* kObjectName = names::kMinigameMaster;

  // The praise texts, one drawn for each finished minigame.
  [[nodiscard]] static const std::vector<std::string>& PraiseTexts();
  // Where a finished minigame leads at that stage: the comic before levels 3, 6 and 10, else a run.
  [[nodiscard]] static const char* NextSceneFor(int stage);

  // Each enabling counts the player in.
  void OnEnable() override;
  // First activation: chooses the minigame, activates it and shows its title.
  void OnStart() override;
  // The timer, the bar and the plate's settling.
  void OnFrame() override;

  tr::Sequence ReadyGo();
  tr::Sequence End();

  TR_REFLECT(MinigameMaster, TR_FIELDS((time, time, 0, tr::kMaxSeconds), (timeLoss, timeLoss, 0, tr::kMaxSeconds), over,
                                       (whichGame, whichGame, -1, 63), (allMinigames, GameRoots()), timerBack, timerTick, title,
                                       prompt, sndStart, sndSuccess));

 private:
  void PopTimer();
  [[nodiscard]] std::vector<tr::Ref<tr::SceneObject>> GameRoots() const;
};
