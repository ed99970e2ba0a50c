#pragma once
// Autographs ("GIVE AUTOGRAPHS!"): one fan at a time stands at the desk holding out an item;
// tapping the fan signs it (+5). The fan's animation states pace the game: the entry state ends
// by calling BecomeTappable, the exit "Anim_fan_out" calls ResetSelf, which turns the leaving fan
// into the next one, and then walks that one in and calls BecomeTappable again.
//
// The fan walks up from the queue while it comes in and leaves towards the front after signing;
// the walk is only the picture's, the rules never look at where the fan stands.
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Physics.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/World.h"

class MinigameMaster;

class MinigameFan : public tr::Behaviour {
 public:
  tr::Ref<MinigameMaster> minigameMaster;         // scene
  tr::Ref<tr::SpriteRenderer> faceRenderer;       // scene
  std::vector<tr::SpriteRef> face;                // scene: [0] waiting, [1] happy
  tr::Ref<tr::SpriteRenderer> signatureRenderer;  // scene: the autograph on the item
  bool canTap = false;                            // in place and unsigned
  tr::Ref<tr::Collider> bc;                       // start-up: the object's own; the tap area
  tr::Ref<tr::SpriteAnimator> animator;           // start-up: the object's own
  tr::SoundClip sndScore;                         // scene

  static constexpr const char* kAnimOut = "Anim_fan_out";

  // Start-up: takes the object's own collider and animator, hides the autograph, and places the
  // fan at the head of the queue, from where its entry walks it to the desk.
  void OnStart() override;
  // A tap on the fan's collider calls Tapped; the walk.
  void OnFrame() override;
  // Signs the waiting fan: happy face, autograph, "Anim_fan_out", +5. Ignored when the fan is not
  // waiting, the frame is not playing or a transition runs.
  void Tapped();
  // From the entry animation: the fan stands ready.
  void BecomeTappable();
  // From the exit animation: the leaving fan becomes the next, unsigned one.
  void ResetSelf();

  TR_REFLECT(MinigameFan, TR_FIELDS(minigameMaster, faceRenderer, face, signatureRenderer, canTap, bc, animator, sndScore),
             TR_OPS(Tapped, BecomeTappable, ResetSelf));

 private:
  tr::Vec3 standAt{};  // at the desk: where the scene placed the fan
  bool leaving = false;
  float leftFor = 0;  // seconds since it was signed
};
