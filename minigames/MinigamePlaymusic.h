#pragma once
// The record player ("PLAY MUSIC!"): every tap (+5) hits the deck with the hand, spins the disc
// up, raises the volume bar and bumps the machine; bar and disc run down again every frame. The
// score never depends on them: they are the player's feedback.
#include <string_view>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/World.h"

class MinigameMaster;

class MinigamePlaymusic : public tr::Behaviour {
 public:
  tr::Ref<MinigameMaster> minigameMaster;  // scene
  tr::SoundClip sndScore;                  // scene
  tr::Ref<tr::SpriteRenderer> volumeBar;   // scene: drawn 0.21 wide and `volume` high
  float volume = 0;                        // 0 to 0.61
  tr::Ref<tr::SceneObject> disc;           // scene: the record
  float discSpeed = 0;                     // degrees per frame, 0 to 20 when it turns
  float heldFor = 0;                       // seconds of the assist's held tap not yet repeated
  tr::Ref<tr::SpriteAnimator> hand1;       // scene: plays "Anim_dj_hand"
  tr::Ref<tr::SceneObject> machine;        // scene: the deck, resting at y -0.1

  static constexpr float kVolumeMax = 0.61f;
  static constexpr float kSpeedMax = 20.0f;
  static constexpr const char* kAnimHand = "Anim_dj_hand";

  // Per frame: bar and disc run down, the disc turns, the machine sinks back; the primary
  // pointer going down calls Tapped.
  void OnFrame() override;
  void Tapped();

  TR_REFLECT(MinigamePlaymusic, TR_FIELDS(minigameMaster, sndScore, volumeBar, volume, disc, discSpeed, hand1, machine),
             TR_OPS(Tapped));
};
