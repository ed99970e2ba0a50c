#pragma once
// The game master: the one persistent object holding the game in progress (stage, score, health,
// street speed, level timer, options, the three sound sources, the minigame rotation).
// Every other behaviour reaches it through Master::instance.
#include <string>
#include <vector>

#include "game/HeroView.h"
#include "game/HudView.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "platform/World.h"

class Master : public tr::Behaviour {
 public:
  // Fields in declaration order; `scene` values are set by the scene builder only.
  bool IN_DEV_MODE = false;  // scene
  static tr::Ref<Master> instance;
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
  bool loadingScreenDone = false;
  bool oldVersion = false;
  float streetSpeed = 0;
  float targetSpeed = 0.025f;
  float endTimer = 1;
  int previousDecoration = -1;
  std::vector<tr::SpriteRef> possibleDecorSprites;  // scene
  float shake = 0;
  tr::Ref<HudView> stats;
  tr::Ref<tr::Canvas> mainCanvas;
  tr::Ref<HeroView> currentPlayer;
  tr::Ref<tr::AudioSource> asoMusic;               // scene
  tr::Ref<tr::AudioSource> aso;                    // scene
  tr::Ref<tr::AudioSource> asoStomp;               // scene
  tr::SoundClip musicMain;                         // scene
  tr::SoundClip musicBoss;                         // scene
  tr::TemplateRef scorePrefab;                     // scene
  tr::Color scoreColorDefault{1, 0.85f, 0.2f, 1};  // scene
  tr::Color scoreColorHurt{1, 0.25f, 0.25f, 1};    // scene
  int prefsPreviousScore = 0;
  int optionsSounds = 0;
  int optionsMusic = 0;
  bool secretWinner = false;
  std::string secretKey;
  std::vector<int> allMinigames;

  // Stored settings keys.
  static constexpr const char* kPrefBest = "TamuPersonalBest";
  static constexpr const char* kPrefSounds = "TamuOptionsSounds";
  static constexpr const char* kPrefMusic = "TamuOptionsMusic";

  // ---- life cycle ----
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnLateFrame() override;
  // Scene-loaded notification: finds the scene's HUD, canvas and hero and sets the level up.
  void OnLevelFinishedLoading(const std::string& scene);

  void ResetVars();
  void LoadPrefs();
  void FillMinigameList();

  // ---- level flow ----
  void LevelCompleted();
  void GameOver();
  void Respawn();
  void AdSkipped();
  void Restart();
  void BossOver();
  tr::Sequence GoToNextLevel();

  // ---- score, health and feedback ----
  void AddScore(int howmuch, float xx, float yy, tr::Color c);
  void AddHp();
  void LoseHp();
  void IncreaseBounceTimes(int howMuch);
  void ShakeCam(float howmuch);
  void PlaySound(const tr::SoundClip& a);
  void PlaySoundStomp(int p);
  void ToneDownMusic(bool down);
  void StopBossMusic();
  tr::Sequence Shake();
  tr::Sequence Tone(bool to);

  TR_REFLECT(Master,
             TR_FIELDS(IN_DEV_MODE, stage, score, hp, items, distance, beamCooldown, enemiesDefeated, bestCombo, bossHp, move,
                       gameOver, respawnAdWatched, hpWasInLevel, inviWasInLevel, beamUnlocked, transitionInProgress, bonus, boss,
                       loadingScreenDone, oldVersion, streetSpeed, targetSpeed, endTimer, previousDecoration,
                       possibleDecorSprites, shake, stats, mainCanvas, currentPlayer, asoMusic, aso, asoStomp, musicMain,
                       musicBoss, scorePrefab, scoreColorDefault, scoreColorHurt, prefsPreviousScore, optionsSounds, optionsMusic,
                       secretWinner, secretKey, allMinigames),
             TR_OPS(StopBossMusic, LevelCompleted, GameOver, Respawn, AdSkipped, Restart, BossOver, AddHp, LoseHp, ResetVars,
                    LoadPrefs, FillMinigameList));

 private:
  int sceneToken_ = 0;
};
