#pragma once
// Lays out the leaderboard rows made under its object, one below the other, and scrolls them:
// rank 1 sits at the top of the list at scroll 0, and scrolling moves later ranks up to its place.
// A finger or the mouse dragging inside the list, the mouse wheel (without Ctrl, which zooms) and
// two held buttons (bound to the up and down keys) scroll it; a drag let go while moving flings
// on, slowing down. It never scrolls past the first or the last row.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"

class ScoreList : public tr::Behaviour {
 public:
  float rowPitch = 40;                         // canvas units from one row to the next
  float scroll = 0;                            // canvas units the rows are moved up
  float holdSpeed = 360;                       // canvas units per second while a scroll button is held
  float wheelRows = 3;                         // rows per wheel notch
  float top = 0;                               // canvas units from the list's top to rank 1's row
  float rowsX = 0;                             // the rows' middle, from the list's middle
  float fling = 0;                             // canvas units per second the rows still move up
  float flingDecay = 1.5f;                     // per second: the fling's speed falls as e^(-decay t)
  tr::Ref<tr::UiButton> buttonUp, buttonDown;  // scene

  void OnFrame() override;

  TR_REFLECT(ScoreList,
             TR_FIELDS((rowPitch, rowPitch, 0, 1e4), scroll, (holdSpeed, holdSpeed, 0, 1e6), (wheelRows, wheelRows, 0, 100), top,
                       rowsX, fling, (flingDecay, flingDecay, 0, 1e3), buttonUp, buttonDown));

 private:
  int dragId_ = -1;
  float dragSpeed_ = 0;  // the drag's recent speed, smoothed
};
