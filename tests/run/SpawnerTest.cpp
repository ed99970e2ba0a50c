// The spawner: pauses, rows by stage, pairs, game over, level end and boss levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "run/ObstacleHandler.h"
#include "support/TestWorld.h"

namespace {

constexpr float kSpawnX = 4.0f;
constexpr float kSpawnY = 0.5f;

// A copy of what the tests need, because the object itself is destroyed before they look.
struct Spawned {
  std::string name;
  tr::Vec3 pos;
};

// A spawner at (4, 0.5) whose templates log what they build.
struct SpawnerRig {
  trtest::TestWorld tw;
  ObstacleHandler* sp = nullptr;
  std::vector<tr::SceneObject*> built;

  explicit SpawnerRig(int stage, bool boss = false) {
    // The seed depends only on the stage, so a failing case gives the same draws when run again:
    // stage 1 seeds 7920.
    tr::Random::Seed(static_cast<std::uint64_t>(stage) * 7919u + 1);
    // Stage, boss flag and end timer must be set before the spawner's first frame, which takes its
    // intervals and row limit from them.
    tw.master->run.stage = stage;
    tw.master->run.boss = boss;
    // Well above 0.075 and 0.05, where obstacles and items stop, so both are on unless a test
    // lowers it.
    tw.master->run.endTimer = 1;
    tr::SceneObject& o = tw.world.CreateObject("ObstacleHandler");
    o.localPosition = {kSpawnX, kSpawnY, 0};
    sp = &o.AddComponent<ObstacleHandler>();
    // As the run scene has them.
    sp->rows = {{Logged("granny"), ObstacleHandler::kStreetY, false, ObstacleHandler::kPairGap},
                {Logged("car"), ObstacleHandler::kStreetY, true, 1.5f},
                {Logged("tomatoNinja"), ObstacleHandler::kFurnitureY, true, 0},
                {Logged("ninja"), ObstacleHandler::kStreetY, false, ObstacleHandler::kPairGap}};
    sp->itemScore = Logged("item");
    // This counts as frame 1. Tests that number their frames therefore start at 2.
    tw.Step();  // first activation
  }
  tr::TemplateRef Logged(const std::string& name) {
    // The build function keeps a pointer to this rig and adds to its list, so a rig must stay
    // where it was made and not be copied or moved.
    return std::make_shared<const tr::Template>(tr::Template{name, [this](tr::SceneObject& root) { built.push_back(&root); }});
  }
  // Steps one frame and returns what was created in it (then clears it away).
  std::vector<Spawned> Frame(std::int64_t ns = trtest::kFrame60) {
    // The pointers left from the previous frame belong to destroyed objects, so they are dropped
    // before new ones are logged.
    built.clear();
    tw.world.Frame(ns);
    std::vector<Spawned> out;
    // Positions are read after the whole frame, once the spawner has finished placing. Clearing
    // away keeps long loops from filling the world.
    for (tr::SceneObject* o : built) {
      out.push_back({o->name, o->Position()});
      tw.world.Destroy(o);
    }
    return out;
  }
  // One obstacle draw right now, with items held back.
  std::vector<Spawned> Draw() {
    // A countdown at 0 fires in the next frame, while a million sixtieths of a second keep items
    // out for the whole test.
    sp->enemyInterval = 0;
    sp->itemInterval = 1e6f;
    return Frame();
  }
};

TEST(SpawnerTest, ValuesByStageAtFirstActivation) {
  struct Case {
    int stage, maxSpawnIndex;
    float minInterval, maxInterval;
  };
  // The row limit is the stage up to 3. The pauses fit 100 - stage, not below 12, and 160 - stage,
  // not below 60: stage 88 gives 12 and 72, stage 100 gives 12 and 60.
  for (const Case& c : {Case{1, 1, 99, 159}, Case{2, 2, 98, 158}, Case{3, 3, 97, 157}, Case{11, 3, 89, 149}, Case{25, 3, 75, 135},
                        Case{50, 3, 50, 110}, Case{88, 3, 12, 72}, Case{100, 3, 12, 60}, Case{150, 3, 12, 60}}) {
    SCOPED_TRACE(c.stage);
    SpawnerRig rig(c.stage);
    EXPECT_EQ(rig.sp->maxSpawnIndex, c.maxSpawnIndex);
    EXPECT_FLOAT_EQ(rig.sp->minInterval, c.minInterval);
    EXPECT_FLOAT_EQ(rig.sp->maxInterval, c.maxInterval);
    // Set to 60 and 120 at activation; the first frame step has already taken one sixtieth.
    EXPECT_NEAR(rig.sp->enemyInterval, 59, 1e-3);
    EXPECT_NEAR(rig.sp->itemInterval, 119, 1e-3);
  }
}

TEST(SpawnerTest, FirstObstacleAfterOneSecondFirstItemAfterTwoThenEveryThree) {
  SpawnerRig rig(1);
  std::vector<int> obstacleFrames, itemFrames;
  for (int f = 2; f <= 700; ++f)
    for (const Spawned& s : rig.Frame()) (s.name == "item" ? itemFrames : obstacleFrames).push_back(f);
  ASSERT_FALSE(obstacleFrames.empty());
  EXPECT_EQ(obstacleFrames.front(), 61);
  ASSERT_EQ(itemFrames.size(), 4u);
  // A countdown of 120 is used up on frame 120 and fires on the next. The restart at 180 works the
  // same way, hence 181 frames between items: 121, 302, 483, 664.
  EXPECT_EQ(itemFrames[0], 121);
  for (size_t i = 1; i < itemFrames.size(); ++i) EXPECT_EQ(itemFrames[i] - itemFrames[i - 1], 181);
}

TEST(SpawnerTest, RowsByStageNeverRepeatExceptTheGrannyAndPausesAreWholeNumbersInRange) {
  // Rows open up one per stage until 3. Stage 40 shows that nothing is added later.
  const std::map<int, std::set<std::string>> allowed = {
      {1, {"granny", "car"}},
      {2, {"granny", "car", "tomatoNinja"}},
      {3, {"granny", "car", "tomatoNinja", "ninja"}},
      {40, {"granny", "car", "tomatoNinja", "ninja"}},
  };
  for (const auto& [stage, rows] : allowed) {
    SCOPED_TRACE(stage);
    SpawnerRig rig(stage);
    std::set<std::string> seen;
    std::string previous;
    bool grannyTwice = false;
    for (int i = 0; i < 400; ++i) {
      const auto got = rig.Draw();
      ASSERT_FALSE(got.empty());
      // Both obstacles of a pair come from the same row, so the first one names the draw.
      const std::string& row = got.front().name;
      EXPECT_TRUE(rows.count(row)) << row;
      if (row == previous) {
        EXPECT_EQ(row, "granny");
        grannyTwice = true;
      }
      previous = row;
      seen.insert(row);
      const float pause = rig.sp->enemyInterval;
      EXPECT_EQ(pause, std::floor(pause));
      // The upper end is left out. At stage 3 the pauses run from 97 to 156.
      EXPECT_GE(pause, std::trunc(rig.sp->minInterval));
      EXPECT_LT(pause, std::trunc(rig.sp->maxInterval));
    }
    // Equality, not just membership: over 400 draws each allowed row must also have turned up.
    EXPECT_EQ(seen, rows);
    EXPECT_TRUE(grannyTwice);
  }
}

TEST(SpawnerTest, PlacementAndPairsBehindTheFirst) {
  SpawnerRig rig(30);  // pairs one in six
  const std::map<std::string, std::pair<float, float>> expect = {
      // y offset, gap of the second one of a pair (0: never paired)
      {"granny", {-0.45f, 1.0f}},
      {"car", {-0.45f, 1.5f}},
      {"tomatoNinja", {-0.045f, 0.0f}},
      {"ninja", {-0.45f, 1.0f}},
  };
  std::map<std::string, int> pairs;
  for (int i = 0; i < 600; ++i) {
    const auto got = rig.Draw();
    ASSERT_FALSE(got.empty());
    // An unknown name makes at() throw and fails the test. Granny, for example, stands at y 0.5 -
    // 0.45 = 0.05, and the second of a pair at x 4 + 1 = 5.
    const auto& [dy, gap] = expect.at(got.front().name);
    ASSERT_LE(got.size(), 2u);
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].name, got.front().name);
      EXPECT_NEAR(got[k].pos.x, kSpawnX + (k ? gap : 0), 1e-5);
      EXPECT_NEAR(got[k].pos.y, kSpawnY + dy, 1e-5);
      EXPECT_FLOAT_EQ(got[k].pos.z, 0);
    }
    if (got.size() == 2) ++pairs[got.front().name];
  }
  // count() does not add the key, so a row without pairs really is absent from the map.
  EXPECT_EQ(pairs.count("tomatoNinja"), 0u);
  EXPECT_GT(pairs["granny"], 0);
  EXPECT_GT(pairs["car"], 0);
  EXPECT_GT(pairs["ninja"], 0);
}

