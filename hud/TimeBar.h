#pragma once
// A thin bar of the time left in the level, from Master.endTimer (1 at the start, 0 when the
// level is complete). A boss level shows the boss bar instead, so this one stays away there for
// the whole level; it also goes while the game is over. Display only.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"
#include "platform/World.h"

class TimeBar : public tr::Behaviour {
 public:
  tr::Ref<tr::SceneObject> bar;  // scene: the frame, with the fill inside it
  tr::Ref<tr::UiImage> fill;     // scene: drawn filled, its fill amount the time left
  bool bossLevel = false;        // set at start-up from Master.boss

  void OnStart() override;
  // Late, after the master's frame step has counted the timer down.
  void OnLateFrame() override;

  TR_REFLECT(TimeBar, TR_FIELDS(bar, fill, bossLevel));
};
