/*
 * Measures the CPU time the window build spends per frame, by running the same executable again as
 * a child on a virtual display. ReportWindowCpu starts that child with an environment variable
 * set; main tests IsWindowChild before anything else and hands over to RunWindowChild. The child
 * prints one line per measurement (scene, anew flag, milliseconds, frames presented), which the
 * parent reads through a pipe, so the printf and sscanf formats must change together.
 */
#include "bench/WindowBench.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "app/BusyRun.h"
#include "platform/draw/Image.h"
#ifdef TR_HAVE_SDL
#include "app/WindowFrame.h"
#include "platform/sdl/SdlBackend.h"
#endif

namespace bench {

namespace {
constexpr const char* kChildFlag = "TR_BENCH_WINDOW_CHILD";
constexpr int kFrames = 240;
constexpr int kFps = 60;
constexpr double kBudgetMs = 1000.0 / kFps;

#ifdef TR_HAVE_SDL
// CPU milliseconds per frame (every thread of the process) of kFrames window frames, each one pumped,
// stepped, shown as the game shows it (WindowFrame) and paced.
// `anew` renders and presents every frame, a pixel changed each time, as a window that never rests would.
double CpuPerFrame(tr::sdl::SdlBackend& b, tr::World& w, const std::function<void()>& step, bool anew, int& presented) {
  app::WindowFrame window;
  tr::draw::Image frame;
  presented = 0;
  b.RestartClock();
  // std::clock counts processor time, not wall time, so time slept while pacing to 60 frames a
  // second adds nothing.
  const std::clock_t c0 = std::clock();
  for (int i = 0; i < kFrames; ++i) {
    (void)b.Pump(w);
    step();
    if (anew) {
      w.Render(frame);
      // Flipping the lowest red bit on odd frames only makes neighbouring renders of a still
      // picture differ.
      if (!frame.Empty()) frame.px[0].r ^= static_cast<std::uint8_t>(i & 1);
      presented += b.Present(frame) ? 1 : 0;
    } else {
      presented += window.Show(b, w, false) ? 1 : 0;
    }
    (void)b.EndFrame(kFps);
  }
  return 1000.0 * static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC / kFrames;
}
#endif
}  // namespace

bool IsWindowChild() { return std::getenv(kChildFlag) != nullptr; }

int RunWindowChild() {
#ifdef TR_HAVE_SDL
  tr::sdl::SdlBackend b;
  tr::sdl::WindowOptions o;
  o.audio = false;
  std::string error;
  if (!b.Open(o, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const std::string dir = (std::filesystem::temp_directory_path() / ("tr-winbench-" + std::to_string(::getpid()))).string();
  // Each mode starts from a newly built world, so the second measurement does not carry on from
  // where the first one ended.
  for (bool anew : {false, true}) {
    tr::World w;
    app::Prepare(w, dir);
    w.LoadScene("Scene_title");
    int presented = 0;
    const double ms = CpuPerFrame(
        b, w, [&] { w.Frame(kFrameNs); }, anew, presented);
    std::printf("title %d %.3f %d\n", anew ? 1 : 0, ms, presented);
  }
  for (bool anew : {false, true}) {
    BusyRun busy(dir);
    int presented = 0;
    const double ms = CpuPerFrame(
        b, busy.world, [&] { busy.Step(); }, anew, presented);
    std::printf("busy %d %.3f %d\n", anew ? 1 : 0, ms, presented);
  }
  std::filesystem::remove_all(dir);
  return 0;
#else
  std::fprintf(stderr, "built without the window backend\n");
  return 1;
#endif
}

void ReportWindowCpu() {
  std::printf("\nWindow build, CPU per frame at %d frames a second (a frame's budget is %.1f ms of one core):\n", kFps,
              kBudgetMs);
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
    std::printf("  not measured: xvfb-run is not installed (tools/install-deps.sh installs it)\n");
    return;
  }
  // The link names the running binary itself, whatever path or folder it was started from.
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  // The display number falls between 100 and 899: process 12345 gives 100 + 345 = 445. After 120
  // seconds timeout ends the run with a non-zero status, which pclose reports below.
  const std::string cmd = std::string(kChildFlag) + "=1 SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -n " +
                          std::to_string(100 + ::getpid() % 800) + " -s '-screen 0 1280x720x24' " + exe + " 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return;
  // Indexed by scene (0 title, 1 busy), then by the anew flag; a zero left in place means no
  // result came.
  double ms[2][2] = {};
  int shown[2][2] = {};
  std::array<char, 256> line{};
  while (std::fgets(line.data(), line.size(), p)) {
    char what[16] = {};
    int anew = 0, presented = 0;
    double v = 0;
    // Lines that don't yield all four fields are skipped, and anew is range-checked because it
    // becomes an array index.
    if (std::sscanf(line.data(), "%15s %d %lf %d", what, &anew, &v, &presented) != 4 || anew < 0 || anew > 1) continue;
    const int k = std::string(what) == "busy" ? 1 : 0;
    ms[k][anew] = v;
    shown[k][anew] = presented;
  }
  if (::pclose(p) != 0 || ms[0][0] <= 0) {
    std::printf("  not measured: the window did not open on the virtual display\n");
    return;
  }
  const char* names[2] = {"title (still)", "busy run"};
  // The percentage is the share of a 16.7 ms frame, so 2 ms prints as 12%. The ratio divides the
  // normal cost by the cost of showing every frame anew: 2 ms against 8 ms gives 0.25x.
  for (int k = 0; k < 2; ++k)
    std::printf("  %-14s %6.3f ms (%4.1f%% of a core, %3d of %d frames shown)   every frame shown anew %6.3f ms   ratio %.2fx\n",
                names[k], ms[k][0], 100 * ms[k][0] / kBudgetMs, shown[k][0], kFrames, ms[k][1],
                ms[k][1] > 0 ? ms[k][0] / ms[k][1] : 0.0);
}

}  // namespace bench
