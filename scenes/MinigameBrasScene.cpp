// The bras game: Tamu on a stage between the curtains, three pools of light for his three
// lanes, the crowd in front that throws; and the thrown bra's template.
#include "minigames/Bras.h"
#include "minigames/MinigameBras.h"
#include "minigames/MinigameMaster.h"
#include "platform/KeyTouch.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/MinigameParts.h"
#include "scenes/Scenes.h"

namespace scenes::minigame {

namespace {
// World units from the middle of the view. CanvasAt maps 2.5 units to the canvas height, so y runs
// from -1.25 to 1.25.
constexpr float kStageTop = -0.02f;
constexpr float kFeet = -0.32f;  // Tamu's feet and the lanes' light
// 320 art pixels at 72 to the unit, halved: about 2.22, the x of the view's side edges.
constexpr float kScreenHalfW = 320.0f / 72 / 2;
constexpr float kScreenHalfH = 1.25f;
constexpr tr::Vec2 kHeroBox{0.22f, 0.42f};
constexpr float kKeyX = 1.5f;  // the keys press well inside each half
constexpr tr::Vec2 kBraBox{0.3f, 0.14f};
}  // namespace

// The static is made on the first call and the same template is returned from then on. Its
// function runs for each bra built, so each gets its own collider, behaviour, picture and shadow
// object.
tr::TemplateRef BraTemplate() {
  static const tr::TemplateRef t =
      std::make_shared<tr::Template>(tr::Template{"Bra", [](tr::SceneObject& root) {
                                                    tr::World& w = root.GetWorld();
                                                    auto& col = root.AddComponent<tr::Collider>();
                                                    col.size = kBraBox;
                                                    auto& b = root.AddComponent<Bras>();
                                                    for (const char* look : {"mg_bra_0", "mg_bra_1", "mg_bra_2"})
                                                      b.braSprites.push_back(SpriteFor(look));
                                                    // The picture and the shadow are children, apart
                                                    // from the root that holds the collider and the
                                                    // behaviour. The bra starts on layer 5, behind the
                                                    // hero's 10; its shadow on 2 still covers the lanes'
                                                    // light on 1.
                                                    tr::SceneObject& sprite = w.CreateObject("BraSprite", &root);
                                                    auto& sr = sprite.AddComponent<tr::SpriteRenderer>();
                                                    // front() needs a non-empty list, so the loop that
                                                    // fills braSprites has to run first.
                                                    sr.sprite = b.braSprites.front();
                                                    sr.sortingOrder = layer::kMinigameProp;
                                                    b.sr = sr.RefTo(&sr);
                                                    tr::SceneObject& shadow = w.CreateObject("BraShadow", &root);
                                                    auto& sh = shadow.AddComponent<tr::SpriteRenderer>();
                                                    sh.sprite = SpriteFor("mg_bra_shadow");
                                                    sh.sortingOrder = layer::kMinigameBack;
                                                    b.shadow = shadow.RefTo();
                                                  }});
  return t;
}

tr::SceneObject& BuildBrasGame(const Frame& f, const Game& game) {
  tr::World& w = f.w;
  tr::SceneObject* canvas = nullptr;
  // GameRoot also sets canvas, which is null until then and is dereferenced for the hint at the
  // end.
  tr::SceneObject& root = GameRoot(f, game.behaviour, canvas);

  AddSprite(w, root, "Stage", "mg_stage_floor", {0, kStageTop}, layer::kMinigameFloor);
  for (float x : {-0.75f, 0.0f, 0.75f}) AddSprite(w, root, "Lane", "mg_stage_pool", {x, kFeet}, layer::kMinigameFloor + 1);
  AddSprite(w, root, "CurtainLeft", "mg_stage_curtain", {-kScreenHalfW, kScreenHalfH}, layer::kMinigameFront);
  // Both curtains use one picture, hung from the view's top corners; the right one is mirrored.
  AddSprite(w, root, "CurtainRight", "mg_stage_curtain", {kScreenHalfW, kScreenHalfH}, layer::kMinigameFront).flipX = true;
  AddSprite(w, root, "Crowd", "mg_stage_crowd", {0, -kScreenHalfH}, layer::kMinigameFront);

  tr::SceneObject& hero = w.CreateObject("Tamu", &root);
  hero.localPosition = {0, kFeet, 0};
  // The renderer has to be there before AddAnimator, which works on an object that already has
  // one. It gets no sprite here, as the animator is given the frames.
  hero.AddComponent<tr::SpriteRenderer>().sortingOrder = layer::kMinigamePlayer;
  AddAnimator(hero, {"Anim_tamu_run"});
  auto& box = hero.AddComponent<tr::Collider>();
  box.size = kHeroBox;
  // The object's origin is at the feet, so the box is raised by half its height: 0.42 tall, it
  // spans y -0.32 to 0.10 instead of reaching below the floor.
  box.offset = {0, kHeroBox.y / 2};
  auto& mb = hero.AddComponent<MinigameBras>();
  mb.prefabBras = BraTemplate();
  mb.minigameMaster = f.mm.RefTo(&f.mm);
  mb.sndScore = SoundFor("mg_dodge");
  mb.sndHurt = SoundFor("mg_bra_hit");

  // Left and right (and A and D) hold a finger on that half of the screen.
  for (float side : {-1.0f, 1.0f}) {
    tr::SceneObject& k = w.CreateObject(side < 0 ? "KeysLeft" : "KeysRight", &root);
    // A key's touch lands at its object's place, so x alone decides the half that is pressed: -1.5
    // or 1.5, inside the edges at 2.22.
    k.localPosition = {side * kKeyX, 0, 0};
    const char* const keys[2][2] = {{"left", "a"}, {"right", "d"}};
    for (const char* key : keys[side < 0 ? 0 : 1]) AddKey(k, key, tr::KeyTouch::Gesture::Hold);
  }

  const tr::Vec2 left = CanvasAt({-kKeyX, -0.1f}), right = CanvasAt({kKeyX, -0.1f});
  AddSprite(w, root, "ArrowLeft", "mg_arrow_left", {-kKeyX + 0.35f, 0.3f}, layer::kMinigameFront);
  AddSprite(w, root, "ArrowRight", "mg_arrow_right", {kKeyX - 0.35f, 0.3f}, layer::kMinigameFront);
  // The stroke is a movement, not an end point, hence the difference of the two x: 3 world units,
  // or 1.2 canvas heights. Both ends share one y, so it has no vertical part.
  AddHint(f, *canvas, game.hint, {tr::kCanvasWidth / 2, CanvasAt({0, -0.62f}).y}, left, {right.x - left.x, 0}, true);
  return root;
}

}  // namespace scenes::minigame
