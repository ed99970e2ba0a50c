#include "game/PauseMenu.h"

#include <cmath>
#include <string>

#include "game/GameSound.h"
#include "game/Master.h"
#include "game/Options.h"
#include "game/RunState.h"
#include "game/SceneNames.h"
#include "game/Transition.h"
#include "platform/Saturating.h"
#include "platform/Singleton.h"

tr::Ref<PauseMenu> PauseMenu::instance;

namespace {
constexpr float kMenuDim = 0.6f;   // the game shows through, too dark to play against
constexpr float kCountDim = 0.2f;  // the player sees where things are before they move
constexpr float kGreyedOut = 0.35f;
}  // namespace

void PauseMenu::OnCreate() { tr::ClaimInstance(this, instance); }

void PauseMenu::OnEnable() {
  if (!instance.Is(this)) return;
  focusToken_ = GetWorld().SubscribeFocusChanged([this](bool focused) { FocusChanged(focused); });
  sceneToken_ = GetWorld().SubscribeSceneLoaded([this](const std::string& scene) { SceneLoaded(scene); });
}

void PauseMenu::OnDisable() {
  if (focusToken_) GetWorld().UnsubscribeFocusChanged(focusToken_);
  if (sceneToken_) GetWorld().UnsubscribeSceneLoaded(sceneToken_);
  focusToken_ = sceneToken_ = 0;
}

void PauseMenu::OnStart() {
  if (!paused && screen) screen->SetActive(false);
}

bool PauseMenu::CanPause() const {
  const tr::World& w = GetWorld();
  if (paused || w.Paused()) return false;  // an advertisement keeps the game still already
  const std::string& scene = w.SceneName();
  if (scene != names::kSceneRun && scene != names::kSceneMinigame) return false;
  const RunState* run = RunState::Live();
  return run && !run->gameOver && !run->transitionInProgress;
}

void PauseMenu::ButtonPause() {
  if (!CanPause()) return;
  paused = true;
  ShowMenu();
  GetWorld().PauseAllBut(&Obj());
}

void PauseMenu::ButtonResume() {
  if (!paused || counting || givingUp) return;
  counting = true;
  countdown = kCountStep * kCountFrom;
  if (menu) menu->SetActive(false);
  if (dim) dim->color.a = kCountDim;
  if (textCountdown) textCountdown->text = std::to_string(kCountFrom);
  if (countPanel) countPanel->SetActive(true);
}

void PauseMenu::OnFrame() {
  if (!counting) return;
  countdown -= GetWorld().DeltaTime();
  if (countdown <= 0) {
    EndPause();
    return;
  }
  if (textCountdown) textCountdown->text = std::to_string(tr::SaturatingInt(std::ceil(countdown / kCountStep)));
}

void PauseMenu::OnLateFrame() {
  // The run scene of a minigame given up has had its start-up: its HUD can show the end now.
  if (endOnArrival && !givingUp && !GetWorld().Paused() && GetWorld().SceneName() == names::kSceneRun) {
    endOnArrival = false;
    EndGame();
  }
  // Focus lost while nothing could pause (a transition, say): pause as soon as play can.
  if (unfocused && !paused && !givingUp && CanPause()) ButtonPause();
  tr::SceneObject* o = pauseButton_.get();
  if (!o) return;
  // While the run is over the button would only sit over the end-of-game screens: it is not shown.
  const RunState* run = RunState::Live();
  const bool shown = paused || !(run && run->gameOver);
  if (auto* button = o->GetComponent<tr::UiButton>()) button->SetEnabled(shown);
  auto* img = o->GetComponent<tr::UiImage>();
  if (!img) return;
  img->SetEnabled(shown);
  img->color.a = CanPause() || paused ? 1.0f : kGreyedOut;
}

