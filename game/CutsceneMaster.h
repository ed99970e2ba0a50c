#pragma once
// The comic before levels 1, 3, 6 and 10: picks the comic for the stage, shows its first two
// panels and one more per tap; the tap after the last panel moves on to the run. The comic before
// level 3 also hands the hero the beam.
//
// The scene gives four comic objects in story order. A comic's panels are its active UiImages,
// its own first and then its descendants' in hierarchy order, so a panel's picture is one image
// and anything else inside a panel (captions) must not be a UiImage.
#include <vector>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"
#include "platform/World.h"

class CutsceneMaster : public tr::Behaviour {
 public:
  std::vector<tr::Ref<tr::SceneObject>> allCutscenes;  // scene
  tr::SoundClip sndComic;                              // scene

  // First activation: hides every comic, shows the stage's one with its first two panels.
  void OnStart() override;
  // A tap reveals the next panel or, after the last, asks for the run scene.
  void OnFrame() override;

  // The stage's comic: 0 before level 1, 1 before 3, 2 before 6, 3 before 10; -1 otherwise.
  [[nodiscard]] static int ComicForStage(int stage);

  [[nodiscard]] int ComicIndex() const { return comicIndex; }
  [[nodiscard]] int CurrentPanel() const { return currentPanel; }
  [[nodiscard]] int PanelCount() const { return static_cast<int>(allPanels.size()); }

  TR_REFLECT(CutsceneMaster, TR_FIELDS(allCutscenes, sndComic, allPanels, comicIndex, currentPanel));

 private:
  void ShowPanel(int index);

  std::vector<tr::Ref<tr::UiImage>> allPanels;
  int comicIndex = -1;
  int currentPanel = 1;
};
