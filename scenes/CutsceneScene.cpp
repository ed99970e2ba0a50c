// "Scene_cutscene": the comics between levels.
#include "game/Transition.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace scenes {

void BuildCutsceneScene(tr::World& w) {
  AddCamera(w);
  tr::SceneObject& canvas = AddCanvas(w);
  tr::SceneObject& next = AddUi(w, canvas, "ButtonNext", {0.5f, 0.5f}, {0, 0}, {1280, 720});
  auto& b = next.AddComponent<tr::UiButton>();
  b.onClick = [] {
    if (Transition::instance) Transition::instance->Action("Scene_run", "", false);
  };
  auto& t = next.AddComponent<tr::UiText>();
  t.text = "TAP TO RUN";
  t.fontPixel = 8;
}

}  // namespace scenes
