#pragma once
// A two-finger pinch enlarges or shrinks a canvas: each frame with exactly two touches, the
// canvas's scale factor falls by (previous distance - current distance) x zoomSpeed, in screen
// pixels, and stays from 0.1 to 10. A desktop's Ctrl + mouse wheel does the same, one notch
// standing for kWheelNotchPixels of finger spread.
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"

class CanvasZoom : public tr::Behaviour {
 public:
  static constexpr float kMinScale = 0.1f;
  static constexpr float kMaxScale = 10.0f;  // a page still there to zoom back from
  static constexpr float kWheelNotchPixels = 0.2f;

  tr::Ref<tr::Canvas> canvas;  // scene
  float zoomSpeed = 0.5f;

  void OnFrame() override;

  TR_REFLECT(CanvasZoom, TR_FIELDS(canvas, (zoomSpeed, zoomSpeed, 0, 100)));

 private:
  void Change(float distanceGrowth);
};
