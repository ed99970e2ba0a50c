#include "minigames/MinigameMaster.h"
#include "minigames/MinigameTapball.h"
#include "scenes/Content.h"
#include "scenes/Layers.h"
#include "scenes/Tapball.h"

namespace scenes {

namespace {
constexpr float kRadius = 7.0f / 72;  // the picture's ball, in its own units before the growth
}  // namespace

tr::SceneObject& AddTapball(tr::World& w, tr::SceneObject& parent, MinigameMaster* frame) {
  tr::SceneObject& ball = w.CreateObject("Tapball", &parent);
  ball.localScale = {0, 0, 0};  // it grows in
  auto& r = ball.AddComponent<tr::SpriteRenderer>();
  r.sprite = SpriteFor("mg_tapball");
  r.sortingOrder = layer::kTapball;
  auto& c = ball.AddComponent<tr::Collider>();
  c.shape = tr::Collider::Shape::Circle;
  c.radius = kRadius;
  auto& t = ball.AddComponent<MinigameTapball>();
  if (frame) t.handler = frame->RefTo(frame);
  return ball;
}

}  // namespace scenes
