#pragma once
// The player's options and personal best as loaded from the stored settings, with their keys.
// One copy lives in the master.
struct Options {
  int prefsPreviousScore = 0;
  int optionsSounds = 0;
  int optionsMusic = 0;

  static constexpr const char* kPrefBest = "TamuPersonalBest";
  static constexpr const char* kPrefSounds = "TamuOptionsSounds";
  static constexpr const char* kPrefMusic = "TamuOptionsMusic";

  // The live master's copy, or null while no master is live.
  [[nodiscard]] static Options* Live();
};
