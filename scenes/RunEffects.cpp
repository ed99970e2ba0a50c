// Effect templates: each plays one animation (which ends by removing its object) and drifts.
#include <map>
#include <string>

#include "run/Effect.h"
#include "scenes/Content.h"
#include "scenes/RunParts.h"

namespace scenes::run {

namespace {
struct EffectLook {
  const char* state;
  int sortingOrder;
  bool moveWithStreet;
};

// The remains lie on the street; everything else floats in front of the figures. Every state
// here ends by removing its object, except the hero's remains ("dead"), which stay for the scene.
const std::map<std::string, EffectLook, std::less<>>& Looks() {
  static const std::map<std::string, EffectLook, std::less<>> looks = {
      {"dust", {"Anim_fx_dust", 35, true}},           {"jump", {"Anim_fx_jump", 35, true}},
      {"hit", {"Anim_fx_hit", 45, true}},             {"sparkle", {"Anim_fx_sparkle", 45, false}},
      {"gold", {"Anim_fx_gold", 45, false}},          {"particle", {"Anim_fx_particle", 44, true}},
      {"explo", {"Anim_fx_explo", 46, true}},         {"splat", {"Anim_fx_splat", 36, true}},
      {"smell", {"Anim_fx_smell", 37, true}},         {"collect", {"Anim_fx_collect", 45, false}},
      {"collect_gold", {"Anim_fx_collect_gold", 45, false}}, {"collect_hp", {"Anim_fx_collect_hp", 45, false}},
      {"beamhit", {"Anim_fx_beamhit", 46, true}},     {"dead", {"Anim_tamu_dead", 25, true}},
  };
  return looks;
}
}  // namespace

tr::TemplateRef EffectTemplate(const char* name) {
  static std::map<std::string, tr::TemplateRef, std::less<>> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  auto look = Looks().find(name);
  const EffectLook l = look != Looks().end() ? look->second : EffectLook{"Anim_fx_hit", 45, true};
  auto t = std::make_shared<tr::Template>(tr::Template{std::string("Effect_") + name, [l](tr::SceneObject& root) {
    auto& r = root.AddComponent<tr::SpriteRenderer>();
    r.sortingOrder = l.sortingOrder;
    AddAnimator(root, {l.state});
    auto& e = root.AddComponent<Effect>();
    e.whichAnim = l.state;
    e.moveWithStreet = l.moveWithStreet;
  }});
  made.emplace(name, t);
  return t;
}

}  // namespace scenes::run
