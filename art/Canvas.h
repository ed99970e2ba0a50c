#pragma once
// The one toolkit every picture is put together with: grids of palette letters ('.' and ' ' are
// transparent), the canvas that painters draw on, and the recolours made by swapping letters.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/Art.h"

namespace tr::art {

using Grid = std::vector<std::string>;

// A blank w x h grid, every pixel transparent.
[[nodiscard]] Grid Blank(int w, int h);

// Copies the opaque pixels of `part` into `dst` with the part's top-left at (x, y); clipped, or
// with `wrapX` continued on the other side so that the picture tiles without a seam.
void Stamp(Grid& dst, const Grid& part, int x, int y, bool wrapX = false);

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
// A piece that turns about its middle.
[[nodiscard]] ArtPiece Centred(const std::string& name, const Grid& rows);

// The frames of a figure's state are named "<figure>_<state>_<n>".
[[nodiscard]] std::vector<std::string> FrameNames(std::string_view figure, std::string_view state, int count);

// A grid that painters draw on: the street, the HUD, the comics and the minigame frame are
// assembled here from painted shapes and hand-drawn parts.
class Canvas {
 public:
  // With `wrapX`, columns wrap around so that a part stamped across an edge continues on the
  // other side and the picture tiles without a seam.
  Canvas(int width, int height, bool wrapX = false);

  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  [[nodiscard]] char Get(int x, int y) const;
  void Set(int x, int y, char c);
  void Fill(int x, int y, int w, int h, char c);
  // Copies every non-transparent character of `part` with its top-left at (x, y).
  void Stamp(int x, int y, const Grid& part);
  // Replaces `from` by `to` inside the rectangle.
  void Recolor(int x, int y, int w, int h, char from, char to);
  // Draws `c` on every transparent cell that touches a drawn one (4 neighbours, or 8 with `diagonal`).
  void Outline(char c, bool diagonal = false);
  // Draws `c` one cell down-right of the drawn cells, where the grid is still transparent.
  void DropShadow(char c);
  [[nodiscard]] Grid Rows() const { return rows_; }

 private:
  [[nodiscard]] bool Inside(int& x, int y) const;

  int width_;
  int height_;
  bool wrapX_;
  Grid rows_;
};

// The canvas as a piece whose pivot is its top-left.
[[nodiscard]] ArtPiece Piece(const char* name, const Canvas& c);

// A box with its corners cut, outlined in 'k', lit along the top-left (`light`) and shaded along
// the bottom-right (`dark`).
void Plate(Canvas& c, int x, int y, int w, int h, char base, char light, char dark);

// A filled circle about the middle of pixel (cx, cy), a little fuller than r so small ones look round.
void DiscOnPixel(Canvas& c, int cx, int cy, int r, char colour);
// A filled circle of radius r about the point (cx, cy), pixels counted by their middles.
void Disc(Canvas& c, float cx, float cy, float r, char colour);
// A filled ellipse with radii rx and ry about the point (cx, cy), pixels counted by their middles.
void Oval(Canvas& c, float cx, float cy, float rx, float ry, char colour);

// A part drawn on its own, then outlined, so outlines never run into the picture behind.
[[nodiscard]] Grid Outlined(const Grid& part, char outline = 'k');

}  // namespace tr::art
