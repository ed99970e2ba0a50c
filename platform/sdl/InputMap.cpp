/*
 * Translates SDL keys and controller buttons into a shared set of names through fixed switches,
 * with no state. The returned views point at string literals, so they stay valid for the whole
 * run.
 */
#include "platform/sdl/InputMap.h"

namespace tr::sdl {

std::string_view InputMap::KeyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_SPACE:
      return "space";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_a:
      return "a";
    case SDLK_d:
      return "d";
    case SDLK_f:
      return "f";
    case SDLK_x:
      return "x";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "return";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return "escape";  // the phone's back key
    case SDLK_BACKSPACE:
      return "backspace";
    default:
      return {};
  }
}

// Uses the keyboard's names where the action is the same, so A and the space key both give
// "space". "start" has no key of its own in KeyName.
std::string_view InputMap::ButtonName(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "space";
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "f";
    case SDL_CONTROLLER_BUTTON_START:
      return "start";  // pauses a run in play, otherwise as Enter
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return "escape";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "up";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "right";
    default:
      return {};
  }
}

// Either Alt key counts. KeyName sees no modifiers and still gives "return" for Alt+Enter, so this
// test has to come first to keep the chord from the game.
bool InputMap::IsFullscreenToggle(SDL_Keycode key, Uint16 mod) {
  if (key == SDLK_F11) return true;
  return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0;
}

}  // namespace tr::sdl
