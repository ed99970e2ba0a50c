// Run-scene costs, side by side with baselines, printed as ratios:
//   a busy run frame simulated   vs  a flat loop doing the same position updates on plain structs
//   that frame drawn at 1280x720 vs  a bare clear-and-present of the same target
//   `tamurun sim --frames 1` (the start to the title's first frame) vs `tamurun --help` (the
//   executable's own start), and `tamurun sim --scene Scene_run --frames 1`: wall time, peak memory
//   the window build's CPU time per frame on the title and in that busy run (WindowBench.cpp)
// Budgets on this class of machine: simulation under 50 us and 40x the flat loop, drawing under
// 2 ms, the start at most 4x the executable's own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/BusyRun.h"
#include "bench/WindowBench.h"
#include "platform/Random.h"
#include "platform/draw/Image.h"
#include "platform/draw/Raster.h"
#include "session/Fields.h"

namespace {

using bench::BusyRun;
using bench::kBusyStage;

// Built on the first call, warm-up frames included, and then shared. The benchmarks call it ahead
// of their timed loops, so that cost stays out of the figures.
BusyRun& Busy() {
  static BusyRun busy;
  return busy;
}

void BM_RunFrameSimulated(benchmark::State& st) {
  BusyRun& b = Busy();
  // This moves the shared world on, so a drawing benchmark that runs later sees the scene as these
  // steps left it.
  for (auto _ : st) b.Step();
  st.counters["objects"] = static_cast<double>(b.Objects());
}

struct Plain {
  float x, y, vx, vy;
};

void BM_FlatLoopSameUpdates(benchmark::State& st) {
  // One item per live object keeps the two loops comparable in size.
  std::vector<Plain> items(Busy().Objects());
  for (size_t i = 0; i < items.size(); ++i) items[i] = {static_cast<float>(i) * 0.01f, 0, 0.001f, 0.002f};
  const float dt = 1.0f / 60;
  const float street = 0.0365f;
  for (auto _ : st) {
    for (Plain& p : items) {
      // 60 * dt is 1, so item 0 moves left by 0.0375 a pass. It falls below -5 on pass 134, at
      // about -5.025, and wraps to 4.975, which keeps the values bounded however long the loop
      // runs.
      p.x -= (street + p.vx) * 60 * dt;
      p.y += p.vy * 60 * dt;
      if (p.x < -5) p.x += 10;
    }
    // These two make the compiler treat the array as read and changed outside the loop, so it
    // cannot drop the updates as unused work.
    benchmark::DoNotOptimize(items.data());
    benchmark::ClobberMemory();
  }
  st.counters["objects"] = static_cast<double>(items.size());
}

void BM_RunFrameDrawn(benchmark::State& st) {
  // The world is not stepped here, so every pass draws the same moment.
  BusyRun& b = Busy();
  tr::draw::Image img(1280, 720);
  for (auto _ : st) {
    b.world.Render(img);
    benchmark::DoNotOptimize(img.px.data());
  }
}

void BM_BareClearAndPresent(benchmark::State& st) {
  tr::draw::Image img(1280, 720), shown(1280, 720);
  for (auto _ : st) {
    img.Clear({90, 140, 220, 255});
    // The copy plays the part of the present. Both images have the same size, so the source's byte
    // count fits the target.
    std::memcpy(shown.px.data(), img.px.data(), img.px.size() * sizeof(tr::Rgba));
    benchmark::DoNotOptimize(shown.px.data());
  }
}

// Runs `tamurun ARGS` per iteration (`DIR` in ARGS: a data folder of its own, kept across the
// iterations as a player's is); peak memory as a counter.
void RunTamurun(benchmark::State& st, std::vector<std::string> args) {
  const std::string dir = (std::filesystem::temp_directory_path() / ("tr-bench-" + std::to_string(::getpid()))).string();
  for (std::string& a : args)
    if (a == "DIR") a = dir;
  std::vector<char*> argv{const_cast<char*>(TR_TAMURUN_EXE)};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  long peakKb = 0;
  for (auto _ : st) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int devnull = ::open("/dev/null", O_WRONLY);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      ::execv(TR_TAMURUN_EXE, argv.data());
      ::_exit(127);
    }
    int status = 0;
    rusage ru{};
    ::wait4(pid, &status, 0, &ru);
    peakKb = std::max(peakKb, ru.ru_maxrss);
  }
  st.counters["peak_MiB"] = static_cast<double>(peakKb) / 1024.0;
  std::filesystem::remove_all(dir);
}

