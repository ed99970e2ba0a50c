#pragma once
// A character grid that the street and HUD pictures are assembled on: hand-drawn parts are
// stamped in, and loops lay out the repeating bits (windows, slabs, stripes).
#include <string>
#include <vector>

namespace tr::art {

class WorldArtCanvas {
 public:
  // With `wrapX`, columns wrap around so that a part stamped across an edge continues on the
  // other side and the picture tiles without a seam.
  WorldArtCanvas(int width, int height, bool wrapX = false);

  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  [[nodiscard]] char Get(int x, int y) const;
  void Set(int x, int y, char c);
  void Fill(int x, int y, int w, int h, char c);
  // Copies every non-transparent character of `part` with its top-left at (x, y).
  void Stamp(int x, int y, const std::vector<std::string>& part);
  // Replaces `from` by `to` inside the rectangle.
  void Recolor(int x, int y, int w, int h, char from, char to);
  // Draws `c` on every transparent cell that touches a drawn one (4 neighbours, or 8 with `diagonal`).
  void Outline(char c, bool diagonal = false);
  // Draws `c` one cell down-right of the drawn cells, where the grid is still transparent.
  void DropShadow(char c);
  [[nodiscard]] std::vector<std::string> Rows() const { return rows_; }

 private:
  [[nodiscard]] bool Inside(int& x, int y) const;

  int width_;
  int height_;
  bool wrapX_;
  std::vector<std::string> rows_;
};

}  // namespace tr::art
