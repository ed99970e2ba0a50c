#pragma once
// The game master: the one persistent object that owns the game in progress and runs its flow
// (levels, game over, the continue, the boss's end). What it holds is split by concern, each in a
// header of its own so that a rule includes only what it reads: the run's state (`RunState`), the
// options (`Options`), the title's state (`TitleState`) and the music and sound (`GameSound`), each
// reached through its `Live()`. The master itself keeps the links to the current scene and the
// score pop-up's template. The simulator still sees every field as `Master.<field>`.
#include <string>
#include <vector>

#include "game/GameSound.h"
#include "game/HeroView.h"
#include "game/HudView.h"
#include "game/Options.h"
#include "game/RunState.h"
#include "game/TitleState.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "platform/World.h"

class Master : public tr::Behaviour {
 public:
  static tr::Ref<Master> instance;
  RunState run;
  Options options;
  TitleState title;
  GameSound sound{options};

  // The current scene's links, found on each scene load; `scene` values are set by the scene builder only.
  std::vector<tr::SpriteRef> possibleDecorSprites;  // scene
  tr::Ref<HudView> stats;
  tr::Ref<tr::Canvas> mainCanvas;
  tr::Ref<HeroView> currentPlayer;
  tr::TemplateRef scorePrefab;                     // scene
  tr::Color scoreColorDefault{1, 0.85f, 0.2f, 1};  // scene
  tr::Color scoreColorHurt{1, 0.25f, 0.25f, 1};    // scene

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
  void ToneDownMusic(bool down);
  void StopBossMusic() { sound.StopBossMusic(); }
  tr::Sequence Shake();
  tr::Sequence Tone(bool to);

  TR_REFLECT(Master,
             TR_FIELDS((IN_DEV_MODE, title.IN_DEV_MODE), (stage, run.stage), (score, run.score), (hp, run.hp), (items, run.items),
                       (distance, run.distance), (beamCooldown, run.beamCooldown), (enemiesDefeated, run.enemiesDefeated),
                       (bestCombo, run.bestCombo), (bossHp, run.bossHp), (move, run.move), (gameOver, run.gameOver),
                       (respawnAdWatched, run.respawnAdWatched), (hpWasInLevel, run.hpWasInLevel),
                       (inviWasInLevel, run.inviWasInLevel), (beamUnlocked, run.beamUnlocked),
                       (transitionInProgress, run.transitionInProgress), (bonus, run.bonus), (boss, run.boss),
                       (loadingScreenDone, title.loadingScreenDone), (oldVersion, title.oldVersion),
                       (streetSpeed, run.streetSpeed), (targetSpeed, run.targetSpeed), (endTimer, run.endTimer),
                       (previousDecoration, run.previousDecoration, -1, 63), possibleDecorSprites, (shake, run.shake), stats,
                       mainCanvas, currentPlayer, (asoMusic, sound.asoMusic), (aso, sound.aso), (asoStomp, sound.asoStomp),
                       (musicMain, sound.musicMain), (musicBoss, sound.musicBoss), scorePrefab, scoreColorDefault, scoreColorHurt,
                       (prefsPreviousScore, options.prefsPreviousScore), (optionsSounds, options.optionsSounds, 0, 1),
                       (optionsMusic, options.optionsMusic, 0, 1), (secretWinner, title.secretWinner),
                       (secretKey, title.secretKey), (allMinigames, run.allMinigames, 0, kMinigameCount - 1),
                       (optionsSoundVolume, options.optionsSoundVolume, 0, Options::kVolumeSteps),
                       (optionsMusicVolume, options.optionsMusicVolume, 0, Options::kVolumeSteps),
                       (optionsFewerFlashes, options.optionsFewerFlashes, 0, 1),
                       (optionsLeftHanded, options.optionsLeftHanded, 0, 1),
                       (optionsButtonSize, options.optionsButtonSize, 0, Options::kButtonSizes - 1),
                       (optionsAssist, options.optionsAssist, 0, Options::kAssistLevels - 1)),
             TR_OPS(StopBossMusic, LevelCompleted, GameOver, Respawn, AdSkipped, Restart, BossOver, AddHp, LoseHp, ResetVars,
                    LoadPrefs, FillMinigameList));

 private:
  int sceneToken_ = 0;
};
