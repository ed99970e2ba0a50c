// tamurun play: the game in a window.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "app/App.h"
#include "app/Leaderboard.h"
#include "app/WindowFrame.h"
#include "platform/draw/Image.h"
#include "platform/draw/Png.h"
#include "session/Fields.h"
#include "session/Options.h"
#include "session/Recorder.h"
#include "session/Session.h"
#include "sound/Sounds.h"
#ifdef TR_HAVE_SDL
#include "platform/sdl/SdlBackend.h"
#endif

namespace app {

#ifdef TR_HAVE_SDL
namespace {
constexpr std::int64_t kFirstFrameNs = 16666667;
constexpr int kPausedFps = 20;
constexpr int kDefaultFps = 60;
// How long closing waits for another copy of the game to let go of the settings.
constexpr int kSaveWaitMs = 2000;

// Where a window frame's time goes (wall time per phase), printed at the end with TR_FRAME_PROFILE set.
struct FrameProfile {
  enum Phase { kPump, kFrame, kShow, kSleep, kPhases };
  std::array<double, kPhases> ms{};
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  void Lap(Phase p) {
    const auto now = std::chrono::steady_clock::now();
    ms[p] += std::chrono::duration<double, std::milli>(now - last).count();
    last = now;
  }
  void Print(int frames, const WindowFrame& w) const {
    if (frames <= 0) return;
    const char* names[kPhases] = {"pump", "frame", "show", "sleep"};
    std::cerr << "frame profile over " << frames << " frames (" << w.rendered << " rendered, " << w.presented
              << " presented), ms per frame:";
    for (int i = 0; i < kPhases; ++i) std::cerr << " " << names[i] << "=" << ms[i] / frames;
    std::cerr << " (render=" << w.renderMs / frames << " present=" << w.presentMs / frames << ")\n";
  }
};
}  // namespace
#endif

int RunPlay(const std::vector<std::string>& args) {
  Options o;
  if (std::string e = ParseOptions(args, false, o); !e.empty()) {
    std::cerr << "tamurun: " << e << "\n";
    return 2;
  }
#ifndef TR_HAVE_SDL
  (void)o;
  std::cerr << "tamurun: this build has no window backend; install libsdl2-dev and rebuild (make play does both).\n";
  return 1;
#else
  for (auto& [file, at] : o.screenshots)
    if (std::string e = CheckOutputFile(file); !e.empty()) {
      std::cerr << "tamurun: " << e << "\n";
      return 2;
    }
  tr::sdl::SdlBackend backend;
  tr::sdl::WindowOptions wo;
  wo.fullscreen = o.fullscreen;
  std::string error;
  if (!backend.Open(wo, error)) {
    std::cerr << "tamurun: " << error << "\n";
    return 1;
  }
  tr::World world;
  backend.Attach(world);
  // The window plays sound: its clips are made beside the start rather than before it.
  tr::sound::WarmUpInBackground();

  BootPlan plan;
  plan.dataDir = o.dataDir;
  plan.sets = o.sets;
  plan.scene = o.scene;
  plan.server = o.server;
  plan.connect = ConnectFromOptions;
  // Play picks a fresh seed; a recording keeps it so the replay is the same run.
  plan.seed = o.seed ? *o.seed : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Recorder rec;
  Session session(world);
  session.UseRecorder(&rec);
  bool recordFailed = false;
  plan.beforeTitle = [&]() -> std::string {
    if (o.record.empty()) return {};
    if (std::string refused = rec.Open(o.record, plan.seed, o.sets, o.scene); !refused.empty()) {
      recordFailed = true;
      return refused;
    }
    return {};
  };
  if (std::string e = session.Boot(plan); !e.empty()) {
    std::cerr << "tamurun: " << e << "\n";
    return recordFailed ? 1 : 2;
  }

  // A fixed frame time (--fps) makes a window run frame-for-frame the same as a sim run.
  const std::int64_t fixedNs = o.fpsGiven ? static_cast<std::int64_t>(1e9 / o.fps + 0.5) : 0;
  std::int64_t ns = fixedNs > 0 ? fixedNs : kFirstFrameNs;
  FrameTimeRounder rounder;
  int played = 0;
  bool frozen = false;
  WindowFrame window;
  FrameProfile profile;
  backend.RestartClock();  // booting the scenes took a while; that is no frame's time
  while (backend.Pump(world)) {
    profile.Lap(FrameProfile::kPump);
    if (o.framesGiven && played >= o.frames) break;
    if (!backend.Focused()) {
      if (frozen) {
        // In the background nothing moves; the last frame stays up, repainted only when the window asks.
        (void)backend.Present(tr::draw::Image{});
        rec.Flush();
        (void)backend.EndFrame(kPausedFps);
        profile.Lap(FrameProfile::kSleep);
        ns = kFirstFrameNs;
        continue;
      }
      frozen = true;  // one frame more, in which the game hears of it (a run in play shows its pause)
    } else {
      frozen = false;
    }
    if (std::string e = session.Step(fixedNs > 0 ? ns : rounder.Next(ns)); !e.empty()) {
      std::cerr << "tamurun: " << e << "\n";
      return 2;
    }
    if (!rec.Error().empty()) {
      std::cerr << "tamurun: " << rec.Error() << "\n";
      return 1;
    }
    profile.Lap(FrameProfile::kFrame);
    ++played;
    const bool shot = std::any_of(o.screenshots.begin(), o.screenshots.end(), [&](const auto& s) { return s.second == played; });
    (void)window.Show(backend, world, shot);
    profile.Lap(FrameProfile::kShow);
    for (auto& [file, at] : o.screenshots)
      if (at == played && !tr::draw::WritePng(file, backend.ReadWindow())) {
        std::cerr << "tamurun: cannot write " << file << "\n";
        return 1;
      }
    // Unpaced would spin a core: without a rate of the game's own, the screen's usual one.
    ns = backend.EndFrame(world.targetFrameRate > 0 ? world.targetFrameRate : kDefaultFps);
    profile.Lap(FrameProfile::kSleep);
    if (fixedNs > 0) ns = fixedNs;
  }
  if (std::getenv("TR_FRAME_PROFILE")) profile.Print(played, window);
  if (const std::string failed = rec.Close(); !failed.empty()) {
    std::cerr << "tamurun: " << failed << "\n";
    return 1;
  }
  if (!o.gameRecord.empty())
    if (std::string e = WriteGameRecording(session, o.gameRecord); !e.empty()) {
      std::cerr << "tamurun: " << e << "\n";
      return 1;
    }
  if (o.state) std::cout << StateJson(world, played).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  if (!world.settings.Flush(kSaveWaitMs)) {
    std::cerr << "tamurun: the personal best could not be saved (another process holds the settings); it is lost.\n";
    return 1;
  }
  return 0;
#endif
}

}  // namespace app
