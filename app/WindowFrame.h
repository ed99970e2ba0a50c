#pragma once
// Drawing a window frame, or not: a screen that has shown nothing new for a while is still, and is
// drawn only every few frames or at once on any event, so waiting on the title costs a fraction of
// drawing every frame. The game steps every frame either way.
#ifdef TR_HAVE_SDL
#include <chrono>

#include "platform/World.h"
#include "platform/draw/Image.h"
#include "platform/sdl/SdlBackend.h"

namespace app {

class WindowFrame {
 public:
  static constexpr int kStillAfter = 30;  // frames drawn in a row showing nothing new
  static constexpr int kStillEvery = 4;   // a still screen is drawn every this many frames

  // Renders `world` and shows it, unless the screen is still and neither `force`, an event of the last
  // pump, nor the still screen's turn asks for it. Returns whether the window was presented.
  bool Show(tr::sdl::SdlBackend& backend, const tr::World& world, bool force);
  // Wall time spent, for the frame profile.
  double renderMs = 0, presentMs = 0;
  int rendered = 0, presented = 0;

 private:
  tr::draw::Image frame_;
  int still_ = 0;
  int turn_ = 0;
};

}  // namespace app
#endif
