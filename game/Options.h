#pragma once
// The player's options and personal best as loaded from the stored settings, with their keys.
// One copy lives in the master.
struct Options {
  int prefsPreviousScore = 0;
  int optionsSounds = 0;
  int optionsMusic = 0;
  // Volumes in tenths; the on/off switches above still silence a kind whatever its volume.
  int optionsSoundVolume = kVolumeSteps;
  int optionsMusicVolume = kVolumeSteps;
  // 1: nothing drawn flashes more than three times a second (the hero's protection a steady dim,
  // the gold state a steady glow, the new-best banner in one colour, one blast in three of the
  // boss's chain drawn). Only pictures change: the game plays the same.
  int optionsFewerFlashes = 0;
  int optionsLeftHanded = 0;  // 1: jump on the left, beam on the right
  int optionsButtonSize = 0;  // 0 normal, 1 large, 2 largest: the run's jump and beam buttons
  // The assist: 0 off, 1 or 2 the street at 85% or 70% of its speed; either also gives the
  // minigames half as much time again, a held finger repeating its tap in the tapping minigames,
  // and the level-8 bonus presses twice as far apart. A game
  // played so keeps a personal best of its own and is never sent to the top lists.
  int optionsAssist = 0;
  int prefsAssistedBest = 0;

  static constexpr int kVolumeSteps = 10;
  static constexpr int kButtonSizes = 3;
  static constexpr int kAssistLevels = 3;

  static constexpr const char* kPrefBest = "TamuPersonalBest";
  static constexpr const char* kPrefBestAssisted = "TamuPersonalBestAssisted";
  static constexpr const char* kPrefSounds = "TamuOptionsSounds";
  static constexpr const char* kPrefMusic = "TamuOptionsMusic";
  static constexpr const char* kPrefSoundVolume = "TamuOptionsSoundVolume";
  static constexpr const char* kPrefMusicVolume = "TamuOptionsMusicVolume";
  static constexpr const char* kPrefFewerFlashes = "TamuOptionsFewerFlashes";
  static constexpr const char* kPrefLeftHanded = "TamuOptionsLeftHanded";
  static constexpr const char* kPrefButtonSize = "TamuOptionsButtonSize";
  static constexpr const char* kPrefAssist = "TamuOptionsAssist";

  // The mix levels, 0..1, for what the volumes hold (a value out of range reads as the nearest end).
  [[nodiscard]] float SoundLevel() const { return Level(optionsSoundVolume); }
  [[nodiscard]] float MusicLevel() const { return Level(optionsMusicVolume); }
  [[nodiscard]] bool FewerFlashes() const { return optionsFewerFlashes == 1; }
  // Whether a game started now is an assisted one (the recording's `assisted` flag at GO).
  [[nodiscard]] bool AssistedGame() const { return optionsAssist > 0 && optionsAssist < kAssistLevels; }
  // The street's pace under the assist (1 without it).
  [[nodiscard]] float AssistPace() const {
    constexpr float kPaces[kAssistLevels] = {1.0f, 0.85f, 0.7f};
    return AssistedGame() ? kPaces[optionsAssist] : 1.0f;
  }
  // The run buttons' scale for `optionsButtonSize` (1 for a value out of range).
  [[nodiscard]] float ButtonScale() const {
    constexpr float kScales[kButtonSizes] = {1.0f, 1.25f, 1.5f};
    return optionsButtonSize >= 0 && optionsButtonSize < kButtonSizes ? kScales[optionsButtonSize] : 1.0f;
  }

  // The live master's copy, or null while no master is live.
  [[nodiscard]] static Options* Live();

 private:
  [[nodiscard]] static float Level(int tenths) {
    if (tenths <= 0) return 0;
    if (tenths >= kVolumeSteps) return 1;
    return static_cast<float>(tenths) / static_cast<float>(kVolumeSteps);
  }
};