TEST(SpawnerTest, PairChanceGrowsWithTheStage) {
  struct Case {
    int stage;
    double chance;
  };
  // The chances fit 1 / (31 - stage), with the divisor not falling below 6: 30 at stage 1, 20 at
  // stage 11, 6 from stage 25 on.
  for (const Case& c : {Case{1, 1.0 / 30}, Case{11, 1.0 / 20}, Case{25, 1.0 / 6}, Case{60, 1.0 / 6}}) {
    SCOPED_TRACE(c.stage);
    SpawnerRig rig(c.stage);
    int pairable = 0, pairs = 0;
    for (int i = 0; i < 3000; ++i) {
      const auto got = rig.Draw();
      // This row is never paired, so counting it would pull the measured share below the chance.
      if (got.front().name == "tomatoNinja") continue;
      ++pairable;
      pairs += got.size() == 2;
    }
    // The margin is relative, 30 percent of the chance: stage 1 accepts about 0.023 to 0.043.
    EXPECT_NEAR(static_cast<double>(pairs) / pairable, c.chance, c.chance * 0.3);
  }
}

TEST(SpawnerTest, GameOverLeavesOutCarsAndTomatoNinjasButKeepsDrawing) {
  // Stage 2 has exactly the rows 0 to 2, granny, car and tomatoNinja, so both rows left out after
  // game over can be drawn.
  SpawnerRig rig(2);
  rig.tw.master->run.gameOver = true;
  std::set<int> rowsDrawn;
  int made = 0;
  for (int i = 0; i < 200; ++i) {
    const auto got = rig.Draw();
    // The row index is recorded even when nothing is created, which is how a skipped draw is told
    // from no draw at all.
    rowsDrawn.insert(rig.sp->previousObstacle);
    for (const Spawned& s : got) EXPECT_EQ(s.name, "granny");
    made += static_cast<int>(got.size());
    EXPECT_GT(rig.sp->enemyInterval, 0);  // the pause restarts even for a skipped row
  }
  EXPECT_EQ(rowsDrawn, (std::set<int>{0, 1, 2}));
  EXPECT_GT(made, 0);
}

