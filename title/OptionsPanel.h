#pragma once
// The options page's comfort settings beside the sounds and music switches: the two volumes, a
// calm screen, the left-handed layout, the size of the run's buttons and the assist. Each press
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
  tr::Ref<tr::UiText> textSoundVolume, textMusicVolume;       // scene: "80%"
  tr::Ref<tr::UiImage> tickCalm, tickLeftHanded, tickAssist;  // scene
  tr::Ref<tr::UiText> textButtonSize;                         // scene: the size's name
  std::vector<tr::SpriteRef> icons;                           // scene: [0] off, [1] on
  tr::SoundClip sndButton;                                    // scene

  void OnFrame() override;

  // A volume one tenth up (step 1) or down (-1), held to 0..10.
  void ButtonSoundVolume(int step);
  void ButtonMusicVolume(int step);
  void ButtonOptionsCalm();
  void ButtonOptionsLeftHanded();
  void ButtonOptionsAssist();
  // Normal, large, largest, then normal again.
  void ButtonOptionsButtonSize();

  // The names the size button shows, by `Options::optionsButtonSize`.
  [[nodiscard]] static std::string SizeName(int size);

  TR_REFLECT(OptionsPanel,
             TR_FIELDS(textSoundVolume, textMusicVolume, tickCalm, tickLeftHanded, tickAssist, textButtonSize, icons, sndButton),
             TR_OPS((ButtonSoundLouder, ButtonSoundVolume(1)), (ButtonSoundQuieter, ButtonSoundVolume(-1)),
                    (ButtonMusicLouder, ButtonMusicVolume(1)), (ButtonMusicQuieter, ButtonMusicVolume(-1)), ButtonOptionsCalm,
                    ButtonOptionsLeftHanded, ButtonOptionsAssist, ButtonOptionsButtonSize));

 private:
  // Stores the option's new value and clicks, at the levels the change has just set.
  void Changed(const char* key, int value);
};
