#pragma once
// Pictures, their renderers and animators.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/Types.h"
#include "platform/draw/Image.h"

namespace tr {

inline constexpr float kPixelsPerUnit = 72.0f;

struct Sprite {
  std::string name;
  draw::Image image;
  float pivotX = 0, pivotY = 0;  // art pixels from the top-left
  [[nodiscard]] Vec2 SizeUnits() const { return {image.w / kPixelsPerUnit, image.h / kPixelsPerUnit}; }
};
using SpriteRef = std::shared_ptr<const Sprite>;

// Draws a sprite at its object's position, scale and rotation. Shown while enabled and active.
class SpriteRenderer : public Component {
 public:
  SpriteRef sprite;
  Color color{};
  // Drawn size in world units; zero means the sprite's own size.
  Vec2 size{};
  bool flipX = false;
  int sortingOrder = 0;
  TR_REFLECT(SpriteRenderer, TR_FIELDS(color, flipX, sortingOrder, sprite));
};

struct AnimEventDef {
  int frame = 0;
  std::string op;
};

struct AnimState {
  std::string name;
  std::vector<SpriteRef> frames;
  float fps = 10;
  bool loop = true;
  std::vector<AnimEventDef> events;
  [[nodiscard]] float Length() const { return fps > 0 && !frames.empty() ? frames.size() / fps : 0.0f; }
};

// Plays named states on the first SpriteRenderer of its object. Advanced once a frame after the
// sequences and before the late frame steps, by frame time × speed. An event fires when its frame
// is first shown and calls CallOperation(op) on every behaviour of the object; one that no
// behaviour handles is logged, once per state and operation.
// The log line of an animation event that reached no behaviour (UiImageAnimator's too).
void LogUnhandledEvent(const SceneObject& obj, std::string_view state, std::string_view op);

class SpriteAnimator : public Component {
 public:
  std::vector<std::shared_ptr<const AnimState>> states;
  std::string startState;  // played when the animator first runs
  float speed = 1;

  // Starts the state from the given normalised time (0 = its beginning). An unknown name changes
  // nothing and is logged, once per name.
  void Play(std::string_view state, float normalizedTime = 0);
  [[nodiscard]] const std::string& CurrentState() const;
  // Time in the state divided by its length: keeps growing past 1 (a loop's whole part counts laps).
  [[nodiscard]] float NormalizedTime() const;
  [[nodiscard]] bool IsInState(std::string_view state) const { return CurrentState() == state; }

  void Step(float dt);  // engine use
  TR_REFLECT(SpriteAnimator, TR_FIELDS((speed, speed, -100, 100), (state, CurrentState())));

 private:
  bool PlayKnown(std::string_view state, float normalizedTime);
  void Apply();
  void FireEvents(float from, float to, bool includeFrom);
  std::shared_ptr<const AnimState> current_;
  float time_ = 0;
  bool begun_ = false;
};

}  // namespace tr
