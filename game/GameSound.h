#pragma once
// The game's music and sound: the three persistent sources, the two tunes, and the calls that play
// through them as the options allow. One lives in the master; the music's fades are the master's.
#include "game/Options.h"
#include "platform/Audio.h"
#include "platform/Ref.h"

class GameSound {
 public:
  explicit GameSound(const Options& options) : options_(&options) {}
  GameSound(const GameSound&) = delete;
  GameSound& operator=(const GameSound&) = delete;

  tr::Ref<tr::AudioSource> asoMusic;  // scene
  tr::Ref<tr::AudioSource> aso;       // scene
  tr::Ref<tr::AudioSource> asoStomp;  // scene
  tr::SoundClip musicMain;            // scene
  tr::SoundClip musicBoss;            // scene

  void PlaySound(const tr::SoundClip& a);
  // The stomp sound pitched up a step per combo count.
  void PlaySoundStomp(int p);
  void StopBossMusic();
  // The run's tune from its start, the boss's on a boss level, when the music is on.
  void StartLevelMusic(bool bossLevel);

  // Sets the three sources' levels from the volume options (every sound of the game plays
  // through them); called when the options are loaded or changed.
  void ApplyLevels();

  // The live master's, or null while no master is live.
  [[nodiscard]] static GameSound* Live();

 private:
  const Options* options_;
};
