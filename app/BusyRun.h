#pragma once
// The benchmarks' busy run: a run scene at stage 25 in the gold state with its sparkles, items,
// obstacles and pop-ups alive, kept that way for as long as it is stepped.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/App.h"
#include "game/Master.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "run/Player.h"

namespace bench {

inline constexpr std::int64_t kFrameNs = 16666667;
inline constexpr int kBusyStage = 25;
inline constexpr int kWarmFrames = 900;

struct BusyRun {
  tr::World world;
  explicit BusyRun(const std::string& dataDir = "") {
    app::Prepare(world, dataDir);
    tr::Random::Seed(7);
    world.LoadScene("Scene_title");
    Master::instance->run.stage = kBusyStage;
    Master::instance->options.optionsSounds = 0;
    world.LoadScene("Scene_run");
    for (int i = 0; i < kWarmFrames; ++i) Step();
  }
  void Keep() {
    // Stay golden and alive for as long as the benchmark runs; the level never ends.
    Master& m = *Master::instance;
    m.run.endTimer = 0.9f;
    m.run.hp = 6;
    if (auto* p = dynamic_cast<Player*>(m.currentPlayer.get())) {
      if (!p->invincibility) p->SwitchAnimGold(true);
      p->invincibility = true;
      p->inviFrames = 600;
    }
  }
  void Step() {
    Keep();
    world.Frame(kFrameNs);
  }
  [[nodiscard]] std::size_t Objects() const { return world.Objects().size(); }
};

}  // namespace bench
