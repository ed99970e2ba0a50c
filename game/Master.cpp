/*
 * Holds the state that outlives a scene (run, options, title, sound) and drives the run with it.
 * Each scene load finds the HUD, canvas and hero again and prepares the run or resets it; OnFrame
 * then counts the level down and OnLateFrame moves the street. A finished level goes through
 * LevelCompleted and GoToNextLevel to the minigame scene, a lost one through GameOver to Respawn
 * or Restart. Timed effects run as the named sequences "Shake" and "Tone", which a scene load may
 * stop.
 */
#include "game/Master.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/PopupView.h"
#include "game/SceneNames.h"
#include "game/Transition.h"
#include "platform/Reflect.h"
#include "platform/Saturating.h"
#include "platform/Singleton.h"

tr::Ref<Master> Master::instance;

namespace {
constexpr int kBeamStage = 3;             // the comic before this level gives the beam
// A beamCooldown of 1 runs out in about 2.4 seconds.
constexpr float kBeamRecharge = 0.42f;    // per second
constexpr float kLevelTimerRate = 0.03f;  // per second: 33 1/3 s a level
constexpr float kStreetAccel = 0.06f;     // per second
constexpr float kStreetCap = 0.1f;
constexpr float kGameOverCrawl = 0.02f;
constexpr float kBaseSpeed = 0.024f;
constexpr float kSpeedPerStage = 0.0005f;
constexpr float kShakeStep = 0.01f;
constexpr float kShakeHalfSwing = 0.05f;  // seconds
constexpr float kToneStep = 0.05f;
constexpr float kToneWait = 0.01f;  // seconds
constexpr int kMaxHpByItem = 4;     // AddHp works up to this, giving 5

template <class T>
tr::Ref<T> RefOrNone(T* c) {
  return c ? c->RefTo(c) : tr::Ref<T>();
}

void CameraHeight(float y, bool relative) {
  tr::Camera* cam = tr::World::Current().MainCamera();
  if (!cam) return;
  tr::Vec3 p = cam->Obj().Position();
  p.y = relative ? p.y + y : y;
  cam->Obj().SetPosition(p);
}
}  // namespace

// These four return pointers into the master's own members, so a caller must test for null and
// must not keep the pointer beyond the master's life.
RunState* RunState::Live() { return Master::instance ? &Master::instance->run : nullptr; }
Options* Options::Live() { return Master::instance ? &Master::instance->options : nullptr; }
TitleState* TitleState::Live() { return Master::instance ? &Master::instance->title : nullptr; }
GameSound* GameSound::Live() { return Master::instance ? &Master::instance->sound : nullptr; }

void Master::OnCreate() { tr::ClaimInstance(this, instance); }

void Master::OnEnable() {
  sceneToken_ = GetWorld().SubscribeSceneLoaded([this](const std::string& scene) { OnLevelFinishedLoading(scene); });
}

void Master::OnDisable() {
  // The subscribed callback captures this, so it must not outlast the enabled state.
  if (sceneToken_) GetWorld().UnsubscribeSceneLoaded(sceneToken_);
  sceneToken_ = 0;
}

void Master::OnStart() {
  GetWorld().vSyncCount = 0;
  GetWorld().targetFrameRate = 60;
}

void Master::OnLevelFinishedLoading(const std::string& scene) {
  if (!instance.Is(this)) return;  // a second copy takes no part in the game
  tr::World& w = GetWorld();
  // A found object without the component leaves the field absent, not pointing at the old scene.
  if (tr::SceneObject* o = w.Find(names::kStatdrawer)) stats = RefOrNone(o->GetComponent<HudView>());
  if (tr::SceneObject* o = w.Find(names::kCanvas)) mainCanvas = RefOrNone(o->GetComponent<tr::Canvas>());
  if (tr::SceneObject* o = w.Find(names::kPlayer)) currentPlayer = RefOrNone(o->GetComponent<HeroView>());

  // A shake moves the camera by relative steps; one carried over from the last scene would shift
  // the new camera away from height 0.
  StopSequence("Shake");
  CameraHeight(0, false);

  // Makes the continue available again for the next game; Respawn uses it up.
  if (scene == names::kSceneTitle) run.respawnAdWatched = false;
  if (scene == names::kSceneRun) {
    run.move = true;
    run.endTimer = 1;
    run.hpWasInLevel = false;
    run.inviWasInLevel = false;
    // Stage 10 gives 0.024 + 0.005 = 0.029 before the assist factor.
    run.targetSpeed = kBaseSpeed + kSpeedPerStage * static_cast<float>(run.stage);
    run.targetSpeed *= options.AssistPace();
    run.boss = run.stage % 10 == 0;
    // Every game passes the level 3 comic that hands over the beam; a run started further on
    // (from the command line) must not face a run.boss it cannot hurt.
    if (run.stage >= kBeamStage) run.beamUnlocked = true;
    // A fade still running would go on changing the volume that StartLevelMusic sets to 1.
    StopSequence("Tone");
    sound.StartLevelMusic(run.boss);
  } else {
    run.move = false;
  }
  if (scene == names::kSceneTitle) {
    // The counters are cleared on the title alone, so score, health and items carry over from
    // level to level.
    ResetVars();
    LoadPrefs();
  }
  FillMinigameList();
}

