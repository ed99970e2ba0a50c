// The autographs game: Tamu at a signing desk on the left, a fan at the desk holding out a
// notepad, the queue of fans behind on the red carpet.
#include "minigames/MinigameFan.h"
#include "minigames/MinigameMaster.h"
#include "platform/KeyTouch.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/MinigameParts.h"
#include "scenes/Scenes.h"

namespace scenes::minigame {

namespace {
constexpr float kFloorTop = -0.5f;
constexpr tr::Vec2 kDeskAt{-0.85f, -0.28f};  // the desk's top middle
constexpr tr::Vec2 kTamuAt{-0.95f, -0.42f};  // his feet, behind the desk
constexpr tr::Vec2 kFanAt{0.2f, -0.51f};     // the fan's chest; its feet are 0.29 lower
constexpr float kQueueX[] = {0.9f, 1.5f, 2.1f};
constexpr float kQueueStepY = 0.04f;  // the queue stands a little further back
constexpr tr::Vec2 kFanBox{0.3f, 0.56f};
constexpr float kTorso = 0.03f;  // above the chest: where the key taps
}  // namespace

tr::SceneObject& BuildFanGame(const Frame& f, const Game& game) {
  tr::World& w = f.w;
  tr::SceneObject* canvas = nullptr;
  tr::SceneObject& root = GameRoot(f, game.behaviour, canvas);

  AddSprite(w, root, "Carpet", "mg_fan_floor", {0, kFloorTop}, layer::kMinigameFloor);
  auto& desk = AddSprite(w, root, "Desk", "story_desk", kDeskAt, layer::kMinigameProp);
  desk.sprite = SpriteWithPivot("story_desk", static_cast<float>(desk.sprite->image.w) / 2, 0);
  AddSprite(w, root, "Tamu", "tamu_run_0", kTamuAt, layer::kMinigameBack);
  for (int i = 2; i >= 0; --i)
    AddSprite(w, root, "Queue" + std::to_string(i), "mg_fan_queue_" + std::to_string(i),
              {kQueueX[i], kFanAt.y + kQueueStepY * static_cast<float>(i + 1)}, layer::kMinigameBack + 1 - i);

  tr::SceneObject& fan = w.CreateObject("Fan", &root);
  fan.localPosition = {kFanAt.x, kFanAt.y, 0};
  auto& body = fan.AddComponent<tr::SpriteRenderer>();
  body.sortingOrder = layer::kMinigamePlayer;
  AddAnimator(fan, {"Anim_fan_in", "Anim_fan_out"});
  auto& box = fan.AddComponent<tr::Collider>();
  box.size = kFanBox;
  auto& mf = fan.AddComponent<MinigameFan>();
  mf.minigameMaster = f.mm.RefTo(&f.mm);
  mf.face = {SpriteFor("mg_fan_face_wait"), SpriteFor("mg_fan_face_happy")};
  auto& face = AddSprite(w, fan, "Face", "mg_fan_face_wait", {0, 0}, layer::kMinigameOver);
  mf.faceRenderer = face.RefTo(&face);
  auto& sig = AddSprite(w, fan, "Signature", "mg_fan_signature", {0, 0}, layer::kMinigameOver + 1);
  mf.signatureRenderer = sig.RefTo(&sig);
  mf.sndScore = SoundFor("mg_sign");
  tr::SceneObject& tapAt = w.CreateObject("FanTapPoint", &fan);
  tapAt.localPosition = {0, kTorso, 0};
  AddKey(tapAt, "space", tr::KeyTouch::Gesture::Tap);

  const tr::Vec2 torso = CanvasAt({kFanAt.x, kFanAt.y + kTorso});
  // The words sit right of Tamu, over the queue, so his face stays in sight.
  constexpr float kHintX = 800;  // the words' middle, canvas units from the left
  AddHint(f, *canvas, game.hint, {kHintX, kHintY}, {torso.x + 10, torso.y - 10}, {0, -18});
  return root;
}

}  // namespace scenes::minigame
