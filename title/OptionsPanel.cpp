/*
 * The live Options object holds the values, and the panel keeps no copy of them. A press changes a
 * value there and hands it to Changed, while OnFrame reads the values afresh each frame. Volumes
 * stop at their ends; the switches and named choices go round. Without a live Options, presses and
 * frames do nothing.
 */
#include "title/OptionsPanel.h"

#include <algorithm>

#include "game/GameSound.h"
#include "platform/World.h"

namespace {
// Clamps before scaling, so a stored value out of range still shows 0% to 100%. With ten steps, 8
// gives 8 * 100 / 10 = 80%.
std::string Percent(int tenths) {
  return std::to_string(std::clamp(tenths, 0, Options::kVolumeSteps) * 100 / Options::kVolumeSteps) + "%";
}
}  // namespace

std::string OptionsPanel::SizeName(int size) {
  switch (size) {
    case 1:
      return "LARGE";
    case 2:
      return "LARGEST";
    default:
      return "NORMAL";
  }
}

std::string OptionsPanel::AssistName(int assist) {
  switch (assist) {
    case 1:
      return "85% PACE";
    case 2:
      return "70% PACE";
    default:
      return "OFF";
  }
}

void OptionsPanel::OnFrame() {
  const Options* o = Options::Live();
  if (!o) return;
  // Any value but 1 counts as off, as in the switches below. A list too short for the index gives
  // an empty sprite.
  auto icon = [this](int value) {
    const std::size_t i = value == 1 ? 1 : 0;
    return i < icons.size() ? icons[i] : tr::SpriteRef();
  };
  if (textSoundVolume) textSoundVolume->text = Percent(o->optionsSoundVolume);
  if (textMusicVolume) textMusicVolume->text = Percent(o->optionsMusicVolume);
  if (tickFewerFlashes) tickFewerFlashes->sprite = icon(o->optionsFewerFlashes);
  if (tickLeftHanded) tickLeftHanded->sprite = icon(o->optionsLeftHanded);
  if (textAssist) textAssist->text = AssistName(o->optionsAssist);
  if (textButtonSize) textButtonSize->text = SizeName(o->optionsButtonSize);
}

void OptionsPanel::ButtonSoundVolume(int step) {
  Options* o = Options::Live();
  if (!o) return;
  o->optionsSoundVolume = std::clamp(o->optionsSoundVolume + step, 0, Options::kVolumeSteps);
  Changed(Options::kPrefSoundVolume, o->optionsSoundVolume);
}

void OptionsPanel::ButtonMusicVolume(int step) {
  Options* o = Options::Live();
  if (!o) return;
  o->optionsMusicVolume = std::clamp(o->optionsMusicVolume + step, 0, Options::kVolumeSteps);
  Changed(Options::kPrefMusicVolume, o->optionsMusicVolume);
}

void OptionsPanel::ButtonOptionsFewerFlashes() {
  // The assignment inside the call updates the option first, then passes the new value on to be
  // stored.
  if (Options* o = Options::Live())
    Changed(Options::kPrefFewerFlashes, o->optionsFewerFlashes = o->optionsFewerFlashes == 1 ? 0 : 1);
}

void OptionsPanel::ButtonOptionsLeftHanded() {
  if (Options* o = Options::Live()) Changed(Options::kPrefLeftHanded, o->optionsLeftHanded = o->optionsLeftHanded == 1 ? 0 : 1);
}

void OptionsPanel::ButtonOptionsAssist() {
  Options* o = Options::Live();
  if (!o) return;
  // A value out of range restarts at 0, just as the last level does: with three levels, 2 gives 0
  // and so does a stray 7.
  o->optionsAssist = o->optionsAssist >= 0 && o->optionsAssist < Options::kAssistLevels - 1 ? o->optionsAssist + 1 : 0;
  Changed(Options::kPrefAssist, o->optionsAssist);
}

void OptionsPanel::ButtonOptionsButtonSize() {
  Options* o = Options::Live();
  if (!o) return;
  o->optionsButtonSize =
      o->optionsButtonSize >= 0 && o->optionsButtonSize < Options::kButtonSizes - 1 ? o->optionsButtonSize + 1 : 0;
  Changed(Options::kPrefButtonSize, o->optionsButtonSize);
}

void OptionsPanel::Changed(const char* key, int value) {
  // Stored before the sound check, so the setting is kept even when there is no live GameSound.
  GetWorld().settings.SetInt(key, value);
  if (GameSound* s = GameSound::Live()) {
    s->ApplyLevels();
    s->PlaySound(sndButton);
  }
}
