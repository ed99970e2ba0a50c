#pragma once
// The names keys and controller buttons are delivered under; the game binds its on-screen buttons to these
// names (space/up: jump, f/x: beam, return: OK, escape: back;
// left/right and a/d steer and swipe in the minigames).
#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

#include <string_view>

namespace tr::sdl {

class InputMap {
 public:
  // The key's name, or empty for a key the game does not use.
  [[nodiscard]] static std::string_view KeyName(SDL_Keycode key);
  // The key name a controller button stands for, or empty.
  [[nodiscard]] static std::string_view ButtonName(SDL_GameControllerButton button);
  // F11 and Alt+Enter switch fullscreen; they are the window's and never reach the game.
  [[nodiscard]] static bool IsFullscreenToggle(SDL_Keycode key, Uint16 mod);
};

}  // namespace tr::sdl
