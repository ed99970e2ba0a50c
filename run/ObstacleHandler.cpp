/*
 * Two independent countdowns, in sixtieths of a second, decide when an obstacle or an item
 * appears. Start-up derives the drawable rows and the pause limits from the stage, or turns both
 * countdowns off for a boss. An obstacle draw then goes through SpawnSwitch, which looks up the
 * row's template and height, to Spawn, which places it relative to this object.
 */
#include "run/ObstacleHandler.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "game/RunState.h"
#include "game/Ticks.h"
#include "platform/Random.h"
#include "platform/Saturating.h"

namespace {
constexpr int kAllRowsFromStage = 3;
constexpr int kMinIntervalBase = 100;
constexpr float kMinIntervalLow = 12;
constexpr float kMinIntervalHigh = 100;
constexpr int kMaxIntervalBase = 160;
constexpr float kMaxIntervalLow = 60;
constexpr float kMaxIntervalHigh = 160;
constexpr int kPairBase = 30;
constexpr int kPairLow = 5;
constexpr int kPairHigh = 30;
constexpr float kFirstEnemy = 60;
constexpr float kFirstItem = 120;
constexpr float kOff = -1;
constexpr float kEnemyCutoff = 0.075f;  // level timer: the last 2.5 s bring no more obstacles
constexpr float kItemCutoff = 0.05f;    // the last 1 2/3 s bring no more items
constexpr float kItemEvery = 180;
constexpr float kItemLow = -0.024f;
constexpr float kItemHigh = 0.6f;

int Stage() { return RunState::Live() ? RunState::Live()->stage : 1; }

}  // namespace

void ObstacleHandler::OnStart() {
  const int stage = Stage();
  maxSpawnIndex = stage <= 2 ? stage : kAllRowsFromStage;
  // Pauses shrink by one tick per stage down to a floor: stage 10 gives 90 to 150, stage 88
  // reaches the minimum of 12 and stage 100 the maximum of 60.
  minInterval = std::clamp(static_cast<float>(kMinIntervalBase) - static_cast<float>(stage), kMinIntervalLow, kMinIntervalHigh);
  maxInterval = std::clamp(static_cast<float>(kMaxIntervalBase) - static_cast<float>(stage), kMaxIntervalLow, kMaxIntervalHigh);
  if (RunState::Live() && RunState::Live()->boss) {
    spawningOff_ = true;
    enemyInterval = kOff;
    itemInterval = kOff;
  } else {
    enemyInterval = kFirstEnemy;
    itemInterval = kFirstItem;
  }
}

void ObstacleHandler::OnFrame() {
  if (spawningOff_ || !RunState::Live()) return;
  StepObstacles();
  StepItems();
}

void ObstacleHandler::StepObstacles() {
  const RunState& m = *RunState::Live();
  if (enemyInterval > 0) {
    enemyInterval -= TicksIn(GetWorld().DeltaTime());
    return;
  }
  if (m.endTimer <= kEnemyCutoff) return;

  const int drawn = tr::SaturatingAdd(maxSpawnIndex, 1);
  // The upper end is excluded, so stage 1 draws row 0 or 1. Row 0 may come twice running, the
  // others may not; exempting 0 also lets the loop end when it is the only choice.
  int r = tr::Random::Range(0, drawn);
  while (r != 0 && r == previousObstacle) r = tr::Random::Range(0, drawn);
  previousObstacle = r;
  SpawnSwitch(r, 0);

  if (r < static_cast<int>(rows.size()) && rows[static_cast<size_t>(r)].pairGap > 0) {
    // Stage 10 gives 20 + 1, a chance of 1 in 21; from stage 25 on it stays 1 in 6. The stage is
    // widened before it is negated, so the lowest int cannot overflow.
    const int odds = std::clamp(tr::SaturatingAdd(kPairBase, -static_cast<std::int64_t>(m.stage)), kPairLow, kPairHigh) + 1;
    if (tr::Random::Range(0, odds) == 0) SpawnSwitch(r, rows[static_cast<size_t>(r)].pairGap);
  }
  enemyInterval = static_cast<float>(tr::Random::Range(tr::SaturatingInt(minInterval), tr::SaturatingInt(maxInterval)));
}

void ObstacleHandler::StepItems() {
  if (itemInterval > 0) {
    itemInterval -= TicksIn(GetWorld().DeltaTime());
    return;
  }
  if (RunState::Live()->endTimer <= kItemCutoff) return;
  Spawn(itemScore, 0, tr::Random::Range(kItemLow, kItemHigh));
  itemInterval = kItemEvery;
}

void ObstacleHandler::Spawn(const tr::TemplateRef& pref, float x, float y) {
  if (!pref) return;
  const tr::Vec3 p = Obj().Position();
  GetWorld().Instantiate(pref, {p.x + x, p.y + y, p.z});
}

void ObstacleHandler::SpawnSwitch(int i, float xoffset) {
  // A draw beyond the last row creates nothing, though StepObstacles still starts a new pause.
  if (i < 0 || i >= static_cast<int>(rows.size())) return;
  const SpawnRow& row = rows[static_cast<size_t>(i)];
  if (row.skippedInGameOver && RunState::Live() && RunState::Live()->gameOver) return;
  Spawn(row.obstacle, xoffset, row.y);
}

std::vector<tr::TemplateRef> ObstacleHandler::Templates() const {
  std::vector<tr::TemplateRef> out;
  for (const SpawnRow& row : rows) out.push_back(row.obstacle);
  return out;
}
