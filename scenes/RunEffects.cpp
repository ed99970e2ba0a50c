// Effect templates: each plays one animation (which ends by removing its object) and drifts.
#include <map>
#include <string>

#include "run/Effect.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/RunParts.h"

namespace scenes::run {

namespace {
struct EffectLook {
  const char* state;
  int sortingOrder;
  bool moveWithStreet;
  float drop = 0;  // art pixels the pictures hang below the effect's position
};

// The last hurt lifts the hero 0.1 before his remains are made where he is, so they are drawn that
// much lower to lie on the street after a hit on the ground (our animations cannot move a picture).
constexpr float kRemainsDrop = 0.1f * 72;

// The state with every frame's pivot raised by `drop` art pixels, so its pictures hang lower.
std::shared_ptr<const tr::AnimState> Dropped(const std::shared_ptr<const tr::AnimState>& st, float drop) {
  if (!st || drop == 0) return st;
  auto out = std::make_shared<tr::AnimState>(*st);
  for (tr::SpriteRef& f : out->frames) {
    auto moved = std::make_shared<tr::Sprite>(*f);
    moved->pivotY -= drop;
    f = moved;
  }
  return out;
}

// Everything floats in front of the figures. The hero's remains take his own place, just behind
// where he was drawn: a crate or a granny he ran into must not hide them. Every state here ends by
// removing its object, except the remains ("dead"), which stay for the scene.
const std::map<std::string, EffectLook, std::less<>>& Looks() {
  static const std::map<std::string, EffectLook, std::less<>> looks = {
      {"dust", {"Anim_fx_dust", layer::kPuff, true}},
      {"jump", {"Anim_fx_jump", layer::kPuff, true}},
      {"hit", {"Anim_fx_hit", layer::kFlash, true}},
      {"sparkle", {"Anim_fx_sparkle", layer::kFlash, false}},
      {"gold", {"Anim_fx_gold", layer::kFlash, false}},
      {"particle", {"Anim_fx_particle", layer::kParticle, true}},
      {"beam_particle", {"Anim_fx_beam_particle", layer::kParticle, true}},
      {"explo", {"Anim_fx_explo", layer::kBlast, true}},
      {"boss_explo", {"Anim_fx_boss_explo", layer::kBlast, false}},  // stays on the boss, who does not scroll
      {"splat", {"Anim_fx_splat", layer::kSplat, true}},
      {"smell", {"Anim_fx_smell", layer::kSmell, true}},
      {"collect", {"Anim_fx_collect", layer::kFlash, false}},
      {"collect_gold", {"Anim_fx_collect_gold", layer::kFlash, false}},
      {"collect_hp", {"Anim_fx_collect_hp", layer::kFlash, false}},
      {"beamhit", {"Anim_fx_beamhit", layer::kBlast, true}},
      {"dead", {"Anim_tamu_dead", layer::kRemains, true, kRemainsDrop}},
  };
  return looks;
}
}  // namespace

tr::TemplateRef EffectTemplate(const char* name) {
  static std::map<std::string, tr::TemplateRef, std::less<>> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  auto look = Looks().find(name);
  const EffectLook l = look != Looks().end() ? look->second : EffectLook{"Anim_fx_hit", layer::kFlash, true};
  auto t = std::make_shared<tr::Template>(tr::Template{std::string("Effect_") + name, [l](tr::SceneObject& root) {
                                                         auto& r = root.AddComponent<tr::SpriteRenderer>();
                                                         r.sortingOrder = l.sortingOrder;
                                                         auto& anim = AddAnimator(root, {l.state});
                                                         if (l.drop != 0 && !anim.states.empty()) {
                                                           anim.states.front() = Dropped(anim.states.front(), l.drop);
                                                           if (!anim.states.front()->frames.empty())
                                                             r.sprite = anim.states.front()->frames.front();
                                                         }
                                                         auto& e = root.AddComponent<Effect>();
                                                         e.whichAnim = l.state;
                                                         e.moveWithStreet = l.moveWithStreet;
                                                       }});
  made.emplace(name, t);
  return t;
}

}  // namespace scenes::run
