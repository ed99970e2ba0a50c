// Recordings: the size of a 30-minute game, gzipped with zlib as the native client sends it with
// its score (target: far below 256 KB); and the peak memory of `tamurun sim` replaying a recording
// of a million frames (about 35 MB of text, checked whole before its first frame), beside that of a run of one frame: a replay is
// read as a stream, so the two should be close.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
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

// The peak resident memory of `tamurun sim ARGS`, in KiB.
long SimPeakKb(const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 1);
    ::dup2(devnull, 2);
    std::vector<char*> argv{const_cast<char*>(TR_TAMURUN_EXE), const_cast<char*>("sim")};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(TR_TAMURUN_EXE, argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage ru{};
  ::wait4(pid, &status, 0, &ru);
  return ru.ru_maxrss;
}

void BM_ReplayPeakMemory(benchmark::State& st) {
  const std::string dir = (std::filesystem::temp_directory_path() / ("tr-bench-rec-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/million.rec";
  {
    // A window session's recording, a line per frame's time and a jump every 37 frames.
    std::string body = "{\"recording\":1}\n{\"seed\":5}\n";
    constexpr int kFrames = 1'000'000;
    std::ofstream out(path, std::ios::binary);
    app::RecordingHash hash;
    auto put = [&](const std::string& line) {
      hash.Add(line);
      out << line;
    };
    put(body);
    for (int f = 1; f <= kFrames; ++f) {
      put("{\"dt_ns\":16666667,\"frame\":" + std::to_string(f) + "}\n");
      if (f % 37 == 0) put("{\"down\":true,\"frame\":" + std::to_string(f) + ",\"key\":\"space\"}\n");
      if (f % 37 == 9) put("{\"down\":false,\"frame\":" + std::to_string(f) + ",\"key\":\"space\"}\n");
    }
    out << "{\"end\":{\"checksum\":\"" << hash.Hex() << "\",\"frames\":" << kFrames << "}}\n";
  }
  long replayKb = 0, oneFrameKb = 0;
  for (auto _ : st) {
    // The whole file is read and checked before the run, so a short run of it shows the memory.
    replayKb = SimPeakKb({"--data-dir", dir + "/data", "--script", path, "--frames", "20000"});
    oneFrameKb = SimPeakKb({"--data-dir", dir + "/data", "--frames", "1"});
  }
  st.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
  st.counters["replay_peak_MiB"] = static_cast<double>(replayKb) / 1024;
  st.counters["one_frame_peak_MiB"] = static_cast<double>(oneFrameKb) / 1024;
  st.counters["ratio"] = oneFrameKb > 0 ? static_cast<double>(replayKb) / static_cast<double>(oneFrameKb) : 0;
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_ReplayPeakMemory)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ThirtyMinuteRecordingGzipped)->Unit(benchmark::kMillisecond)->Iterations(1);
