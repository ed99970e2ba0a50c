#pragma once
// Touches as the game reads them. Screen positions are in screen pixels of the 1280x720 logical
// screen, origin bottom-left. The mouse is touch 0.
#include <string>
#include <vector>

#include "platform/Types.h"

namespace tr {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{};
  Vec2 deltaPosition{};  // movement since the previous frame
};

// Input events as a backend or a script delivers them; applied at the start of the next frame.
struct InputEvent {
  // Focus: the window gained (down) or lost the player's attention.
  enum class Kind { Touch, Key, Button, Text, Typed, Backspace, Focus };
  Kind kind = Kind::Touch;
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{};
  std::string name;  // key name, button object name, or input object name
  bool down = false;
  std::string action;  // Button: "press", "release", "click"
  std::string text;    // Text / Typed
};

inline constexpr float kScreenWidth = 1280.0f;
inline constexpr float kScreenHeight = 720.0f;

}  // namespace tr
