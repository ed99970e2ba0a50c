// The mail game: a sorting desk with the fan-mail bin on the left and the bills bin on the right,
// each with its sign and label, and the chute the letters drop from; and the letter's template.
#include <string>
#include <tuple>

#include "hud/TextBacking.h"
#include "minigames/MinigameMaster.h"
#include "minigames/MinigamePostcards.h"
#include "platform/KeyTouch.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/MinigameParts.h"
#include "scenes/Scenes.h"

namespace scenes::minigame {

namespace {
constexpr float kDeskTop = -0.48f;
constexpr float kBinX = 1.72f, kBinFoot = -0.56f;
constexpr float kArrowX = 0.9f;
constexpr float kChuteTop = 0.9f;
constexpr float kSwipe = 1.0f;  // world units: what a key's swipe moves the finger
constexpr tr::Color kFanColour{1, 0.55f, 0.71f, 1};
constexpr tr::Color kBillColour{0.55f, 0.82f, 0.95f, 1};
constexpr tr::Color kLabelPlate{0.08f, 0.05f, 0.14f, 1};
}  // namespace

tr::TemplateRef LetterTemplate() {
  // The template makes letters that make the next from the same template: it names itself
  // through this function rather than holding itself.
  static const tr::TemplateRef t =
      std::make_shared<tr::Template>(tr::Template{"Letter", [](tr::SceneObject& root) {
                                                    auto& sr = root.AddComponent<tr::SpriteRenderer>();
                                                    sr.sprite = SpriteFor("mg_letter_0");
                                                    sr.sortingOrder = layer::kMinigameProp + 1;
                                                    auto& p = root.AddComponent<MinigamePostcards>();
                                                    p.allSprites = {SpriteFor("mg_letter_0"), SpriteFor("mg_letter_1")};
                                                    p.letterPrefab = LetterTemplate();
                                                    p.sndScore = SoundFor("mg_mail_right");
                                                    p.sndHurt = SoundFor("mg_mail_wrong");
                                                  }});
  return t;
}

tr::SceneObject& BuildMailGame(const Frame& f, const Game& game) {
  tr::World& w = f.w;
  tr::SceneObject* canvas = nullptr;
  tr::SceneObject& root = GameRoot(f, game.behaviour, canvas);

  AddSprite(w, root, "Desk", "mg_mail_desk", {0, kDeskTop}, layer::kMinigameFloor);
  AddSprite(w, root, "Chute", "mg_mail_chute", {0, kChuteTop}, layer::kMinigameFront);
  // Kind 1, the fan mail, goes left; kind 0, the bills, right.
  AddSprite(w, root, "BinFans", "mg_bin_fans", {-kBinX, kBinFoot}, layer::kMinigameProp);
  AddSprite(w, root, "BinBills", "mg_bin_bills", {kBinX, kBinFoot}, layer::kMinigameProp);
  AddSprite(w, root, "ArrowLeft", "mg_arrow_left", {-kArrowX, 0}, layer::kMinigameBack);
  AddSprite(w, root, "ArrowRight", "mg_arrow_right", {kArrowX, 0}, layer::kMinigameBack);
  const tr::Vec2 fans = CanvasAt({-kBinX, 0.4f}), bills = CanvasAt({kBinX, 0.4f});
  // The labels stand on dark plates: the bins' own colours and the stage behind are too close to
  // their inks to read.
  for (auto [name, text, at, ink] :
       {std::tuple{"LabelFans", "FAN MAIL", fans, kFanColour}, std::tuple{"LabelBills", "BILLS", bills, kBillColour}}) {
    tr::SceneObject& plate = AddUi(w, *canvas, std::string(name) + "Plate", {0, 0}, at, {260, 40});
    auto& img = plate.AddComponent<tr::UiImage>();
    img.sprite = SpriteFor("white");
    img.color = kLabelPlate;
    auto& label = AddLabel(w, *canvas, name, text, at, {260, 40}, 4, ink);
    auto& backing = plate.AddComponent<TextBacking>();
    backing.text = label.RefTo(&label);
    backing.strength = 0.9f;
  }

  // The first letter, in the scene; it drops in from under the ribbon.
  tr::SceneObject* first = nullptr;
  LetterTemplate()->build(*(first = &w.CreateObject("Letter", &root)));
  first->localPosition = {MinigamePostcards::kNextX, MinigamePostcards::kNextY, 0};

  // Left and right (and A and D) swipe from the letter's place.
  tr::SceneObject& keys = w.CreateObject("KeysSwipe", &root);
  for (const char* key : {"left", "a"}) AddKey(keys, key, tr::KeyTouch::Gesture::Swipe, {-kSwipe, 0});
  for (const char* key : {"right", "d"}) AddKey(keys, key, tr::KeyTouch::Gesture::Swipe, {kSwipe, 0});

  const tr::Vec2 mid = CanvasAt({0, -0.05f});
  AddHint(f, *canvas, game.hint, {tr::kCanvasWidth / 2, CanvasAt({0, -0.72f}).y}, {mid.x + 60, mid.y}, {-240, 0});
  return root;
}

}  // namespace scenes::minigame
