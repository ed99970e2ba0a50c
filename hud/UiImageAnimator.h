#pragma once
// Plays named animation states on the UI image of its object, the way SpriteAnimator does for a
// SpriteRenderer: frames at the state's rate, held on the last frame when not looping, events
// calling an operation on this object's behaviours when their frame is first shown.
// Stepped in its frame step, by frame time × speed.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"
#include "platform/World.h"

class UiImageAnimator : public tr::Behaviour {
 public:
  std::vector<std::shared_ptr<const tr::AnimState>> states;  // scene
  float speed = 1;

  // Starts the state from the given normalised time (0 = its beginning; 1 = already finished).
  // Unknown names are ignored.
  void Play(std::string_view state, float normalizedTime = 0);
  [[nodiscard]] const std::string& CurrentState() const;
  // Time in the state divided by its length; keeps growing past 1.
  [[nodiscard]] float NormalizedTime() const;
  // The frame index shown now, or -1 with no state.
  [[nodiscard]] int FrameIndex() const;

  void OnFrame() override;

  TR_REFLECT(UiImageAnimator, TR_FIELDS((speed, speed, -100, 100), (state, CurrentState())));

 private:
  [[nodiscard]] long FrameCount(float t) const;  // frames begun by time t, laps included
  void Apply();
  void FireEvents(long fromFrame, long toFrame);
  std::shared_ptr<const tr::AnimState> current_;
  float time_ = 0;
};
