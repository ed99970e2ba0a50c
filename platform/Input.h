#pragma once
// Touches as the game reads them. Screen positions are in screen pixels of the 1280x720 logical
// screen, origin bottom-left. The mouse is touch 0.
#include <functional>
#include <string>
#include <utility>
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
  // Focus: the window gained (down) or lost the player's attention. Call: `call` runs at this
  // event's place in the input phase (a replay presses a button that is not on its screen this way).
  enum class Kind { Touch, Key, Button, Text, Typed, Backspace, Wheel, Focus, Call };
  Kind kind = Kind::Touch;
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{};
  std::string name;  // key name, button object name, or input object name
  bool down = false;
  std::string action;  // Button: "press", "release", "click"
  std::string text;    // Text / Typed
  float wheel = 0;     // Wheel: notches, positive away from the player (scrolling up); `down`: Ctrl held
  std::function<void()> call;
};

// The events backends build most.
[[nodiscard]] inline InputEvent TouchEvent(int id, TouchPhase phase, Vec2 position) {
  InputEvent e;
  e.kind = InputEvent::Kind::Touch;
  e.id = id;
  e.phase = phase;
  e.position = position;
  return e;
}

[[nodiscard]] inline InputEvent KeyEvent(std::string name, bool down) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.name = std::move(name);
  e.down = down;
  return e;
}

inline constexpr float kScreenWidth = 1280.0f;
inline constexpr float kScreenHeight = 720.0f;

}  // namespace tr
