#include "minigames/MinigameMaster.h"

#include <algorithm>
#include <array>

#include "game/Master.h"
#include "game/SceneNames.h"
#include "game/Ticks.h"
#include "game/Transition.h"
#include "platform/Random.h"

namespace {
constexpr float kCountIn = 1.0f;                // seconds of "READY?", then of "GO!"
constexpr float kAssistedTimeShare = 2.0f / 3;  // of the time lost per tick: half as long again
constexpr float kPraiseDelay = 0.2f;            // seconds between the end and the success sound
constexpr float kPopScale = 5;
constexpr float kRestScale = 4;
constexpr float kSettleStep = 0.1f;  // per frame

}  // namespace

std::vector<tr::Ref<tr::SceneObject>> MinigameMaster::GameRoots() const {
  std::vector<tr::Ref<tr::SceneObject>> roots;
  for (const Game& g : games) roots.push_back(g.root);
  return roots;
}

const std::vector<std::string>& MinigameMaster::PraiseTexts() {
  static const std::vector<std::string> praise = {"GREAT!", "AWESOME!", "DOING GOOD!", "KEEP IT UP!"};
  return praise;
}

const char* MinigameMaster::NextSceneFor(int stage) {
  return stage == 3 || stage == 6 || stage == 10 ? names::kSceneCutscene : names::kSceneRun;
}

void MinigameMaster::OnEnable() { StartSequence("ReadyGo", ReadyGo()); }

void MinigameMaster::OnStart() {
  if (whichGame == -1 && Master::instance) {
    std::vector<int>& rotation = Master::instance->run.allMinigames;
    const int at = tr::Random::Range(0, static_cast<int>(rotation.size()));
    // An empty rotation (only if the master never filled it) leaves the choice open.
    if (at < static_cast<int>(rotation.size())) {
      whichGame = rotation[static_cast<size_t>(at)];
      rotation.erase(rotation.begin() + at);
    }
  }
  if (whichGame < 0 || whichGame >= static_cast<int>(games.size())) return;
  const Game& game = games[static_cast<size_t>(whichGame)];
  if (game.root) game.root->SetActive(true);
  if (!game.title.empty() && title) title->text = game.title;
}

void MinigameMaster::OnFrame() {
  if (!over) {
    const float loss = Options::Live() && Options::Live()->AssistedGame() ? timeLoss * kAssistedTimeShare : timeLoss;
    time = std::clamp(time - PerTick(loss, GetWorld().DeltaTime()), 0.0f, 1.0f);
    if (time <= 0) {
      PopTimer();
      StartSequence("End", End());
    }
  }
  if (timerTick) timerTick->fillAmount = time;
  if (timerBack) {
    tr::Vec3& s = timerBack->Obj().localScale;
    // Held at the resting scale: ten float steps of 0.1 from 5 stop just above 4, and an
    // eleventh would leave the plate at 3.9.
    if (s.x > kRestScale) {
      s.x = std::max(s.x - kSettleStep, kRestScale);
      s.y = std::max(s.y - kSettleStep, kRestScale);
    }
  }
}

void MinigameMaster::PopTimer() {
  if (!timerBack) return;
  tr::Vec3& s = timerBack->Obj().localScale;
  s.x = kPopScale;
  s.y = kPopScale;
}

tr::Sequence MinigameMaster::ReadyGo() {
  if (prompt) prompt->text = "READY?";
  co_await tr::Wait(kCountIn);
  if (Master::instance) Master::instance->sound.PlaySound(sndStart);
  if (prompt) prompt->text = "GO!";
  over = false;
  PopTimer();
  co_await tr::Wait(kCountIn);
  if (prompt) prompt->Obj().SetActive(false);
}

tr::Sequence MinigameMaster::End() {
  if (Master::instance) Master::instance->ToneDownMusic(true);
  over = true;
  const std::vector<std::string>& praise = PraiseTexts();
  // Kept by value: the sequence outlives this frame.
  const std::string text = praise[static_cast<size_t>(tr::Random::Range(0, static_cast<int>(praise.size())))];
  co_await tr::Wait(kPraiseDelay);
  if (!Master::instance) co_return;
  Master::instance->sound.PlaySound(sndSuccess);
  if (Transition::instance) Transition::instance->Action(NextSceneFor(Master::instance->run.stage), text, false);
}
