#pragma once
// Which physical sources (keyboard keys, controller buttons) hold which key names, so a name goes down once
// when its first source is pressed and up once when its last is let go. Several sources share names (A and
// space are both "space"), and focus loss or an unplugged controller must let go of everything they held, or
// a button would stay pressed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tr::sdl {

class HeldKeys {
 public:
  static constexpr std::uint32_t kKeyboard = 0;  // group of keyboard sources; controllers use their id + 1

  // True when `name` was not held before: deliver its key-down. A source already held is ignored.
  [[nodiscard]] bool Press(std::uint32_t group, std::int32_t code, std::string_view name);
  // The name to deliver a key-up for, or empty when the source was not held or another still holds it.
  [[nodiscard]] std::string Release(std::uint32_t group, std::int32_t code);
  // Lets go of every source of the group; the names that went up, each once.
  [[nodiscard]] std::vector<std::string> ReleaseGroup(std::uint32_t group);
  // Lets go of everything; the names that went up, each once.
  [[nodiscard]] std::vector<std::string> ReleaseAll();

 private:
  struct Held {
    std::uint32_t group;
    std::int32_t code;
    std::string name;
  };
  [[nodiscard]] bool NameHeld(std::string_view name) const;
  std::vector<Held> held_;
};

}  // namespace tr::sdl
