// Tamu, his picture and his shadow.
#include "run/Player.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/RunBoss.h"
#include "scenes/RunParts.h"

namespace scenes::run {

namespace {
constexpr float kHeroX = -1.0f;
// Measured from the hero's origin at his feet: the lift puts the box's offset at -0.45 + 0.25 =
// -0.20 in the world.
constexpr tr::Vec2 kHeroBox{0.22f, 0.46f};
constexpr float kHeroBoxLift = 0.25f;
}  // namespace

void BuildHero(tr::World& w) {
  // A separate root object rather than a child of the hero, so moving him does not carry the
  // shadow along; Player gets a reference to it below.
  tr::SceneObject& shadow = w.CreateObject("PlayerShadow");
  shadow.localPosition = {kHeroX - 0.02f, kGround, 0};
  auto& shr = shadow.AddComponent<tr::SpriteRenderer>();
  shr.sprite = SpriteFor("shadow");
  shr.sortingOrder = layer::kShadow;

  tr::SceneObject& hero = w.CreateObject(names::kPlayer);
  hero.tag = names::kTagPlayer;
  hero.localPosition = {kHeroX, kGround, 0};
  auto& col = hero.AddComponent<tr::Collider>();
  col.size = kHeroBox;
  col.offset = {0, kHeroBoxLift};

  // The picture is a child, so it follows the hero while the collider and Player stay on the
  // parent.
  tr::SceneObject& pic = w.CreateObject("TamuSprite", &hero);
  auto& r = pic.AddComponent<tr::SpriteRenderer>();
  r.sortingOrder = layer::kHero;
  AddAnimator(pic, {"Anim_tamu_run", "Anim_tamu_jump", "Anim_tamu_fall", "Anim_tamu_hurt", "Anim_tamu_shoot", "Anim_tamu_runG",
                    "Anim_tamu_jumpG", "Anim_tamu_fallG", "Anim_tamu_hurtG", "Anim_tamu_shootG"});
  AddBeamShooter(pic);

  auto& p = hero.AddComponent<Player>();
  p.shadow = shadow.RefTo();
  // EffectTemplate caches by name, so these are shared with other callers. A misspelt name does
  // not fail: it yields the "hit" look.
  p.prefabDustEffect = EffectTemplate("dust");
  p.prefabSparkle = EffectTemplate("sparkle");
  p.prefabDead = EffectTemplate("dead");
  p.prefabJump = EffectTemplate("jump");
  p.prefabHit = EffectTemplate("hit");
  p.sndJump = SoundFor("jump");
  p.sndJump2 = SoundFor("jump2");
  p.sndLanding = SoundFor("landing");
  p.sndBeam = SoundFor("beam");
  p.sndBeamLoad = SoundFor("beamload");
  p.sndHurt = SoundFor("hurt");
  p.sndGameOver = SoundFor("gameover");
  p.sndWin = SoundFor("win");
}

}  // namespace scenes::run
