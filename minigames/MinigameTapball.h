#pragma once
// The tap ball: a toy for waiting. It grows to full size; a tap on it (on any collider) makes it
// vanish and pop up again somewhere else. No points, no end. It waits while its frame is not
// playing ("READY?"); with no frame (a page that only waits) it always plays. It never looks at
// scene transitions. Its place and jumps are in its parent's space.
#include <string_view>

#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/World.h"

class MinigameMaster;

class MinigameTapball : public tr::Behaviour {
 public:
  tr::Ref<MinigameMaster> handler;  // scene; none: always playing

  static constexpr float kFullScale = 2.5f;

  // Grows (per frame); a tap that hits a collider calls Jump.
  void OnFrame() override;
  // Gone to nothing, and somewhere else: x in -1..1, y in -0.4..0.4.
  void Jump();

  TR_REFLECT(MinigameTapball, TR_FIELDS(handler), TR_OPS(Jump));
};
