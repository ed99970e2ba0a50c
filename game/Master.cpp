#include "game/Master.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/Transition.h"
#include "hud/Statdrawer.h"
#include "platform/Names.h"
#include "platform/Reflect.h"
#include "platform/Saturating.h"
#include "run/Player.h"
#include "run/ScorePrefab.h"

using tr::NameOf;

tr::Ref<Master> Master::instance;

namespace {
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

// Below a gives a, otherwise above b gives b.
float Hold(float v, float a, float b) {
  if (v < a) return a;
  if (v > b) return b;
  return v;
}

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

void Master::OnCreate() {
  if (!instance)
    instance = RefTo(this);
  else
    GetWorld().Destroy(&Obj());
  GetWorld().DontDestroyOnLoad(&Obj());
}

void Master::OnEnable() {
  sceneToken_ = GetWorld().SubscribeSceneLoaded([this](const std::string& scene) { OnLevelFinishedLoading(scene); });
}

void Master::OnDisable() {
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
  if (tr::SceneObject* o = w.Find("Statdrawer")) stats = RefOrNone(o->GetComponent<Statdrawer>());
  if (tr::SceneObject* o = w.Find("Canvas")) mainCanvas = RefOrNone(o->GetComponent<tr::Canvas>());
  if (tr::SceneObject* o = w.Find("Player")) currentPlayer = RefOrNone(o->GetComponent<Player>());

  StopSequence("Shake");
  CameraHeight(0, false);

  if (scene == "Scene_title") respawnAdWatched = false;
  if (scene == "Scene_run") {
    move = true;
    endTimer = 1;
    hpWasInLevel = false;
    inviWasInLevel = false;
    targetSpeed = kBaseSpeed + kSpeedPerStage * static_cast<float>(stage);
    boss = stage % 10 == 0;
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
  if (scene == "Scene_title") {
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
  if (!allMinigames.empty()) return;
  for (int i = 0; i < 5; ++i) allMinigames.push_back(i);
}

void Master::OnFrame() {
  const float dt = GetWorld().DeltaTime();
  if (beamCooldown > 0) beamCooldown -= kBeamRecharge * dt;
  if (!move) return;
  if (endTimer <= 0) {
    LevelCompleted();
    return;
  }
  if (!boss) endTimer -= kLevelTimerRate * dt;
}

void Master::OnLateFrame() {
  const float dt = GetWorld().DeltaTime();
  if (move) {
    if (streetSpeed < targetSpeed) {
      streetSpeed += kStreetAccel * dt;
      streetSpeed = Hold(streetSpeed, 0, targetSpeed);
    } else {
      streetSpeed = Hold(streetSpeed, 0, kStreetCap);
    }
    distance += streetSpeed;
  }
  if (gameOver) {
    streetSpeed -= kStreetAccel * dt;
    streetSpeed = Hold(streetSpeed, kGameOverCrawl, targetSpeed);
  }
}

// ------------------------------------------------------------------ level flow

void Master::LevelCompleted() {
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
  if (Transition::instance) Transition::instance->Action("Scene_minigame", "", true);
}

void Master::GameOver() {
  move = false;
  gameOver = true;
  StartSequence("Tone", Tone(true));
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
  if (Transition::instance) Transition::instance->Action("Scene_title", "", false);
}

void Master::BossOver() {
  boss = false;
  endTimer = 0.1f;
}

// ------------------------------------------------------------------ score, health, feedback

void Master::AddScore(int howmuch, float xx, float yy, tr::Color c) {
  // Summed wide so that a large gain saturates instead of wrapping.
  const std::int64_t sum = static_cast<std::int64_t>(score) + howmuch;
  score = static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT_MAX));
  if (mainCanvas && scorePrefab) {
    tr::SceneObject* o = GetWorld().Instantiate(scorePrefab, {xx, yy, 0});
    if (o)
      if (auto* sp = o->GetComponent<ScorePrefab>()) {
        sp->number = howmuch;
        sp->color = c;
      }
  }
}

void Master::AddHp() {
  if (hp > kMaxHpByItem) return;
  if (stats) stats->PlayHpAnim(1);
  hp += 1;
}

void Master::LoseHp() {
  if (hp <= 0) return;
  hp -= 1;
  if (stats) stats->PlayHpAnim(0);
}

void Master::IncreaseBounceTimes(int howMuch) {
  if (bestCombo < howMuch) bestCombo = howMuch;
}

void Master::ShakeCam(float howmuch) {
  shake = howmuch;
  StopSequence("Shake");
  CameraHeight(0, false);
  StartSequence("Shake", Shake());
}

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
    shake = -kShakeStep - shake;
    co_await tr::Wait(kShakeHalfSwing);
  }
}

