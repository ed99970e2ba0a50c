#pragma once
// The mail game ("SORT THE MAIL!"), one letter: it drops in from the top to the middle, waits
// for a swipe, flies out to the side it was swiped to and, once past ±2.3, makes the next letter
// from its template and goes. Kind 1 letters belong on the left, kind 0 letters on the right: a
// correct swipe +10, a wrong one -10 with a shake. A letter still dropping in (above y 0.1) reads
// no touch, and a swiped letter none again.
//
// A swipe is read from the touch's phases while exactly one finger is down: where it began,
// its offset at its last move, and its end, which judges that offset (beyond ±0.2 in x).
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/World.h"

class MinigameMaster;

class MinigamePostcards : public tr::Behaviour {
 public:
  tr::Ref<MinigameMaster> minigameMaster;  // start-up: from the object named "MinigameMaster"
  std::vector<tr::SpriteRef> allSprites;   // template: the looks of kind 0 and kind 1
  tr::TemplateRef letterPrefab;            // template: the next letter
  tr::SoundClip sndScore;                  // template: a correct swipe
  tr::SoundClip sndHurt;                   // template: a wrong swipe
  bool active = false;                     // arrived: can be swiped
  bool chosen = false;                     // swiped
  float destinationx = 0;                  // the x it is heading for
  int type = 0;                            // start-up: the kind, 0 or 1
  tr::Ref<tr::SpriteRenderer> sr;          // start-up: the object's own
  tr::Vec3 touchStart{};                   // world point where the current touch began
  tr::Vec3 touchDir{};                     // the touch's world offset from touchStart at its last move

  static constexpr float kNextX = 0, kNextY = 1.22f;  // where the next letter is made

  void OnStart() override;
  // Move, leave, arrive, then read the swipe.
  void OnFrame() override;
  // Reads the one finger's touch; its end settles the letter if it went far enough sideways.
  void Swiping();

  TR_REFLECT(MinigamePostcards,
             TR_FIELDS(minigameMaster, allSprites, letterPrefab, sndScore, sndHurt, active, chosen, destinationx, type, sr,
                       (touchStartX, touchStart.x), (touchStartY, touchStart.y), (touchDirX, touchDir.x),
                       (touchDirY, touchDir.y)),
             TR_OPS(Swiping));

 private:
  void Settle(bool left);
};