TEST(SpawnerTest, LevelEndStopsObstaclesThenItems) {
  SpawnerRig rig(5);
  // Exactly on the limit: obstacles must already be off at 0.075, not only below it. The same
  // holds for items at 0.05 further down.
  rig.tw.master->run.endTimer = 0.075f;
  int obstacles = 0, items = 0;
  for (int f = 0; f < 600; ++f)
    for (const Spawned& s : rig.Frame()) ++(s.name == "item" ? items : obstacles);
  EXPECT_EQ(obstacles, 0);
  // The countdown has run out but is not restarted, since no draw took place.
  EXPECT_LE(rig.sp->enemyInterval, 0);
  EXPECT_GT(items, 0);  // above 0.05 items still come

  rig.tw.master->run.endTimer = 0.05f;
  // Only the items are counted afresh. The obstacle count runs on and must still be 0 at the end.
  items = 0;
  for (int f = 0; f < 600; ++f)
    for (const Spawned& s : rig.Frame()) ++(s.name == "item" ? items : obstacles);
  EXPECT_EQ(items, 0);
  EXPECT_EQ(obstacles, 0);
}

TEST(SpawnerTest, ItemsAppearAtARandomHeightInRange) {
  SpawnerRig rig(1);
  for (int i = 0; i < 200; ++i) {
    rig.sp->enemyInterval = 1e6f;
    rig.sp->itemInterval = 0;
    const auto got = rig.Frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].name, "item");
    EXPECT_NEAR(got[0].pos.x, kSpawnX, 1e-6);
    // Heights from 0.476 to 1.1, with a little slack for float rounding at both ends.
    EXPECT_GE(got[0].pos.y, kSpawnY - 0.024f - 1e-6f);
    EXPECT_LE(got[0].pos.y, kSpawnY + 0.6f + 1e-6f);
    EXPECT_FLOAT_EQ(rig.sp->itemInterval, 180);
  }
}

TEST(SpawnerTest, BossLevelSpawnsNothing) {
  SpawnerRig rig(10, true);
  // In a boss level -1 means off: both countdowns hold it from activation and must not count down
  // from there.
  EXPECT_FLOAT_EQ(rig.sp->enemyInterval, -1);
  EXPECT_FLOAT_EQ(rig.sp->itemInterval, -1);
  size_t made = 0;
  for (int f = 0; f < 900; ++f) made += rig.Frame().size();
  EXPECT_EQ(made, 0u);
  EXPECT_FLOAT_EQ(rig.sp->enemyInterval, -1);
}

TEST(SpawnerTest, CountdownLandingOnMinusOneIsStillOn) {
  SpawnerRig rig(1);
  rig.sp->enemyInterval = 1;
  rig.sp->itemInterval = 1e6f;
  // Two sixtieths of a second in nanoseconds, so a single frame takes 2 off the countdown: 1 - 2 =
  // -1.
  constexpr std::int64_t kFrame30 = 33333333;
  EXPECT_TRUE(rig.Frame(kFrame30).empty());
  EXPECT_NEAR(rig.sp->enemyInterval, -1, 1e-5);
  // Being off cannot be judged by the value -1 alone, or an ordinary countdown that happens to
  // land there would stop the obstacles for good.
  EXPECT_FALSE(rig.Frame(kFrame30).empty());
}

}  // namespace
