#pragma once
// Small tools the hero, foe, item and effect pictures are built with: hand-drawn grids are
// stamped together into frames and recoloured for palette swaps.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scenes/art/Art.h"

namespace tr::art {

using Grid = std::vector<std::string>;

// A grid from a raw string literal: one row per line, the empty first and last lines dropped.
[[nodiscard]] Grid ToGrid(std::string_view raw);

// A blank w x h grid, every pixel transparent.
[[nodiscard]] Grid Blank(int w, int h);

// Copies the opaque pixels of `part` into `dst` with the part's top-left at (x, y); clipped.
void Stamp(Grid& dst, const Grid& part, int x, int y);

// The same grid mirrored left to right.
[[nodiscard]] Grid MirrorX(const Grid& g);

// A quarter turn anticlockwise: the top goes to the left. Rows must be of equal length.
[[nodiscard]] Grid RotateLeft(const Grid& g);

// The grid with its fully transparent border rows and columns removed.
[[nodiscard]] Grid Trim(const Grid& g);

// Every char found as the first of a pair becomes the second; all others stay.
[[nodiscard]] Grid Swap(const Grid& g, std::initializer_list<std::pair<char, char>> pairs);

// The golden twin of a hero frame: every colour mapped to a gold shade, the outline kept, and a
// diagonal shine stripe whose place moves with `phase`.
[[nodiscard]] Grid GoldSwap(const Grid& g, int phase);

void AddPiece(std::vector<ArtPiece>& art, std::string name, int pivotX, int pivotY, Grid rows);

// The frames of a figure's state are named "<figure>_<state>_<n>".
[[nodiscard]] std::vector<std::string> FrameNames(std::string_view figure, std::string_view state, int count);

// Helpers called by AddCharacterArt, one per set of figures.
void AddHeroArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);
void AddFoeArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);
void AddItemArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);
void AddEffectArt(std::vector<ArtPiece>& art, std::vector<AnimDef>& anims);

}  // namespace tr::art
