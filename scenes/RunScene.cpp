// "Scene_run": the street, the hero, the spawner, the HUD.
#include "run/ScorePrefab.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/RunBoss.h"
#include "scenes/RunParts.h"
#include "scenes/Scenes.h"

namespace scenes {

namespace {
// Assembles the run scene by handing one world to a builder for each part, and supplies the
// template for the floating score numbers. The template's build step gives a ScorePrefab its glyph
// sprites and a row of blank, disabled renderers to show them in.
constexpr int kPopupPlaces = 5;                // "-8192" is the longest
constexpr float kDigitAdvance = 9.0f / 72.0f;  // a bold digit and its outline
}  // namespace

void BuildRunScene(tr::World& w) {
  AddCamera(w);
  run::BuildStreet(w);
  run::BuildHero(w);
  run::BuildSpawner(w);
  run::BuildHud(w);
  run::BuildBoss(w);
}

tr::TemplateRef ScorePopupTemplate() {
  // Built on the first call and then shared by every caller; the lambda captures nothing and takes
  // the world from the root, so the template isn't tied to one world.
  static tr::TemplateRef t =
      std::make_shared<tr::Template>(tr::Template{"ScorePopup", [](tr::SceneObject& root) {
                                                    tr::World& w = root.GetWorld();
                                                    auto& sp = root.AddComponent<ScorePrefab>();
                                                    for (int i = 0; i < 10; ++i)
                                                      sp.numberChars.push_back(SpriteFor("digit_" + std::to_string(i)));
                                                    // The minus must come after the ten digits: a
                                                    // digit's value is its own index, and the minus sits
                                                    // at 10.
                                                    sp.numberChars.push_back(SpriteFor("digit_minus"));
                                                    for (int i = 0; i < kPopupPlaces; ++i) {
                                                      tr::SceneObject& place = w.CreateObject("Place" + std::to_string(i), &root);
                                                      // Place 1 sits on the root's origin: x runs -0.125,
                                                      // 0, 0.125, 0.25, 0.375, so the first three places
                                                      // are centred and longer numbers extend right.
                                                      place.localPosition = {(i - 1) * kDigitAdvance, 0, 0};
                                                      auto& r = place.AddComponent<tr::SpriteRenderer>();
                                                      r.sortingOrder = layer::kScorePopup;
                                                      r.SetEnabled(false);
                                                      sp.numberPlaces.push_back(r.RefTo(&r));
                                                    }
                                                  }});
  return t;
}

}  // namespace scenes
