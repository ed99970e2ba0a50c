/*
 * Maps the stage to an index into allCutscenes, lists that comic's images once at start, and then
 * steps through the list tap by tap. currentPanel is the index of the last panel revealed; OnFrame
 * compares it with the end of the list to choose between another panel and the scene change.
 */
#include "game/CutsceneMaster.h"

#include <string>

#include "game/GameSound.h"
#include "game/RunState.h"
#include "game/SceneNames.h"
#include "game/Transition.h"

namespace {
constexpr int kStageFirst = 1;
constexpr int kStageBeam = 3;
constexpr int kStageRival = 6;
constexpr int kStageBoss = 10;
// Goes with currentPanel's initial value of 1, the index of the second panel; change both
// together.
constexpr int kPanelsAtStart = 2;
constexpr const char* kNextScene = names::kSceneRun;

}  // namespace

int CutsceneMaster::ComicForStage(int stage) {
  switch (stage) {
    case kStageFirst:
      return 0;
    case kStageBeam:
      return 1;
    case kStageRival:
      return 2;
    case kStageBoss:
      return 3;
    default:
      return -1;
  }
}

void CutsceneMaster::OnStart() {
  for (const tr::Ref<tr::SceneObject>& c : allCutscenes)
    if (c) c->SetActive(false);

  RunState* run = RunState::Live();
  const int stage = run ? run->stage : 0;
  const int chosen = ComicForStage(stage);
  // Set ahead of the early return, so the beam is granted even if the comic's object is absent.
  if (stage == kStageBeam && run) run->beamUnlocked = true;
  // A stage without a comic leaves no panels: the first tap then goes straight on to the run.
  if (chosen < 0 || chosen >= static_cast<int>(allCutscenes.size()) || !allCutscenes[chosen]) return;
  comicIndex = chosen;

  tr::SceneObject& comic = *allCutscenes[comicIndex];
  comic.SetActive(true);
  std::vector<tr::UiImage*> images;
  comic.GetComponentsInChildren(images);
  allPanels.clear();
  for (tr::UiImage* i : images)
    if (i->Enabled()) allPanels.push_back(i->RefTo(i));

  // The images are listed before this hiding. An image on the comic's own object is panel 0, so
  // the comic stays hidden until ShowPanel(0) turns it on again.
  for (const tr::Ref<tr::UiImage>& p : allPanels)
    if (p) p->Obj().SetActive(false);
  for (int i = 0; i < kPanelsAtStart; ++i) ShowPanel(i);
}

void CutsceneMaster::OnFrame() {
  if (!GetWorld().Tap()) return;
  if (RunState::Live() && RunState::Live()->transitionInProgress) return;

  // With four panels, two taps reveal indexes 2 and 3 and the third leaves. An empty list compares
  // 1 with -1 and leaves at once.
  if (currentPanel < PanelCount() - 1) {
    ++currentPanel;
    ShowPanel(currentPanel);
  } else if (Transition::instance) {
    Transition::instance->Action(kNextScene, "", false);
  }
  if (GameSound* sound = GameSound::Live()) sound->PlaySound(sndComic);
}

void CutsceneMaster::ShowPanel(int index) {
  if (index < 0 || index >= PanelCount() || !allPanels[index]) return;
  allPanels[index]->Obj().SetActive(true);
}
