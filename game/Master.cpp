/*
 * Keeps the state of a game from scene to scene: stage, score, health, street speed and options. A
 * scene load runs OnLevelFinishedLoading, which looks up the HUD, canvas and hero again and
 * prepares a run or, at the title, resets the game. During a run OnFrame counts the level down and
 * OnLateFrame drives the street. When the timer runs out, LevelCompleted stops the street and
 * GoToNextLevel raises the stage and changes scene. GameOver leads to Respawn or, through
 * AdSkipped, to the final statistics.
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

void Master::OnCreate() { tr::ClaimInstance(this, instance); }

void Master::OnEnable() {
  sceneToken_ = GetWorld().SubscribeSceneLoaded([this](const std::string& scene) { OnLevelFinishedLoading(scene); });
}

void Master::OnDisable() {
  // The callback captures `this`, so it must not stay subscribed once the master is disabled.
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

  // Stopped before the height is reset; a shake still running would shift the new scene's camera.
  StopSequence("Shake");
  CameraHeight(0, false);

  // Cleared only at the title, so the one continue is per game, not per level.
  if (scene == names::kSceneTitle) respawnAdWatched = false;
  if (scene == names::kSceneRun) {
    move = true;
    endTimer = 1;
    hpWasInLevel = false;
    inviWasInLevel = false;
    // Stage 1 aims for 0.0245 and stage 10 for 0.029.
    targetSpeed = kBaseSpeed + kSpeedPerStage * static_cast<float>(stage);
    boss = stage % 10 == 0;
    // Every game passes the level 3 comic that hands over the beam; a run started further on
    // (from the command line) must not face a boss it cannot hurt.
    if (stage >= kBeamStage) beamUnlocked = true;
    // A fade left over from a game over would otherwise go on changing the volume set below.
    StopSequence("Tone");
    if (asoMusic) {
      asoMusic->SetVolume(1);
      asoMusic->Stop();
      asoMusic->clip = boss ? musicBoss : musicMain;
      if (optionsMusic == 1) asoMusic->Play();
    }
  } else {
    move = false;
  }
  if (scene == names::kSceneTitle) {
    ResetVars();
    LoadPrefs();
  }
  FillMinigameList();
}

void Master::ResetVars() {
  distance = 0;
  enemiesDefeated = 0;
  bestCombo = 0;
  gameOver = false;
  hpWasInLevel = false;
  inviWasInLevel = false;
  beamUnlocked = false;
  stage = 1;
  score = 0;
  hp = 6;
  items = 0;
}

void Master::LoadPrefs() {
  const tr::Settings& s = GetWorld().settings;
  prefsPreviousScore = s.GetInt(kPrefBest, 0);
  optionsSounds = s.GetInt(kPrefSounds, 1);
  optionsMusic = s.GetInt(kPrefMusic, 1);
}

void Master::FillMinigameList() {
  // A list with even one entry left is kept; only an empty one gets 0 to 4 again.
  if (!allMinigames.empty()) return;
  for (int i = 0; i < 5; ++i) allMinigames.push_back(i);
}

void Master::OnFrame() {
  const float dt = GetWorld().DeltaTime();
  // Placed before the `move` test so the beam also recharges while the street stands; a full 1.0
  // takes about 2.4 s.
  if (beamCooldown > 0) beamCooldown -= kBeamRecharge * dt;
  if (!move) return;
  // LevelCompleted clears `move`, so it runs once per level, on the frame after the timer crosses
  // zero.
  if (endTimer <= 0) {
    LevelCompleted();
    return;
  }
  // On a boss level the timer stands still until BossOver clears `boss`.
  if (!boss) endTimer -= kLevelTimerRate * dt;
}

void Master::OnLateFrame() {
  const float dt = GetWorld().DeltaTime();
  if (move) {
    if (streetSpeed < targetSpeed) {
      // From a standstill, stage 1's 0.0245 is reached in about 0.4 s.
      streetSpeed += kStreetAccel * dt;
      streetSpeed = std::clamp(streetSpeed, 0.0f, std::max(0.0f, targetSpeed));  // a target set below 0 holds at 0
    } else {
      streetSpeed = std::clamp(streetSpeed, 0.0f, kStreetCap);
    }
    distance += streetSpeed;
  }
  // GameOver has cleared `move`, so the block above is skipped and the street only brakes, down to
  // the crawl.
  if (gameOver) {
    streetSpeed -= kStreetAccel * dt;
    // After a completed level the target is 0: the crawl is then the floor and the ceiling.
    streetSpeed = std::clamp(streetSpeed, kGameOverCrawl, std::max(kGameOverCrawl, targetSpeed));
  }
}

// ------------------------------------------------------------------ level flow

void Master::LevelCompleted() {
  // Called before the speed is zeroed, because the hero runs off at the street's last speed.
  if (currentPlayer) currentPlayer->LevelEnd();
  streetSpeed = 0;
  targetSpeed = 0;
  move = false;
  bonus = false;
  StartSequence("GoToNextLevel", GoToNextLevel());
}

tr::Sequence Master::GoToNextLevel() {
  co_await tr::Wait(1.0f);
  stage = tr::SaturatingAdd(stage, 1);
  if (Transition::instance) Transition::instance->Action(names::kSceneMinigame, "", true);
}

void Master::GameOver() {
  move = false;
  gameOver = true;
  StartSequence("Tone", Tone(true));
  // False the first time, which offers the continue; true once Respawn has used it up.
  if (stats) stats->GameOver(respawnAdWatched);
  ShakeCam(0.03f);
}

void Master::Respawn() {
  move = true;
  gameOver = false;
  StartSequence("Tone", Tone(false));
  respawnAdWatched = true;
  hp = 1;
  if (stats) stats->Respawn();
  if (currentPlayer) {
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
  boss = false;
  // At 0.03 per second the remaining 0.1 leaves about 3.3 s before the level completes.
  endTimer = 0.1f;
}

// ------------------------------------------------------------------ score, health, feedback

void Master::AddScore(int howmuch, float xx, float yy, tr::Color c) {
  // Summed wide so that a large gain saturates instead of wrapping.
  const std::int64_t sum = static_cast<std::int64_t>(score) + howmuch;
  // The lower bound keeps a negative gain from taking the score below 0.
  score = static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT_MAX));
  if (mainCanvas && scorePrefab) {
    tr::SceneObject* o = GetWorld().Instantiate(scorePrefab, {xx, yy, 0});
    if (o)
      if (auto* sp = o->GetComponent<PopupView>()) sp->Show(howmuch, c);
  }
}

void Master::AddHp() {
  // A game starts at 6, so an item first helps after two losses, taking 4 back to 5.
  if (hp > kMaxHpByItem) return;
  if (stats) stats->PlayHpAnim(1);
  hp += 1;
}

void Master::LoseHp() {
  // At 0 further hits neither count nor flash; reaching 0 does not call GameOver from here.
  if (hp <= 0) return;
  hp -= 1;
  if (stats) stats->PlayHpAnim(0);
}

void Master::IncreaseBounceTimes(int howMuch) {
  if (bestCombo < howMuch) bestCombo = howMuch;
}

void Master::ShakeCam(float howmuch) {
  shake = howmuch;
  // The old shake works in relative steps, so it is stopped and the camera recentred before a new
  // one starts.
  StopSequence("Shake");
  CameraHeight(0, false);
  StartSequence("Shake", Shake());
}

// Each round lowers the camera by `shake`, raises it back and shrinks the swing by kShakeStep.
// From 0.03 the dips are 0.03, 0.02 and 0.01, a tenth of a second each.
tr::Sequence Master::Shake() {
  for (;;) {
    if (shake <= 0) {
      CameraHeight(0, false);
      co_return;
    }
    CameraHeight(-shake, true);
    shake = -shake;
    co_await tr::Wait(kShakeHalfSwing);
    CameraHeight(-shake, true);
    // `shake` is negative here: -0.01 - (-0.03) = 0.02, positive again for the next dip.
    shake = -kShakeStep - shake;
    co_await tr::Wait(kShakeHalfSwing);
  }
}

void Master::PlaySound(const tr::SoundClip& a) {
  if (aso && optionsSounds == 1) aso->PlayOneShot(a);
}

void Master::PlaySoundStomp(int p) {
  if (!asoStomp || optionsSounds != 1) return;
  // A `p` of 0 gives pitch 0.9, 1 gives 1.0 and 5 gives 1.4.
  asoStomp->SetPitch(static_cast<float>(p) / 10.0f + 0.9f);
  asoStomp->Play();
}

void Master::ToneDownMusic(bool down) { StartSequence("Tone", Tone(down)); }

// A full fade is about twenty steps of 0.05. The source is tested again after each wait, since it
// may have gone meanwhile, and at volume 0 the music is silent but not stopped.
tr::Sequence Master::Tone(bool to) {
  if (to) {
    while (asoMusic && asoMusic->Volume() > 0) {
      asoMusic->SetVolume(asoMusic->Volume() - kToneStep);
      co_await tr::Wait(kToneWait);
    }
  } else {
    while (asoMusic && asoMusic->Volume() < 1) {
      asoMusic->SetVolume(asoMusic->Volume() + kToneStep);
      co_await tr::Wait(kToneWait);
    }
  }
}

void Master::StopBossMusic() {
  // The clip test leaves the normal level music playing.
  if (asoMusic && asoMusic->IsPlaying() && asoMusic->clip == musicBoss) asoMusic->Stop();
}
