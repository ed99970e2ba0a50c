#pragma once
// A two-finger pinch enlarges or shrinks a canvas spread over a page's panel: the scale follows
// the ratio of the fingers' distances and the canvas moves with their midpoint, so what is under
// the fingers stays under them. A desktop's Ctrl + mouse wheel zooms about the panel's middle,
// kWheelStep a notch. Either way the scale stays within kMinZoom..kMaxZoom of the scale the canvas
// had when the page first opened (its normal size), and every opening of the page starts there
// again. The drawing clips a nested canvas to its parent's rectangle, so zoomed content stays
// on its panel.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Types.h"
#include "platform/Ui.h"

class CanvasZoom : public tr::Behaviour {
 public:
  static constexpr float kMinZoom = 0.5f;
  static constexpr float kMaxZoom = 3.0f;
  static constexpr float kWheelStep = 1.1f;

  tr::Ref<tr::Canvas> canvas;  // scene: on this object, under a page's panel

  void OnEnable() override;
  void OnFrame() override;

  [[nodiscard]] float Zoom() const { return canvas && normal_ > 0 ? canvas->scaleFactor / normal_ : 1; }

  TR_REFLECT(CanvasZoom, TR_FIELDS(canvas, (zoom, std::to_string(Zoom()))));

 private:
  // Scales by `ratio` about the screen point `from`, which then moves to `to`.
  void Change(float ratio, tr::Vec2 from, tr::Vec2 to);
  [[nodiscard]] tr::UiRect::Box Panel() const;
  float normal_ = 0;  // the canvas's scale at the first opening
};
