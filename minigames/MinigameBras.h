#pragma once
// The bras game ("DODGE BRAS ON STAGE!"), the hero on stage: a finger on the left half of the
// screen steps him into the left lane, on the right half into the right one, no finger back to
// the middle. From the scene's start a bra is thrown about every 0.75 s (the first after about
// 1 s), never twice in a row from the same lane. A falling bra that hits him costs 10 points; one
// that falls past him is worth 5 (see Bras).
#include <array>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Physics.h"
#include "platform/Reflect.h"
#include "platform/World.h"

class MinigameMaster;

class MinigameBras : public tr::Behaviour {
 public:
  tr::TemplateRef prefabBras;                            // scene: carries Bras
  tr::Ref<MinigameMaster> minigameMaster;                // scene
  float destinationx = 0;                                // the x he is heading for
  std::array<float, 3> dropPos = {-0.75f, 0.0f, 0.75f};  // the lanes (world x)
  int previousDrop = -1;                                 // lane of the last bra; -1: none yet
  tr::SoundClip sndScore;                                // scene: a bra dodged
  tr::SoundClip sndHurt;                                 // scene: a bra hit
  float braInterval = 60;                                // sixtieths of a second to the next throw

  // Steering, the step towards the lane, and the throwing.
  void OnFrame() override;
  // A bra that can hit and meets him while playing: -10 with a shake; the bra is settled.
  void OnContact(tr::Collider& other) override;

  TR_REFLECT(MinigameBras, TR_FIELDS(prefabBras, minigameMaster, destinationx, (dropPos0, dropPos[0]), (dropPos1, dropPos[1]),
                                     (dropPos2, dropPos[2]), (previousDrop, previousDrop, -1, 2), sndScore, sndHurt,
                                     (braInterval, braInterval, 0, tr::kMaxSeconds)));

 private:
  void Throw();
};
