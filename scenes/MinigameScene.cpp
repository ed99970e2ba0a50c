// "Scene_minigame": the minigame frame between levels.
#include "game/Master.h"
#include "game/Transition.h"
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace scenes {

void BuildMinigameScene(tr::World& w) {
  AddCamera(w);
  tr::SceneObject& canvas = AddCanvas(w);
  tr::SceneObject& next = AddUi(w, canvas, "ButtonNext", {0.5f, 0.5f}, {0, 0}, {1280, 720});
  auto& b = next.AddComponent<tr::UiButton>();
  b.onClick = [] {
    if (!Transition::instance || !Master::instance) return;
    const int s = Master::instance->stage;
    Transition::instance->Action(s == 3 || s == 6 || s == 10 ? "Scene_cutscene" : "Scene_run", "GREAT!", false);
  };
  auto& t = next.AddComponent<tr::UiText>();
  t.text = "TAP TO GO ON";
  t.fontPixel = 8;
}

}  // namespace scenes
