#pragma once
// What to do, shown from the scene's start until the "GO!" burst goes (one second into play): a
// panel with a line of text and a finger that keeps making the game's gesture (a tap, a swipe, a
// press), so a player knows before the first touch. It sits in its minigame's object tree, so it
// shows only with that minigame.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"
#include "platform/World.h"

class MinigameMaster;

class MinigameHint : public tr::Behaviour {
 public:
  tr::Ref<MinigameMaster> minigameMaster;  // scene
  tr::Ref<tr::SceneObject> panel;          // scene: what is shown
  tr::Ref<tr::UiRect> finger;              // scene: moved along the gesture
  tr::Vec2 gesture{};                      // scene: the finger's stroke in canvas units
  float gestureTime = 0.6f;                // scene: seconds per stroke, a pause between strokes
  bool hop = false;                        // scene: the finger rests at each end in turn instead
  float shownAfterGo = 1;                  // scene: seconds of play it stays up

  void OnStart() override;
  void OnFrame() override;

  TR_REFLECT(MinigameHint, TR_FIELDS(minigameMaster, panel, finger, gesture, gestureTime, hop, shownAfterGo));

 private:
  tr::Vec2 fingerRest{};
  float clock = 0;   // seconds since the start, for the finger's stroke
  float played = 0;  // seconds since "GO!"
};
