#pragma once
// The words that give a level its start and its end: "LEVEL N" for a moment as the level starts,
// and "CLEAR!" once its timer has run out and the hero runs off, up until the scene changes.
// On a boss level "LEVEL N" waits for the boss warning to go. Nothing shows while the game is over. Display only: it reads
// Master's stage, timer and flags and writes the text on its own object.
#include <string>

#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Types.h"
#include "platform/World.h"

class LevelBanner : public tr::Behaviour {
 public:
  float fadeIn = 0.15f;  // scene: seconds
  float hold = 1.6f;     // scene: seconds "LEVEL N" stays at full strength
  float fadeOut = 0.4f;  // scene: seconds
  tr::Color levelColor{1, 1, 1, 1};
  tr::Color clearColor{1, 1, 1, 1};
  std::string shown;  // what the banner says now, "" while it is away
  float age = 0;      // seconds since it came up

  void OnStart() override;
  // Late, after the master's frame step has run the timer out or ended the game.
  void OnLateFrame() override;

  TR_REFLECT(LevelBanner,
             TR_FIELDS((fadeIn, fadeIn, 0, tr::kMaxSeconds), (hold, hold, 0, tr::kMaxSeconds),
                       (fadeOut, fadeOut, 0, tr::kMaxSeconds), levelColor, clearColor, shown, (age, age, 0, tr::kMaxSeconds)));
};
