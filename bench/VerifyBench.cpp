// What a proof costs the server: a busy 10-minute game (36,000 frames of the busy run at stage 25,
// gold, full of obstacles, items and pop-ups) simulated as the verifier replays it, without
// drawing, on one core. Printed as the share of its playing time (budget: at most 1/100).
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/BusyRun.h"

namespace {

constexpr int kTenMinutes = 10 * 60 * 60;

void BM_BusyTenMinuteGameReplayed(benchmark::State& st) {
  double seconds = 0;
  for (auto _ : st) {
    bench::BusyRun busy;
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < kTenMinutes; ++f) busy.Step();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  st.counters["replay_s"] = seconds;
  st.counters["share_of_play"] = seconds / (kTenMinutes / 60.0);
  st.counters["budget_share"] = 0.01;
}

}  // namespace

BENCHMARK(BM_BusyTenMinuteGameReplayed)->Unit(benchmark::kMillisecond)->Iterations(1);
