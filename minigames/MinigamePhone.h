#pragma once
// The phone ("WRITE TO MANAGER!"): every tap anywhere on the screen types the next letter of one
// of five messages (+5); a hand hops to a new key. A tap never ends on a space: a space is typed
// together with the letter after it. Taps after the message is complete still score and move the
// hand; they type nothing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Ui.h"
#include "platform/World.h"

class MinigameMaster;

class MinigamePhone : public tr::Behaviour {
 public:
  tr::Ref<MinigameMaster> minigameMaster;  // scene
  tr::Ref<tr::UiText> phoneText;           // scene: the message typed so far
  tr::Ref<tr::SceneObject> hand;           // scene: the typing hand
  float xdest = 0;                         // where the hand is heading (world units)
  float ydest = 0;
  tr::Vec2 startPos{};             // start-up: the phone's rest position
  std::vector<std::string> blurp;  // creation: the five messages
  int blurpIndex = 0;              // start-up: which message is typed
  int letterIndex = 0;             // characters of the message typed so far
  float heldFor = 0;               // seconds of the assist's held tap not yet repeated
  tr::SoundClip sndScore;          // scene

  // The five messages; none ends with a space.
  [[nodiscard]] static const std::vector<std::string>& Messages();

  void OnCreate() override;
  // Start-up: the hand heads where it is, the phone rests where it is, the screen is cleared
  // and a message is drawn.
  void OnStart() override;
  // Hand and phone ease to their places (per frame); a tap anywhere calls Tapped.
  void OnFrame() override;
  void Tapped();

  TR_REFLECT(MinigamePhone,
             TR_FIELDS(minigameMaster, phoneText, hand, xdest, ydest, startPos, blurp, blurpIndex, letterIndex, sndScore),
             TR_OPS(Tapped));
};