void Master::ResetVars() {
  run.distance = 0;
  run.enemiesDefeated = 0;
  run.bestCombo = 0;
  run.gameOver = false;
  run.hpWasInLevel = false;
  run.inviWasInLevel = false;
  run.beamUnlocked = false;
  run.stage = 1;
  run.score = 0;
  run.hp = 6;
  run.items = 0;
}

void Master::LoadPrefs() {
  const tr::Settings& s = GetWorld().settings;
  options.prefsPreviousScore = s.GetInt(Options::kPrefBest, 0);
  options.optionsSounds = s.GetInt(Options::kPrefSounds, 1);
  options.optionsMusic = s.GetInt(Options::kPrefMusic, 1);
  // A stored value out of its range (a hand-edited or damaged file) reads as the default.
  auto ranged = [&s](const char* key, int lo, int hi, int fallback) {
    const int v = s.GetInt(key, fallback);
    return v >= lo && v <= hi ? v : fallback;
  };
  options.optionsSoundVolume = ranged(Options::kPrefSoundVolume, 0, Options::kVolumeSteps, Options::kVolumeSteps);
  options.optionsMusicVolume = ranged(Options::kPrefMusicVolume, 0, Options::kVolumeSteps, Options::kVolumeSteps);
  options.optionsFewerFlashes = ranged(Options::kPrefFewerFlashes, 0, 1, 0);
  options.optionsLeftHanded = ranged(Options::kPrefLeftHanded, 0, 1, 0);
  options.optionsButtonSize = ranged(Options::kPrefButtonSize, 0, Options::kButtonSizes - 1, 0);
  options.optionsAssist = ranged(Options::kPrefAssist, 0, Options::kAssistLevels - 1, 0);
  options.prefsAssistedBest = s.GetInt(Options::kPrefBestAssisted, 0);
  sound.ApplyLevels();
}

void Master::FillMinigameList() {
  // Entries taken out stay out across scene loads; the list is filled again only once it is empty.
  if (!run.allMinigames.empty()) return;
  for (int i = 0; i < kMinigameCount; ++i) run.allMinigames.push_back(i);
}

void Master::OnFrame() {
  const float dt = GetWorld().DeltaTime();
  if (run.beamCooldown > 0) run.beamCooldown -= kBeamRecharge * dt;
  if (!run.move) return;
  // LevelCompleted clears run.move, so this branch is taken once per level.
  if (run.endTimer <= 0) {
    LevelCompleted();
    return;
  }
  // On a boss level the timer stands still until BossOver clears run.boss.
  if (!run.boss) run.endTimer -= kLevelTimerRate * dt;
}

void Master::OnLateFrame() {
  const float dt = GetWorld().DeltaTime();
  if (run.move) {
    if (run.streetSpeed < run.targetSpeed) {
      // From a standstill, a target of 0.029 is reached in about half a second; the clamp below
      // makes the last step land exactly on it.
      run.streetSpeed += kStreetAccel * dt;
      run.streetSpeed = std::clamp(run.streetSpeed, 0.0f, std::max(0.0f, run.targetSpeed));  // a target set below 0 holds at 0
    } else {
      // A speed already above the target is not slowed down, only held to the cap.
      run.streetSpeed = std::clamp(run.streetSpeed, 0.0f, kStreetCap);
    }
    // Added once per frame without dt, so at 60 frames a second a speed of 0.024 covers 1.44 a
    // second.
    run.distance += run.streetSpeed;
  }
  if (run.gameOver) {
    // From 0.029 the street slows to the crawl of 0.02 in about 0.15 seconds.
    run.streetSpeed -= kStreetAccel * dt;
    // After a completed level the target is 0: the crawl is then the floor and the ceiling.
    run.streetSpeed = std::clamp(run.streetSpeed, kGameOverCrawl, std::max(kGameOverCrawl, run.targetSpeed));
  }
}

// ------------------------------------------------------------------ level flow

