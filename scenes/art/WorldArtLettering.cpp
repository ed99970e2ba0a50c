// The tiny capitals painted on shop boards and HUD badges: three pixels wide, five tall
// (N and W need more), drawn by hand.
#include <string_view>

#include "scenes/art/WorldArtCanvas.h"
#include "scenes/art/WorldArtParts.h"

namespace tr::art {

namespace {

using Grid = std::vector<std::string>;

// Returns a reference to a function-local static, built on the first call and valid from then on,
// so start-up order does not matter. Characters without a case, lower case and digits included,
// come out as a blank two cells wide.
const Grid& Glyph(char ch) {
  static const Grid kA = {".w.", "w.w", "www", "w.w", "w.w"};
  static const Grid kB = {"ww.", "w.w", "ww.", "w.w", "ww."};
  static const Grid kC = {".ww", "w..", "w..", "w..", ".ww"};
  static const Grid kD = {"ww.", "w.w", "w.w", "w.w", "ww."};
  static const Grid kE = {"www", "w..", "ww.", "w..", "www"};
  static const Grid kF = {"www", "w..", "ww.", "w..", "w.."};
  static const Grid kI = {"www", ".w.", ".w.", ".w.", "www"};
  static const Grid kN = {"w..w", "ww.w", "w.ww", "w..w", "w..w"};
  static const Grid kO = {".w.", "w.w", "w.w", "w.w", ".w."};
  static const Grid kR = {"ww.", "w.w", "ww.", "w.w", "w.w"};
  static const Grid kS = {".ww", "w..", ".w.", "..w", "ww."};
  static const Grid kT = {"www", ".w.", ".w.", ".w.", ".w."};
  static const Grid kU = {"w.w", "w.w", "w.w", "w.w", "www"};
  static const Grid kW = {"w...w", "w...w", "w.w.w", "w.w.w", ".w.w."};
  static const Grid kSpace = {"..", "..", "..", "..", ".."};
  switch (ch) {
    case 'A':
      return kA;
    case 'B':
      return kB;
    case 'C':
      return kC;
    case 'D':
      return kD;
    case 'E':
      return kE;
    case 'F':
      return kF;
    case 'I':
      return kI;
    case 'N':
      return kN;
    case 'O':
      return kO;
    case 'R':
      return kR;
    case 'S':
      return kS;
    case 'T':
      return kT;
    case 'U':
      return kU;
    case 'W':
      return kW;
    default:
      return kSpace;
  }
}

}  // namespace

// Adds one gap cell per letter and takes the last one off again: "NEW" is 5 + 4 + 6 - 1 = 14.
// Empty text gives 0, not -1.
int SmallCapsWidth(std::string_view text) {
  int w = 0;
  for (char ch : text) w += static_cast<int>(Glyph(ch).front().size()) + 1;
  return w > 0 ? w - 1 : 0;
}

// Each letter's shadow is laid down before its face, so the strokes stay on top. A `shadow` of '.'
// draws none.
int DrawSmallCaps(WorldArtCanvas& canvas, int x, int y, std::string_view text, char colour, char shadow) {
  int cx = x;
  for (char ch : text) {
    const Grid& g = Glyph(ch);
    for (int r = 0; r < static_cast<int>(g.size()); ++r)
      for (int c = 0; c < static_cast<int>(g[r].size()); ++c) {
        if (g[r][c] == '.') continue;
        if (shadow != '.') canvas.Set(cx + c + 1, y + r + 1, shadow);
      }
    for (int r = 0; r < static_cast<int>(g.size()); ++r)
      for (int c = 0; c < static_cast<int>(g[r].size()); ++c)
        if (g[r][c] != '.') canvas.Set(cx + c, y + r, colour);
    cx += static_cast<int>(g.front().size()) + 1;
  }
  // The shadow is not counted: "AB" at x = 10 returns 7 and covers columns 10 to 16, while its
  // shadow reaches 17.
  return SmallCapsWidth(text);
}

}  // namespace tr::art
