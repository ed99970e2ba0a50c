/*
 * Show counts draws in a row that presented nothing new, and one successful present resets the
 * count to full-rate drawing.
 */
#include "app/WindowFrame.h"

#ifdef TR_HAVE_SDL
namespace app {

bool WindowFrame::Show(tr::sdl::SdlBackend& backend, const tr::World& world, bool force) {
  // Skipped frames count too; otherwise a still screen would never reach its next multiple of 4.
  ++turn_;
  if (still_ >= kStillAfter && !force && !backend.HadEvents() && turn_ % kStillEvery != 0) return false;
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  world.Render(frame_);
  const auto t1 = Clock::now();
  const bool shown = backend.Present(frame_);
  renderMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
  presentMs += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
  ++rendered;
  presented += shown ? 1 : 0;
  still_ = shown ? 0 : still_ + 1;
  return shown;
}

}  // namespace app
#endif