void Master::PlaySound(const tr::SoundClip& a) {
  if (aso && optionsSounds == 1) aso->PlayOneShot(a);
}

void Master::PlaySoundStomp(int p) {
  if (!asoStomp || optionsSounds != 1) return;
  asoStomp->SetPitch(static_cast<float>(p) / 10.0f + 0.9f);
  asoStomp->Play();
}

void Master::ToneDownMusic(bool down) { StartSequence("Tone", Tone(down)); }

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
  if (asoMusic && asoMusic->IsPlaying() && asoMusic->clip == musicBoss) asoMusic->Stop();
}

bool Master::CallOperation(std::string_view op) {
  if (op == "StopBossMusic")
    StopBossMusic();
  else if (op == "LevelCompleted")
    LevelCompleted();
  else if (op == "GameOver")
    GameOver();
  else if (op == "Respawn")
    Respawn();
  else if (op == "AdSkipped")
    AdSkipped();
  else if (op == "Restart")
    Restart();
  else if (op == "BossOver")
    BossOver();
  else if (op == "AddHp")
    AddHp();
  else if (op == "LoseHp")
    LoseHp();
  else if (op == "ResetVars")
    ResetVars();
  else if (op == "LoadPrefs")
    LoadPrefs();
  else if (op == "FillMinigameList")
    FillMinigameList();
  else
    return false;
  return true;
}

void Master::Reflect(tr::FieldVisitor& v) {
  TR_FIELD(v, IN_DEV_MODE);
  TR_FIELD(v, stage);
  TR_FIELD(v, score);
  TR_FIELD(v, hp);
  TR_FIELD(v, items);
  TR_FIELD(v, distance);
  TR_FIELD(v, beamCooldown);
  TR_FIELD(v, enemiesDefeated);
  TR_FIELD(v, bestCombo);
  TR_FIELD(v, bossHp);
  TR_FIELD(v, move);
  TR_FIELD(v, gameOver);
  TR_FIELD(v, respawnAdWatched);
  TR_FIELD(v, hpWasInLevel);
  TR_FIELD(v, inviWasInLevel);
  TR_FIELD(v, beamUnlocked);
  TR_FIELD(v, transitionInProgress);
  TR_FIELD(v, bonus);
  TR_FIELD(v, boss);
  TR_FIELD(v, loadingScreenDone);
  TR_FIELD(v, oldVersion);
  TR_FIELD(v, streetSpeed);
  TR_FIELD(v, targetSpeed);
  TR_FIELD(v, endTimer);
  TR_FIELD(v, previousDecoration);
  v.Label("possibleDecorSprites", tr::NamesOf(possibleDecorSprites));
  TR_FIELD(v, shake);
  v.Label("stats", NameOf(stats));
  v.Label("mainCanvas", NameOf(mainCanvas));
  v.Label("currentPlayer", NameOf(currentPlayer));
  v.Label("asoMusic", NameOf(asoMusic));
  v.Label("aso", NameOf(aso));
  v.Label("asoStomp", NameOf(asoStomp));
  v.Label("musicMain", musicMain ? musicMain->name : std::string());
  v.Label("musicBoss", musicBoss ? musicBoss->name : std::string());
  v.Label("scorePrefab", scorePrefab ? scorePrefab->name : std::string());
  TR_FIELD(v, scoreColorDefault);
  TR_FIELD(v, scoreColorHurt);
  TR_FIELD(v, prefsPreviousScore);
  TR_FIELD(v, optionsSounds);
  TR_FIELD(v, optionsMusic);
  TR_FIELD(v, secretWinner);
  TR_FIELD(v, secretKey);
  TR_FIELD(v, allMinigames);
}
