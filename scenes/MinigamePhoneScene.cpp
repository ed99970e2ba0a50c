// The phone game: a phone in the middle with the chat to the manager on its screen, and the hand
// whose finger hops over the keys.
#include "minigames/MinigameMaster.h"
#include "minigames/MinigamePhone.h"
#include "platform/KeyTouch.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/MinigameParts.h"
#include "scenes/Scenes.h"

namespace scenes::minigame {

namespace {
constexpr tr::Vec2 kPhoneAt{0, -0.2f};      // the phone's middle
constexpr tr::Vec2 kHandAt{0.15f, -1.15f};  // the fingertip sits 0.15 left and 0.4 above
// The screen's chat area and header on the phone picture, in art pixels from its middle.
constexpr float kPhoneHalfH = 68, kChatTop = 21, kChatBottom = 81, kChatW = 74, kHeaderY = 14;
constexpr float kChatFont = 3;
}  // namespace

tr::SceneObject& BuildPhoneGame(const Frame& f, const Game& game) {
  tr::World& w = f.w;
  tr::SceneObject* canvas = nullptr;
  tr::SceneObject& root = GameRoot(f, game.behaviour, canvas);

  tr::SceneObject& phone = w.CreateObject("Phone", &root);
  phone.localPosition = {kPhoneAt.x, kPhoneAt.y, 0};
  phone.AddComponent<tr::SpriteRenderer>().sprite = SpriteFor("mg_phone");
  phone.GetComponent<tr::SpriteRenderer>()->sortingOrder = layer::kMinigameProp;
  AddKey(phone, "space", tr::KeyTouch::Gesture::Tap);
  auto& mp = phone.AddComponent<MinigamePhone>();
  mp.minigameMaster = f.mm.RefTo(&f.mm);
  mp.sndScore = SoundFor("mg_key");
  auto& hand = AddSprite(w, root, "Hand", "mg_phone_hand", kHandAt, layer::kMinigameOver);
  mp.hand = hand.Obj().RefTo();

  // The chat follows the phone's rest place: its nudges are a pixel at most.
  constexpr float kPx = 1.0f / 72;
  const float top = kPhoneAt.y + (kPhoneHalfH - kChatTop) * kPx, bottom = kPhoneAt.y + (kPhoneHalfH - kChatBottom) * kPx;
  const tr::Vec2 chatTop = CanvasAt({kPhoneAt.x, top}), chatBottom = CanvasAt({kPhoneAt.x, bottom});
  const float perPx = chatTop.y - CanvasAt({kPhoneAt.x, top - kPx}).y;
  auto& chat = AddLabel(w, *canvas, "PhoneText", "", {chatTop.x, (chatTop.y + chatBottom.y) / 2},
                        {kChatW * perPx - 24, chatTop.y - chatBottom.y}, kChatFont, {0.1f, 0.08f, 0.16f, 1});
  chat.align = tr::draw::Align::Left;
  chat.shadow = false;
  chat.wrap = true;
  chat.fromTop = true;
  mp.phoneText = chat.RefTo(&chat);
  const tr::Vec2 header = CanvasAt({kPhoneAt.x, kPhoneAt.y + (kPhoneHalfH - kHeaderY) * kPx});
  auto& to = AddLabel(w, *canvas, "PhoneHeader", "MANAGER", {header.x + 20, header.y}, {200, 30}, 3, {1, 1, 1, 1});
  to.shadow = false;

  // Anywhere will do: the finger taps beside the phone.
  const tr::Vec2 beside = CanvasAt({1.2f, -0.45f});
  AddHint(f, *canvas, game.hint, {beside.x, kHintY}, beside, {0, -18});
  return root;
}

}  // namespace scenes::minigame