void Master::LevelCompleted() {
  if (currentPlayer) currentPlayer->LevelEnd();
  run.streetSpeed = 0;
  run.targetSpeed = 0;
  run.move = false;
  run.bonus = false;
  // The flow continues in a sequence because the scene change has to wait a second while the hero
  // runs off.
  StartSequence("GoToNextLevel", GoToNextLevel());
}

tr::Sequence Master::GoToNextLevel() {
  co_await tr::Wait(1.0f);
  // Raised before the scene change, so the next scene already reads the new stage.
  run.stage = tr::SaturatingAdd(run.stage, 1);
  if (Transition::instance) Transition::instance->Action(names::kSceneMinigame, "", true);
}

void Master::GameOver() {
  run.move = false;
  run.gameOver = true;
  StartSequence("Tone", Tone(true));
  // False the first time, which offers the continue; after a Respawn it is true and the final
  // statistics appear.
  if (stats) stats->GameOver(run.respawnAdWatched);
  ShakeCam(0.03f);
}

void Master::Respawn() {
  run.move = true;
  run.gameOver = false;
  StartSequence("Tone", Tone(false));
  // One continue per game: the next GameOver passes true to the HUD.
  run.respawnAdWatched = true;
  run.hp = 1;
  if (stats) stats->Respawn();
  if (currentPlayer) {
    // The hero's object has to be active before his Respawn is called.
    currentPlayer->Obj().SetActive(true);
    currentPlayer->Respawn();
  }
}

void Master::AdSkipped() {
  if (stats) stats->GameOver(true);
}

void Master::Restart() {
  if (Transition::instance) Transition::instance->Action(names::kSceneTitle, "", false);
}

void Master::BossOver() {
  run.boss = false;
  // The usual countdown resumes from here, so the level completes about 3.3 seconds after the boss
  // falls.
  run.endTimer = 0.1f;
}

// ------------------------------------------------------------------ run.score, health, feedback

void Master::AddScore(int howmuch, float xx, float yy, tr::Color c) {
  // Summed wide so that a large gain saturates instead of wrapping.
  const std::int64_t sum = static_cast<std::int64_t>(run.score) + howmuch;
  // Also held at 0 from below: 30 with a change of -50 gives 0, while the popup still shows -50.
  run.score = static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT_MAX));
  if (mainCanvas && scorePrefab) {
    tr::SceneObject* o = GetWorld().Instantiate(scorePrefab, {xx, yy, 0});
    if (o)
      if (auto* sp = o->GetComponent<PopupView>()) sp->Show(howmuch, c);
  }
}

void Master::AddHp() {
  // Health 4 becomes 5, but 5 and the starting 6 stay as they are, without the healed flash.
  if (run.hp > kMaxHpByItem) return;
  if (stats) stats->PlayHpAnim(1);
  run.hp += 1;
}

void Master::LoseHp() {
  // At 0 a further hit neither lowers the health nor plays the flash.
  if (run.hp <= 0) return;
  run.hp -= 1;
  if (stats) stats->PlayHpAnim(0);
}

void Master::IncreaseBounceTimes(int howMuch) {
  if (run.bestCombo < howMuch) run.bestCombo = howMuch;
}

void Master::ShakeCam(float howmuch) {
  run.shake = howmuch;
  StopSequence("Shake");
  // The stopped shake may have been in mid-dip, so the height is restored before a new one starts
  // from it.
  CameraHeight(0, false);
  StartSequence("Shake", Shake());
}

tr::Sequence Master::Shake() {
  for (;;) {
    if (run.shake <= 0) {
      CameraHeight(0, false);
      co_return;
    }
    CameraHeight(-run.shake, true);
    run.shake = -run.shake;
    co_await tr::Wait(kShakeHalfSwing);
    CameraHeight(-run.shake, true);
    // shake is negative here, so 0.03 becomes 0.02: each dip is 0.01 shallower, and a shake of
    // 0.03 fades out after about three.
    run.shake = -kShakeStep - run.shake;
    co_await tr::Wait(kShakeHalfSwing);
  }
}

void Master::ToneDownMusic(bool down) { StartSequence("Tone", Tone(down)); }

tr::Sequence Master::Tone(bool to) {
  if (to) {
    // The source is tested on every pass because it may disappear during the wait.
    while (sound.asoMusic && sound.asoMusic->Volume() > 0) {
      sound.asoMusic->SetVolume(sound.asoMusic->Volume() - kToneStep);
      co_await tr::Wait(kToneWait);
    }
  } else {
    while (sound.asoMusic && sound.asoMusic->Volume() < 1) {
      sound.asoMusic->SetVolume(sound.asoMusic->Volume() + kToneStep);
      co_await tr::Wait(kToneWait);
    }
  }
}