void BM_SimProcessOneFrame(benchmark::State& st) {
  RunTamurun(st, {"sim", "--data-dir", "DIR", "--scene", "Scene_run", "--frames", "1"});
}
void BM_SimStartTitle(benchmark::State& st) { RunTamurun(st, {"sim", "--data-dir", "DIR", "--frames", "1"}); }
void BM_ExecutableStart(benchmark::State& st) { RunTamurun(st, {"--help"}); }

BENCHMARK(BM_RunFrameSimulated)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatLoopSameUpdates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunFrameDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareClearAndPresent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimProcessOneFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SimStartTitle)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ExecutableStart)->Unit(benchmark::kMillisecond)->Iterations(20);

// Collects each benchmark's time per iteration for the ratio summary.
class Collector : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> us;
  std::map<std::string, double> peak;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const std::string name = r.benchmark_name();
      // The adjusted time is in the benchmark's own unit. Milliseconds are scaled, so 5 ms is
      // stored as 5000, and other units are taken as microseconds; a benchmark registered in
      // another unit needs a case here.
      us[name] = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMillisecond ? 1000.0 : 1.0);
      if (auto it = r.counters.find("peak_MiB"); it != r.counters.end()) peak[name] = it->second;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (bench::IsWindowChild()) return bench::RunWindowChild();
  benchmark::Initialize(&argc, argv);
  Collector rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  auto get = [&](const char* n) { return rep.us.count(n) ? rep.us[n] : 0.0; };
  const double sim = get("BM_RunFrameSimulated"), flat = get("BM_FlatLoopSameUpdates");
  const double draw = get("BM_RunFrameDrawn"), bare = get("BM_BareClearAndPresent");
  const double proc = get("BM_SimProcessOneFrame/iterations:5");
  std::printf("\nBusy run frame (stage %d, gold, %zu objects):\n", kBusyStage, Busy().Objects());
  const double simRatio = flat > 0 ? sim / flat : 0;
  std::printf("  simulated  %8.2f us   flat loop %8.3f us   ratio %6.0fx   budget 50 us and 40x: %s\n", sim, flat, simRatio,
              sim < 50 && simRatio <= 40 ? "met" : "MISSED");
  std::printf("  drawn      %8.2f us   bare      %8.2f us   ratio %6.1fx   budget 2000 us: %s\n", draw, bare,
              bare > 0 ? draw / bare : 0, draw < 2000 ? "met" : "MISSED");
  std::printf("tamurun sim --scene Scene_run --frames 1: %.1f ms wall, %.1f MiB peak\n", proc / 1000.0,
              rep.peak.count("BM_SimProcessOneFrame/iterations:5") ? rep.peak["BM_SimProcessOneFrame/iterations:5"] : 0.0);
  const double start = get("BM_SimStartTitle/iterations:20"), exe = get("BM_ExecutableStart/iterations:20");
  const double startRatio = exe > 0 ? start / exe : 0;
  std::printf("Start: sim --frames 1 %.1f ms (%.1f MiB)   tamurun --help %.1f ms   ratio %.1fx   budget 4x: %s\n", start / 1000.0,
              rep.peak["BM_SimStartTitle/iterations:20"], exe / 1000.0, startRatio, startRatio <= 4 ? "met" : "MISSED");
  bench::ReportWindowCpu();
  benchmark::Shutdown();
  return 0;
}
