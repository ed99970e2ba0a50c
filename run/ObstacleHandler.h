#pragma once
// The run scene's spawner: at random pauses puts obstacles on the street (now and then a pair),
// and on a steady beat an item into the air. Spawns nothing on a boss level.
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/World.h"

class ObstacleHandler : public tr::Behaviour {
 public:
  // One row per obstacle the spawner draws: its template, the height it stands at, whether it
  // sits out a game over, and the gap to its twin when it comes in a pair (0: never paired).
  struct SpawnRow {
    tr::TemplateRef obstacle;
    float y = 0;
    bool skippedInGameOver = false;
    float pairGap = 0;
  };
  std::vector<SpawnRow> rows;  // scene: in the order the stages bring them in
  tr::TemplateRef itemScore;   // scene
  int maxSpawnIndex = 0;
  int previousObstacle = -1;
  float minInterval = 90;    // sixtieths of a second
  float maxInterval = 150;   // excluded
  float enemyInterval = 60;  // countdown; -1 marks spawning as off
  float itemInterval = 120;  // countdown; -1 marks spawning as off

  void OnStart() override;
  void OnFrame() override;

  // Creates `pref` at the spawner's position moved by (x, y).
  void Spawn(const tr::TemplateRef& pref, float x, float y);
  // Where obstacles stand, relative to the spawner: on the street, or on its furniture.
  static constexpr float kStreetY = -0.45f;
  static constexpr float kFurnitureY = -0.045f;
  static constexpr float kPairGap = 1.0f;

  // Creates the obstacle of spawn row `i`, unless that row sits out the game over.
  void SpawnSwitch(int i, float xoffset);

  // Rows are indexes into `rows` (checked where used); intervals are sixtieths of a second.
  TR_REFLECT(ObstacleHandler, TR_FIELDS((obstacles, Templates()), itemScore, (maxSpawnIndex, maxSpawnIndex, 0, 63),
                                        (previousObstacle, previousObstacle, -1, 63), (minInterval, minInterval, 0, 1e6),
                                        (maxInterval, maxInterval, 0, 1e6), (enemyInterval, enemyInterval, -1, 1e6),
                                        (itemInterval, itemInterval, -1, 1e6), spawningOff_));

 private:
  void StepObstacles();
  void StepItems();
  [[nodiscard]] std::vector<tr::TemplateRef> Templates() const;
  // Set at first activation on a boss level. Kept apart from the -1 marks so that a countdown
  // that happens to fall onto exactly -1 is not mistaken for "off".
  bool spawningOff_ = false;
};
