// The tiny capitals painted on shop boards and HUD badges: three pixels wide, five tall
// (N and W need more), drawn by hand.
#include <string_view>

#include "art/Canvas.h"
#include "art/Pictures.h"
#include "art/WorldArtParts.h"

namespace tr::art {

namespace {

// Every grid is a local static, loaded once on the first call, so the reference handed back stays
// valid while callers measure and draw with it. A character without a case of its own, lower case
// included, becomes a space: it takes up room but is not reported.
const Grid& Glyph(char ch) {
  static const Grid kA = Picture("world/lettering", "a");
  static const Grid kB = Picture("world/lettering", "b");
  static const Grid kC = Picture("world/lettering", "c");
  static const Grid kD = Picture("world/lettering", "d");
  static const Grid kE = Picture("world/lettering", "e");
  static const Grid kF = Picture("world/lettering", "f");
  static const Grid kI = Picture("world/lettering", "i");
  static const Grid kN = Picture("world/lettering", "n");
  static const Grid kO = Picture("world/lettering", "o");
  static const Grid kR = Picture("world/lettering", "r");
  static const Grid kS = Picture("world/lettering", "s");
  static const Grid kT = Picture("world/lettering", "t");
  static const Grid kU = Picture("world/lettering", "u");
  static const Grid kW = Picture("world/lettering", "w");
  static const Grid kSpace = Picture("world/lettering", "space");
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

int SmallCapsWidth(std::string_view text) {
  int w = 0;
  for (char ch : text) w += static_cast<int>(Glyph(ch).front().size()) + 1;
  // Each glyph counted its first row's width plus a one-pixel gap, and the gap after the last is
  // taken off: two three-pixel letters give 4 + 4 - 1 = 7. Empty text stays at 0 instead of -1.
  return w > 0 ? w - 1 : 0;
}

int DrawSmallCaps(Canvas& canvas, int x, int y, std::string_view text, char colour, char shadow) {
  int cx = x;
  for (char ch : text) {
    const Grid& g = Glyph(ch);
    // The whole shadow goes down before any stroke, since in a single pass the shadow of one pixel
    // would cover the stroke to its lower right. It reaches one column and one row beyond the
    // glyph; that column is the gap before the next letter, and the returned width leaves it out.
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
  return SmallCapsWidth(text);
}

}  // namespace tr::art
