// The hero's shot: a bolt with a trigger collider at its head, a trail and a burst of particles.
#include "run/Beam.h"
#include "run/BeamShooter.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/RunBoss.h"
#include "scenes/RunParts.h"

namespace scenes::run {

namespace {
constexpr tr::Vec2 kBoltBox{0.2f, 0.12f};
constexpr float kBoltBoxBack = -0.08f;  // the box reaches back from the head

void BuildBeam(tr::SceneObject& root) {
  root.AddComponent<tr::SpriteRenderer>().sortingOrder = layer::kShot;
  AddAnimator(root, {"Anim_beam_bolt"});
  auto& c = root.AddComponent<tr::Collider>();
  c.size = kBoltBox;
  c.offset = {kBoltBoxBack, 0};
  root.AddComponent<Beam>().particlePrefab = EffectTemplate("beam_particle");
}

tr::TemplateRef BeamTemplate() {
  static tr::TemplateRef t = std::make_shared<tr::Template>(tr::Template{"Beam", BuildBeam});
  return t;
}
}  // namespace

void AddBeamShooter(tr::SceneObject& heroPicture) { heroPicture.AddComponent<BeamShooter>().beamPrefab = BeamTemplate(); }

}  // namespace scenes::run
