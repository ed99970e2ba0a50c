#pragma once
// Stands in for a minigame that is not built yet: its object shows the minigame's title picture
// (the object's own sprite renderer), which bobs while the frame's timer runs. There is nothing
// to play and no score; like every minigame it never ends the minigame itself, so the frame's
// count-in, timer, praise and onward transition run as they will with the real game.
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/World.h"

class MinigameMaster;

class MinigamePlaceholder : public tr::Behaviour {
 public:
  tr::Ref<MinigameMaster> minigameMaster;  // scene: the minigame frame

  // Start-up: the picture's rest height.
  void OnStart() override;
  // The bob while playing; the picture sits still during the count-in and after the end.
  void OnFrame() override;

  TR_REFLECT(MinigamePlaceholder, TR_FIELDS(minigameMaster, restY, playFrames));

 private:
  float restY = 0;
  int playFrames = 0;  // frames played so far, for the bob's phase
};
