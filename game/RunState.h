#pragma once
// The game in progress: level, score, health, the street's speed and the level's clock, the flags
// the level flow and the end screens read, and the minigame rotation. One copy lives in the master;
// rules that only read or change the game's numbers include this header, not the master's.
#include <vector>

// The minigames between levels, numbered 0 up in the rotation; one row each in scenes/MinigameScene.cpp.
inline constexpr int kMinigameCount = 5;

struct RunState {
  int stage = 1;
  int score = 0;
  int hp = 5;
  int items = 0;
  float distance = 0;
  float beamCooldown = 0;
  int enemiesDefeated = 0;
  int bestCombo = 0;
  float bossHp = 0;
  bool move = false;
  bool gameOver = false;
  bool respawnAdWatched = false;
  bool hpWasInLevel = false;
  bool inviWasInLevel = false;
  bool beamUnlocked = false;
  bool transitionInProgress = false;
  bool bonus = false;
  bool boss = false;
  float streetSpeed = 0;
  float targetSpeed = 0.025f;
  float endTimer = 1;
  int previousDecoration = -1;
  float shake = 0;
  std::vector<int> allMinigames;  // the numbers still to play before the rotation refills

  // The live master's copy, or null while no master is live.
  [[nodiscard]] static RunState* Live();
};
