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
  std::vector<tr::TemplateRef> obstacles;  // scene: five slots, 0, 1, 3 and 4 used
  tr::TemplateRef itemScore;               // scene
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
  // Creates the obstacle of spawn row `i` (0..3), unless that row sits out the game over.
  void SpawnSwitch(int i, float xoffset);

  TR_REFLECT(ObstacleHandler,
             TR_FIELDS(obstacles, itemScore, (maxSpawnIndex, maxSpawnIndex, 0, 4), (previousObstacle, previousObstacle, -1, 4),
                       (minInterval, minInterval, 0, 1e6), (maxInterval, maxInterval, 0, 1e6),
                       (enemyInterval, enemyInterval, -1, 1e6), (itemInterval, itemInterval, -1, 1e6), spawningOff_));

 private:
  void StepObstacles();
  void StepItems();
  // Set at first activation on a boss level. Kept apart from the -1 marks so that a countdown
  // that happens to fall onto exactly -1 is not mistaken for "off".
  bool spawningOff_ = false;
};