void PauseMenu::ButtonSound() {
  Options* o = Options::Live();
  if (!o) return;
  o->optionsSounds = o->optionsSounds == 1 ? 0 : 1;
  GetWorld().settings.SetInt(Options::kPrefSounds, o->optionsSounds);
  ShowSwitches();
}

void PauseMenu::ButtonMusic() {
  Options* o = Options::Live();
  if (!o) return;
  o->optionsMusic = o->optionsMusic == 1 ? 0 : 1;
  GetWorld().settings.SetInt(Options::kPrefMusic, o->optionsMusic);
  if (const tr::Ref<tr::AudioSource>& music = GameSound::Live()->asoMusic) {
    if (o->optionsMusic == 1 && !music->IsPlaying()) music->Play();
    if (o->optionsMusic != 1) music->Stop();
  }
  ShowSwitches();
}

void PauseMenu::ButtonGiveUp() {
  if (!paused || counting || givingUp) return;
  if (menu) menu->SetActive(false);
  if (confirm) confirm->SetActive(true);
}

void PauseMenu::ButtonCancel() {
  if (!paused || counting || givingUp) return;
  if (confirm) confirm->SetActive(false);
  if (menu) menu->SetActive(true);
}

void PauseMenu::ButtonEndGame() {
  if (!paused || counting || givingUp) return;
  if (GetWorld().SceneName() == names::kSceneRun) {
    EndPause();
    EndGame();
    return;
  }
  if (!Transition::instance) return;
  givingUp = true;
  endOnArrival = true;
  if (screen) screen->SetActive(false);
  // The transition alone runs on, so the minigame stays still under its cover until the run is in.
  GetWorld().PauseAllBut(&Transition::instance->Obj());
  Transition::instance->Action(names::kSceneRun, "", false);
}

void PauseMenu::EndGame() {
  Master* m = Master::instance.get();
  if (!m || m->run.gameOver) return;
  // As a last hit ends a game, less the continue: the player chose to stop.
  m->run.move = false;
  m->run.gameOver = true;
  m->StartSequence("Tone", m->Tone(true));
  if (m->stats) m->stats->GameOver(true);
  if (m->currentPlayer) m->currentPlayer->Leave();
}

void PauseMenu::FocusChanged(bool focused) {
  unfocused = !focused;
  if (focused || givingUp) return;
  if (!paused) {
    ButtonPause();  // refused in a transition: the late step pauses once the next scene can
    return;
  }
  if (counting) ShowMenu();  // the count starts again when the player is back
}

void PauseMenu::ShowMenu() {
  counting = false;
  countdown = 0;
  if (screen) screen->SetActive(true);
  if (menu) menu->SetActive(true);
  if (confirm) confirm->SetActive(false);
  if (dim) dim->color.a = kMenuDim;
  if (countPanel) countPanel->SetActive(false);
  ShowSwitches();
}

void PauseMenu::ShowSwitches() {
  const Options* o = Options::Live();
  if (textSound) textSound->text = std::string("SOUND: ") + (o && o->optionsSounds == 1 ? "ON" : "OFF");
  if (textMusic) textMusic->text = std::string("MUSIC: ") + (o && o->optionsMusic == 1 ? "ON" : "OFF");
}

void PauseMenu::EndPause() {
  paused = counting = givingUp = false;
  countdown = 0;
  if (screen) screen->SetActive(false);
  GetWorld().PauseAllBut(nullptr);
}

void PauseMenu::SceneLoaded(const std::string& scene) {
  // Given up: the run is in, and it runs. Any other load (a script's) ends a pause as well.
  if (paused || givingUp) EndPause();
  if (scene != names::kSceneRun) endOnArrival = false;
  // A game that ends on arrival faces no boss.
  if (endOnArrival && RunState::Live()) RunState::Live()->boss = false;
  // Looked up once per scene, not every frame.
  tr::SceneObject* button = GetWorld().Find(kButtonPause);
  pauseButton_ = button ? button->RefTo() : tr::Ref<tr::SceneObject>();
}
