#pragma once
// Draws a text in the palette colour nearest to the colour the rules give another text element,
// for an element the rules recolour off the palette (the new-best banner's cycle of pure hues):
// that element keeps its colours and draws no words of its own; this object, its child, draws
// them. Display only.
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Types.h"
#include "platform/Ui.h"
#include "platform/World.h"

class PaletteTint : public tr::Behaviour {
 public:
  tr::Ref<tr::UiText> source;      // scene: the element whose colour is followed
  std::vector<tr::Color> palette;  // scene: the colours the words may be drawn in

  // The palette colour nearest to `c` (by red, green and blue; alpha kept), or `c` with no palette.
  [[nodiscard]] static tr::Color Nearest(const std::vector<tr::Color>& palette, tr::Color c);

  void OnEnable() override { Follow(); }
  // Late, after the sequences have recoloured the source this frame.
  void OnLateFrame() override { Follow(); }

  TR_REFLECT(PaletteTint, TR_FIELDS(source));

 private:
  void Follow();
};
