// A game's recording, as the proof of a score carries it: the size of a 30-minute game, gzipped
// with zlib as the native client sends it (target: far below 256 KB).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "session/Session.h"

namespace {

// Frame times as a window at 60 Hz measures them (a little late now and then), rounded as the game
// sees them; a jump or a tap every 0.15 to 0.7 s, at a screen pixel.
std::string ThirtyMinuteGame() {
  tr::World world;  // for the events' focus lookups only
  app::GameRecording rec;
  app::FrameTimeRounder round;
  std::uint64_t x = 12345;
  auto next = [&x](std::uint64_t n) {
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    return (x >> 33) % n;
  };
  rec.Begin(round.Next(16'666'667));
  rec.Header(424242, std::nullopt, app::CarriedState(world), false);
  std::uint64_t nextEvent = 10;
  std::vector<std::pair<std::uint64_t, tr::InputEvent>> ups;
  for (std::uint64_t f = 2; f <= 30 * 60 * 60; ++f) {
    const std::int64_t late =
        next(100) < 3 ? static_cast<std::int64_t>(next(4'000'000)) : static_cast<std::int64_t>(next(120'000));
    if (f == nextEvent) {
      nextEvent += 8 + next(33);
      tr::InputEvent e;
      if (next(2) == 0) {
        e = tr::KeyEvent("space", true);
        ups.emplace_back(f + 2 + next(18), tr::KeyEvent("space", false));
      } else {
        const tr::Vec2 p{static_cast<float>(next(1280)), static_cast<float>(next(720))};
        e = tr::TouchEvent(0, tr::TouchPhase::Began, p);
        ups.emplace_back(f + 2 + next(8), tr::TouchEvent(0, tr::TouchPhase::Ended, p));
      }
      rec.Line(*app::EventLine(world, e, f));
    }
    for (auto it = ups.begin(); it != ups.end();)
      if (it->first == f) {
        rec.Line(*app::EventLine(world, it->second, f));
        it = ups.erase(it);
      } else {
        ++it;
      }
    rec.FrameTime(round.Next(16'666'667 + late));
  }
  return rec.Finish();
}

void BM_ThirtyMinuteRecordingGzipped(benchmark::State& st) {
  std::string text;
  std::vector<Bytef> out;
  uLongf size = 0;
  for (auto _ : st) {
    text = ThirtyMinuteGame();
    out.resize(compressBound(text.size()));
    size = out.size();
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size(), Z_DEFAULT_COMPRESSION);
  }
  st.counters["raw_KB"] = static_cast<double>(text.size()) / 1024;
  st.counters["gzip_KB"] = static_cast<double>(size) / 1024;
  st.counters["budget_KB"] = 256;
}

}  // namespace

BENCHMARK(BM_ThirtyMinuteRecordingGzipped)->Unit(benchmark::kMillisecond)->Iterations(1);
