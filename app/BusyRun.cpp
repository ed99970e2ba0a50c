#include "app/BusyRun.h"

#include "app/App.h"
#include "game/Master.h"
#include "platform/Random.h"
#include "run/Player.h"

namespace app {

namespace {
constexpr int kWarmFrames = 900;
}

BusyRun::BusyRun() {
  Prepare(world, "");
  tr::Random::Seed(7);
  world.LoadScene("Scene_title");
  Master::instance->stage = kStage;
  Master::instance->optionsSounds = 0;
  world.LoadScene("Scene_run");
  for (int i = 0; i < kWarmFrames; ++i) Step();
}

void BusyRun::Keep() {
  // Stay golden and alive for as long as the benchmark runs; the level never ends.
  Master& m = *Master::instance;
  m.endTimer = 0.9f;
  m.hp = 6;
  if (auto* p = dynamic_cast<Player*>(m.currentPlayer.get())) {
    if (!p->invincibility) p->SwitchAnimGold(true);
    p->invincibility = true;
    p->inviFrames = 600;
  }
}

void BusyRun::Step() {
  Keep();
  world.Frame(kFrameNs);
}

}  // namespace app
