// The options page's comfort settings: the volumes, the switches and the button size, as stored
// and read back, and what a damaged stored value reads as.
#include <gtest/gtest.h>

#include <vector>

#include "title/OptionsPanel.h"
#include "title/TitleRig.h"

namespace {

using trtest::TitleRig;

// Looks the panel up afresh on every call and dereferences the result unchecked, so the title
// scene must be loaded.
OptionsPanel& Panel(const TitleRig& rig) { return *rig.world.FindFirst<OptionsPanel>(); }

// Volumes are whole steps from 0 to 10, shown as tens of percent. The test clicks past both ends
// to see them hold, then compares the option, the stored value, the heard level and the label.
TEST(OptionsPanel, VolumesStepByTenthsHeldToTheirRangeStoredAndHeard) {
  TitleRig rig;
  rig.AnswerWinner(std::nullopt);
  rig.Click("ButtonMenu2");
  Options& o = rig.master->options;
  const tr::AudioSource& fx = *rig.master->sound.aso;
  ASSERT_EQ(o.optionsSoundVolume, 10);

  rig.Click("ButtonSoundLouder");  // already at the top
  EXPECT_EQ(o.optionsSoundVolume, 10);
  // Twelve clicks from 10 are two more than it takes to reach 0, so the last two try the lower
  // stop.
  for (int i = 0; i < 12; ++i) rig.Click("ButtonSoundQuieter");
  EXPECT_EQ(o.optionsSoundVolume, 0);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(rig.world.settings.GetInt(Options::kPrefSoundVolume, -1), 0);
  EXPECT_EQ(fx.Level(), 0);
  EXPECT_EQ(Panel(rig).textSoundVolume->text, "0%");

  rig.Click("ButtonSoundLouder");
  rig.Click("ButtonSoundLouder");
  rig.Click("ButtonSoundLouder");
  EXPECT_EQ(rig.world.settings.GetInt(Options::kPrefSoundVolume, -1), 3);
  // Three clicks up from 0 store 3, which is heard as 3 / 10 = 0.3.
  EXPECT_FLOAT_EQ(fx.Level(), 0.3f);
  EXPECT_EQ(fx.Volume(), 1) << "the level is the listener's: the rules' volume reads back as set";
  EXPECT_EQ(Panel(rig).textSoundVolume->text, "30%");

  rig.Click("ButtonMusicQuieter");
  EXPECT_EQ(rig.world.settings.GetInt(Options::kPrefMusicVolume, -1), 9);
  EXPECT_EQ(Panel(rig).textMusicVolume->text, "90%");
  EXPECT_EQ(o.optionsSoundVolume, 3) << "each volume keeps to its own kind";
}

TEST(OptionsPanel, SwitchesAndTheButtonSizeAreStoredAndComeBackOnTheNextVisit) {
  TitleRig rig;
  rig.AnswerWinner(std::nullopt);
  rig.Click("ButtonMenu2");
  const OptionsPanel& p = Panel(rig);
  for (const char* b : {"ButtonOptionsFewerFlashes", "ButtonOptionsLeftHanded"}) rig.Click(b);
  EXPECT_EQ(p.tickFewerFlashes->sprite, p.icons[1]);
  EXPECT_EQ(p.tickLeftHanded->sprite, p.icons[1]);

  struct Cycle {
    const char* button;
    // A reference to the panel's own field, so the text is read from the live label after each
    // click.
    const tr::Ref<tr::UiText>& text;
    std::vector<const char*> names;
  };
  // Each click moves one choice on and wraps. The size goes 1, 2, 0, 1 and the pace 1, 2, 0, 1, 2,
  // so both end away from 0 and the later read-back cannot pass on defaults.
  for (const Cycle& c : {Cycle{"ButtonOptionsButtonSize", p.textButtonSize, {"LARGE", "LARGEST", "NORMAL", "LARGE"}},
                         Cycle{"ButtonOptionsAssist", p.textAssist, {"85% PACE", "70% PACE", "OFF", "85% PACE", "70% PACE"}}}) {
    for (const char* want : c.names) {
      rig.Click(c.button);
      EXPECT_EQ(c.text->text, want) << c.button;
    }
  }
  EXPECT_TRUE(rig.master->options.AssistedGame());

  // Clears the options in memory, so what the next visit shows can come only from the stored
  // settings.
  rig.master->options = Options{};
  rig.Revisit();
  const Options& o = rig.master->options;
  EXPECT_EQ(o.optionsFewerFlashes, 1);
  EXPECT_EQ(o.optionsLeftHanded, 1);
  EXPECT_EQ(o.optionsAssist, 2);
  EXPECT_FLOAT_EQ(o.AssistPace(), 0.7f);
  EXPECT_EQ(o.optionsButtonSize, 1);
  EXPECT_FLOAT_EQ(o.ButtonScale(), 1.25f);
}

// A hand-edited or damaged settings file must not give a silent, huge or unknown option.
TEST(OptionsPanel, StoredValuesOutOfTheirRangeReadAsTheDefaults) {
  // The member pointer lets one loop check a different option in each row.
  struct Case {
    const char* key;
    int stored;
    int Options::*field;
    int want;
  };
  // The rows sit on both sides of the limits. A music volume of -1 reads as 10, not 0, which shows
  // that a bad value is replaced by the default and not moved to the nearest end.
  const Case cases[] = {
      {Options::kPrefSoundVolume, 7, &Options::optionsSoundVolume, 7},
      {Options::kPrefSoundVolume, 11, &Options::optionsSoundVolume, 10},
      {Options::kPrefMusicVolume, -1, &Options::optionsMusicVolume, 10},
      {Options::kPrefMusicVolume, 0, &Options::optionsMusicVolume, 0},
      {Options::kPrefFewerFlashes, 2, &Options::optionsFewerFlashes, 0},
      {Options::kPrefLeftHanded, 1, &Options::optionsLeftHanded, 1},
      {Options::kPrefButtonSize, 2, &Options::optionsButtonSize, 2},
      {Options::kPrefButtonSize, 3, &Options::optionsButtonSize, 0},
      {Options::kPrefAssist, -7, &Options::optionsAssist, 0},
      {Options::kPrefAssist, 2, &Options::optionsAssist, 2},
      {Options::kPrefAssist, 3, &Options::optionsAssist, 0},
  };
  TitleRig rig;
  for (const Case& c : cases) {
    // Writes past the panel, straight into the settings. The rig is shared by the rows, which
    // works because each row stores its own key before loading.
    rig.world.settings.SetInt(c.key, c.stored);
    rig.master->LoadPrefs();
    EXPECT_EQ(rig.master->options.*c.field, c.want) << c.key << " = " << c.stored;
  }
}

}  // namespace
