// "Scene_run": the street, the hero, the spawner, the HUD.
#include "scenes/Content.h"
#include "scenes/Scenes.h"

namespace scenes {

void BuildRunScene(tr::World& w) {
  AddCamera(w);
  AddCanvas(w);
}

tr::TemplateRef ScorePopupTemplate() {
  static tr::TemplateRef t = std::make_shared<tr::Template>(tr::Template{"ScorePopup", [](tr::SceneObject&) {}});
  return t;
}

}  // namespace scenes
