#pragma once
// The options page's comfort settings beside the sounds and music switches: the two volumes, a
// switch for fewer flashes, the left-handed layout, the size of the run's buttons and the assist. Each press
// changes the master's options, stores them at once and clicks; the frame step shows the values.
#include <string>
#include <vector>

#include "game/Options.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"

class OptionsPanel : public tr::Behaviour {
 public:
  tr::Ref<tr::UiText> textSoundVolume, textMusicVolume;   // scene: "80%"
  tr::Ref<tr::UiImage> tickFewerFlashes, tickLeftHanded;  // scene
  tr::Ref<tr::UiText> textButtonSize;                     // scene: the size's name
  tr::Ref<tr::UiText> textAssist;                         // scene: the assist's name
  std::vector<tr::SpriteRef> icons;                       // scene: [0] off, [1] on
  tr::SoundClip sndButton;                                // scene

  void OnFrame() override;

  // A volume one tenth up (step 1) or down (-1), held to 0..10.
  void ButtonSoundVolume(int step);
  void ButtonMusicVolume(int step);
  void ButtonOptionsFewerFlashes();
  void ButtonOptionsLeftHanded();
  // Normal, large, largest, then normal again.
  void ButtonOptionsButtonSize();
  // Off, 85% pace, 70% pace, then off again.
  void ButtonOptionsAssist();

  // The names the size button shows, by `Options::optionsButtonSize`.
  [[nodiscard]] static std::string SizeName(int size);
  // The names the assist button shows, by `Options::optionsAssist`.
  [[nodiscard]] static std::string AssistName(int assist);

  TR_REFLECT(OptionsPanel,
             TR_FIELDS(textSoundVolume, textMusicVolume, tickFewerFlashes, tickLeftHanded, textButtonSize, textAssist, icons,
                       sndButton),
             TR_OPS((ButtonSoundLouder, ButtonSoundVolume(1)), (ButtonSoundQuieter, ButtonSoundVolume(-1)),
                    (ButtonMusicLouder, ButtonMusicVolume(1)), (ButtonMusicQuieter, ButtonMusicVolume(-1)),
                    ButtonOptionsFewerFlashes, ButtonOptionsLeftHanded, ButtonOptionsAssist, ButtonOptionsButtonSize));

 private:
  // Stores the option's new value and clicks, at the levels the change has just set.
  void Changed(const char* key, int value);
};
