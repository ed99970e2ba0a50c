/*
 * Checks the two halves of desktop input separately. InputMap turns key codes and controller
 * buttons into the names the game listens for, without keeping state. HeldKeys remembers which
 * source holds which name, so that a name held by several sources gives one press and one release.
 * A source is a group plus a code, and a name goes up only when its last source lets go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/HeldKeys.h"
#include "platform/sdl/InputMap.h"

namespace {

using tr::sdl::HeldKeys;
using tr::sdl::InputMap;

TEST(SdlInputMap, KeysTheGameUsesHaveTheirNamesAndOthersNone) {
  // Several keys may share a name, as both enter keys do, and an empty name means the key has no
  // mapping.
  const std::pair<SDL_Keycode, const char*> cases[] = {
      {SDLK_SPACE, "space"},
      {SDLK_UP, "up"},
      {SDLK_DOWN, "down"},
      {SDLK_LEFT, "left"},
      {SDLK_RIGHT, "right"},
      {SDLK_a, "a"},
      {SDLK_d, "d"},
      {SDLK_f, "f"},
      {SDLK_x, "x"},
      {SDLK_RETURN, "return"},
      {SDLK_KP_ENTER, "return"},
      {SDLK_ESCAPE, "escape"},
      {SDLK_BACKSPACE, "backspace"},
      {SDLK_q, ""},
      {SDLK_F11, ""},
      {SDLK_LALT, ""},
  };
  for (const auto& [key, name] : cases) EXPECT_EQ(InputMap::KeyName(key), name) << "keycode " << key;
}

TEST(SdlInputMap, ControllerButtonsStandForKeys) {
  // Some buttons give the same names as keys, so a pad and a keyboard can hold one name together,
  // which is the case HeldKeys handles. D-pad down has no name here, although the down arrow key
  // has one.
  const std::pair<SDL_GameControllerButton, const char*> cases[] = {
      {SDL_CONTROLLER_BUTTON_A, "space"},         {SDL_CONTROLLER_BUTTON_X, "f"},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "f"}, {SDL_CONTROLLER_BUTTON_START, "start"},
      {SDL_CONTROLLER_BUTTON_B, "escape"},        {SDL_CONTROLLER_BUTTON_BACK, "escape"},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},      {SDL_CONTROLLER_BUTTON_Y, ""},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ""},   {SDL_CONTROLLER_BUTTON_DPAD_DOWN, ""},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
  };
  for (const auto& [button, name] : cases) EXPECT_EQ(InputMap::ButtonName(button), name) << button;
}

// F11 works with or without shift, while either enter key needs an alt key, left or right. Plain
// enter has to stay free because it is also the "return" key.
TEST(SdlInputMap, FullscreenToggleIsF11OrAltEnter) {
  EXPECT_TRUE(InputMap::IsFullscreenToggle(SDLK_F11, KMOD_NONE));
  EXPECT_TRUE(InputMap::IsFullscreenToggle(SDLK_F11, KMOD_LSHIFT));
  EXPECT_TRUE(InputMap::IsFullscreenToggle(SDLK_RETURN, KMOD_LALT));
  EXPECT_TRUE(InputMap::IsFullscreenToggle(SDLK_KP_ENTER, KMOD_RALT));
  EXPECT_FALSE(InputMap::IsFullscreenToggle(SDLK_RETURN, KMOD_NONE));
  EXPECT_FALSE(InputMap::IsFullscreenToggle(SDLK_RETURN, KMOD_LCTRL));
  EXPECT_FALSE(InputMap::IsFullscreenToggle(SDLK_SPACE, KMOD_LALT));
}

// Scancodes and button numbers are separate ranges that can overlap, so the group is what tells
// their sources apart.
constexpr std::uint32_t kPad = 1;  // a controller's group

// Press is true only when the name goes from up to down, and Release returns the name only when it
// goes back up. In between, repeats and second sources change nothing that the game would see.
TEST(SdlHeldKeys, ANameSharedBySourcesGoesDownOnceAndUpWithTheLast) {
  HeldKeys h;
  EXPECT_TRUE(h.Press(HeldKeys::kKeyboard, SDL_SCANCODE_SPACE, "space"));
  EXPECT_FALSE(h.Press(HeldKeys::kKeyboard, SDL_SCANCODE_SPACE,
                       "space"));  // the same source again
  EXPECT_FALSE(h.Press(kPad, SDL_CONTROLLER_BUTTON_A, "space"));
  EXPECT_EQ(h.Release(HeldKeys::kKeyboard, SDL_SCANCODE_SPACE),
            "");  // the pad still holds it
  EXPECT_EQ(h.Release(kPad, SDL_CONTROLLER_BUTTON_A), "space");
  EXPECT_EQ(h.Release(kPad, SDL_CONTROLLER_BUTTON_A), "");  // not held any more
  EXPECT_TRUE(h.Press(kPad, SDL_CONTROLLER_BUTTON_A, "space"));
}

TEST(SdlHeldKeys, UnpluggingOrLosingFocusLetsGoOfWhatWasHeld) {
  HeldKeys h;
  ASSERT_TRUE(h.Press(kPad, SDL_CONTROLLER_BUTTON_X, "f"));
  ASSERT_FALSE(h.Press(kPad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "f"));
  // HeldKeys keeps whatever name it is given; the pad uses "return" here so that it overlaps with
  // the keyboard's enter key below.
  ASSERT_TRUE(h.Press(kPad, SDL_CONTROLLER_BUTTON_START, "return"));
  ASSERT_TRUE(h.Press(HeldKeys::kKeyboard, SDL_SCANCODE_SPACE, "space"));
  ASSERT_FALSE(h.Press(HeldKeys::kKeyboard, SDL_SCANCODE_RETURN, "return"));

  // "return" is still held on the keyboard, so only "f" goes up with the pad.
  EXPECT_EQ(h.ReleaseGroup(kPad), std::vector<std::string>{"f"});
  // True again, because releasing the group forgot both pad buttons that held "f". It also puts
  // "f" back for the ReleaseAll check.
  EXPECT_TRUE(h.Press(kPad, SDL_CONTROLLER_BUTTON_X, "f"));

  std::vector<std::string> all = h.ReleaseAll();
  // Sorted so that the check doesn't depend on the order in which names are let go.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{"f", "return", "space"}));
  EXPECT_TRUE(h.ReleaseAll().empty());
  EXPECT_EQ(h.Release(HeldKeys::kKeyboard, SDL_SCANCODE_SPACE),
            "");  // its key-up comes late: nothing
}

}  // namespace
