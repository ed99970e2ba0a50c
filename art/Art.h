#pragma once
// The game's pictures as palette-indexed character grids, and the animation states made of them.
#include <string>
#include <string_view>
#include <vector>

namespace tr::art {

struct ArtPiece {
  std::string name;
  // The art pixel that sits on the object's position, counted from the grid's top-left.
  int pivotX = 0;
  int pivotY = 0;
  std::vector<std::string> rows;
};

struct AnimEvent {
  int frame = 0;   // the event fires when this frame is first shown
  std::string op;  // name of the operation called on the object's behaviours
};

struct AnimDef {
  std::string state;                // e.g. "Anim_tamu_run"
  std::vector<std::string> frames;  // ArtPiece names
  float fps = 10;
  bool loop = true;
  std::vector<AnimEvent> events;
};

[[nodiscard]] const std::vector<ArtPiece>& AllArt();
[[nodiscard]] const ArtPiece* FindArt(std::string_view name);
[[nodiscard]] const std::vector<AnimDef>& AllAnims();
[[nodiscard]] const AnimDef* FindAnim(std::string_view state);

}  // namespace tr::art
