#pragma once
// A key that acts as a finger, for scenes played by touch: while the object is active, pressing
// the key makes the gesture at the object's place on the screen, as a finger would.
//   Hold   the finger goes down with the key and lifts when the key is let go.
//   Tap    the finger goes down with the key and lifts in the next frame.
//   Swipe  the finger goes down with the key, moves by `swipe` (world units) in the next frame
//          and lifts in the frame after.
// A key that a bound button takes (World::BindKey) makes no gesture. The fingers have their own
// touch ids, so the mouse (touch 0) still counts as a second finger.
#include <string>

#include "platform/Component.h"
#include "platform/Reflect.h"
#include "platform/Types.h"

namespace tr {

class KeyTouch : public Component {
 public:
  enum class Gesture { Hold, Tap, Swipe };
  std::string key;  // a key name as the backends deliver it ("space", "left", "a")
  Gesture gesture = Gesture::Tap;
  Vec2 swipe{};  // for Swipe: the finger's stroke

  // Touch ids of key fingers start here, far above any finger or the mouse.
  static constexpr int kFirstId = 1 << 20;

  TR_REFLECT(KeyTouch, TR_FIELDS(key, swipe));
};

}  // namespace tr
