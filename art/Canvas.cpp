/*
 * Edits pictures held as rows of palette letters. Functions such as MirrorX, Trim and GoldSwap
 * return new grids, while Stamp writes into its target. Canvas owns one grid of fixed size, and
 * its Get and Set pass coordinates through Inside, which clips them or wraps the column. The shape
 * painters draw through Set and Fill, so they may reach over the edges. Later drawing overwrites
 * earlier drawing, so outlines and shadows must come after the shapes they surround.
 */
#include "art/Canvas.h"

#include <algorithm>

namespace tr::art {

namespace {
constexpr char kClear = '.';

// The gold shine: a stripe two pixels wide across the figure, repeating every kShinePeriod
// pixels along the diagonal and moved by kShineStep per frame.
constexpr int kShinePeriod = 44;
constexpr int kShineStep = 8;

// The results 'w', 'i', 'y', 'Y' and 'n' are exactly the steps of the ramp in Brighter, so a
// mapped letter can be brightened afterwards. Letters without a case pass through unchanged.
char GoldOf(char c) {
  switch (c) {
    case 'w':
    case 'i':
    case 'z':
      return 'w';
    case 'g':
    case 'c':
    case 'u':
    case 'P':
    case 'l':
    case 'y':
      return 'i';
    case 's':
    case 'r':
    case 'e':
    case 'b':
    case 'o':
    case 'm':
    case 't':
    case 'G':
      return 'y';
    case 'S':
    case 'R':
    case 'E':
    case 'U':
    case 'Y':
    case 'p':
    case 'n':
      return 'Y';
    case 'B':
    case 'd':
    case 'h':
    case 'N':
    case 'v':
    case 'a':
    case 'A':
      return 'n';
    default:
      return c;
  }
}

// Moves one step up the ramp n, Y, y, i, w. The top step 'w' stays put, so repeated calls never
// leave the ramp.
char Brighter(char c) {
  switch (c) {
    case 'n':
      return 'Y';
    case 'Y':
      return 'y';
    case 'y':
      return 'i';
    case 'i':
      return 'w';
    default:
      return c;
  }
}
}  // namespace

// Neither size may be negative: the cast would turn it into a huge length.
Grid Blank(int w, int h) { return Grid(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.')); }

void Stamp(Grid& dst, const Grid& part, int x, int y, bool wrapX) {
  for (size_t r = 0; r < part.size(); ++r) {
    const int ty = y + static_cast<int>(r);
    // Rows are always clipped; wrapping applies to columns alone.
    if (ty < 0 || ty >= static_cast<int>(dst.size())) continue;
    std::string& row = dst[static_cast<size_t>(ty)];
    const int w = static_cast<int>(row.size());
    for (size_t c = 0; c < part[r].size(); ++c) {
      const char ch = part[r][c];
      int tx = x + static_cast<int>(c);
      // The remainder of a negative number is negative in C++, hence the second step: with w = 10,
      // tx = -3 gives -3, then 7. The test for w > 0 avoids dividing by zero on an empty row.
      if (wrapX && w > 0) tx = ((tx % w) + w) % w;
      if (ch == '.' || ch == ' ' || tx < 0 || tx >= w) continue;
      row[static_cast<size_t>(tx)] = ch;
    }
  }
}

Grid MirrorX(const Grid& g) {
  size_t w = 0;
  for (const std::string& r : g) w = std::max(w, r.size());
  Grid out;
  out.reserve(g.size());
  for (const std::string& r : g) {
    // Short rows are padded on the right before the reversal, so that the gap ends up on the left:
    // "ab" in a grid 4 wide becomes "ab.." and then "..ba".
    std::string padded = r + std::string(w - r.size(), '.');
    std::reverse(padded.begin(), padded.end());
    out.push_back(std::move(padded));
  }
  return out;
}

Grid RotateLeft(const Grid& g) {
  const size_t h = g.size();
  const size_t w = h ? g[0].size() : 0;
  Grid out = Blank(static_cast<int>(h), static_cast<int>(w));
  // Column x becomes row w - 1 - x and row y becomes column y. In a grid 3 wide and 2 high, the
  // top right cell (2, 0) lands at the top left (0, 0).
  for (size_t y = 0; y < h; ++y)
    for (size_t x = 0; x < w && x < g[y].size(); ++x) out[w - 1 - x][y] = g[y][x];
  return out;
}

Grid Trim(const Grid& g) {
  auto empty = [](const std::string& r) { return r.find_first_not_of(". ") == std::string::npos; };
  Grid out = g;
  while (!out.empty() && empty(out.front())) out.erase(out.begin());
  while (!out.empty() && empty(out.back())) out.pop_back();
  size_t left = std::string::npos, right = 0;
  for (const std::string& r : out) {
    const size_t a = r.find_first_not_of(". ");
    if (a == std::string::npos) continue;
    left = std::min(left, a);
    right = std::max(right, r.find_last_not_of(". "));
  }
  // No drawn cell was found, so there is no left edge to cut at.
  if (left == std::string::npos) return {};
  for (std::string& r : out) {
    // Rows may differ in length. Padding up to the right edge keeps substr from starting past the
    // end of a short row, which would throw, and gives all rows the same width.
    r.resize(std::max(r.size(), right + 1), '.');
    r = r.substr(left, right - left + 1);
  }
  return out;
}

Grid Swap(const Grid& g, std::initializer_list<std::pair<char, char>> pairs) {
  Grid out = g;
  for (std::string& r : out)
    for (char& c : r)
      for (const auto& [from, to] : pairs)
        if (c == from) {
          c = to;
          // Stops at the first match so that a letter is changed once; the pairs {a, b} and {b, a}
          // therefore exchange two letters.
          break;
        }
  return out;
}

Grid GoldSwap(const Grid& g, int phase) {
  Grid out = g;
  for (size_t y = 0; y < out.size(); ++y)
    for (size_t x = 0; x < out[y].size(); ++x) {
      char& c = out[y][x];
      if (c == '.' || c == ' ' || c == 'k' || c == 'x') continue;
      c = GoldOf(c);
      // Cells with equal x + y share a diagonal. The added period keeps d in 0 to 43 when the
      // phase outruns the position: x + y = 3 at phase 1 gives -5, then 39. At phase 1 the stripe
      // covers x + y = 8, 9, 52, 53 and so on.
      const int d = ((static_cast<int>(x + y) - phase * kShineStep) % kShinePeriod + kShinePeriod) % kShinePeriod;
      if (d < 2) c = Brighter(Brighter(c));
    }
  return out;
}

void AddPiece(std::vector<ArtPiece>& art, std::string name, int pivotX, int pivotY, Grid rows) {
  art.push_back(ArtPiece{std::move(name), pivotX, pivotY, std::move(rows)});
}

// Needs at least one row. Halves round down, so a width of 7 puts the pivot at 3.
ArtPiece Centred(const std::string& name, const Grid& rows) {
  return ArtPiece{name, static_cast<int>(rows.front().size()) / 2, static_cast<int>(rows.size()) / 2, rows};
}

std::vector<std::string> FrameNames(std::string_view figure, std::string_view state, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(std::string(figure) + "_" + std::string(state) + "_" + std::to_string(i));
  return names;
}

// ---------------------------------------------------------------- canvas

Canvas::Canvas(int width, int height, bool wrapX)
    : width_(width),
      height_(height),
      wrapX_(wrapX),
      rows_(static_cast<size_t>(height), std::string(static_cast<size_t>(width), kClear)) {}

// Takes x by reference and replaces it with the wrapped column, so callers can index with it
// directly once this returns true.
bool Canvas::Inside(int& x, int y) const {
  if (y < 0 || y >= height_) return false;
  if (wrapX_) x = ((x % width_) + width_) % width_;
  return x >= 0 && x < width_;
}

char Canvas::Get(int x, int y) const {
  if (!Inside(x, y)) return kClear;
  return rows_[static_cast<size_t>(y)][static_cast<size_t>(x)];
}

// Unlike Stamp, this also writes '.', so Set and Fill can erase.
void Canvas::Set(int x, int y, char c) {
  if (!Inside(x, y)) return;
  rows_[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
}

void Canvas::Fill(int x, int y, int w, int h, char c) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) Set(xx, yy, c);
}

void Canvas::Stamp(int x, int y, const Grid& part) { art::Stamp(rows_, part, x, y, wrapX_); }

void Canvas::Recolor(int x, int y, int w, int h, char from, char to) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx)
      if (Get(xx, yy) == from) Set(xx, yy, to);
}

void Canvas::Outline(char c, bool diagonal) {
  // Neighbours are read from a copy; otherwise fresh outline cells would count as drawn and the
  // outline would spread right and down.
  const Grid before = rows_;
  auto drawn = [&](int x, int y) {
    // On a wrapping canvas a neighbour across the side edge counts too, so the outline continues
    // over the seam.
    if (!Inside(x, y)) return false;
    return before[static_cast<size_t>(y)][static_cast<size_t>(x)] != kClear;
  };
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      if (drawn(x, y)) continue;
      bool touch = drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1);
      if (diagonal) touch = touch || drawn(x - 1, y - 1) || drawn(x + 1, y - 1) || drawn(x - 1, y + 1) || drawn(x + 1, y + 1);
      if (touch) rows_[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
    }
}

void Canvas::DropShadow(char c) {
  const Grid before = rows_;
  // Each cell looks up and left, so the loops stop at 1. The shadow does not wrap, even with
  // wrapX_.
  for (int y = height_ - 1; y >= 1; --y)
    for (int x = width_ - 1; x >= 1; --x)
      if (before[static_cast<size_t>(y)][static_cast<size_t>(x)] == kClear &&
          before[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)] != kClear)
        rows_[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
}

ArtPiece Piece(const char* name, const Canvas& c) { return ArtPiece{name, 0, 0, c.Rows()}; }

void Plate(Canvas& c, int x, int y, int w, int h, char base, char light, char dark) {
  // Two overlapping rectangles form the outline and leave the four corner cells untouched. The
  // light and dark strips below start one cell in from the inner corners, which keep the base
  // colour.
  c.Fill(x + 1, y, w - 2, h, 'k');
  c.Fill(x, y + 1, w, h - 2, 'k');
  c.Fill(x + 1, y + 1, w - 2, h - 2, base);
  c.Fill(x + 2, y + 1, w - 4, 1, light);
  c.Fill(x + 1, y + 2, 1, h - 4, light);
  c.Fill(x + 2, y + h - 2, w - 4, 1, dark);
  c.Fill(x + w - 2, y + 2, 1, h - 4, dark);
}

void DiscOnPixel(Canvas& c, int cx, int cy, int r, char colour) {
  // Integer arithmetic: r = 2 gives a limit of 4 + 1 = 5, which admits the offset (2, 1) but not
  // (2, 2), so the disc is 5 x 5 without its corners.
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r + r / 2) c.Set(x, y, colour);
}

void Disc(Canvas& c, float cx, float cy, float r, char colour) {
  // The cast cuts towards zero, so one spare cell on each side makes sure no covered pixel is
  // missed; the distance test decides.
  for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
    for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      if (dx * dx + dy * dy <= r * r) c.Set(x, y, colour);
    }
}

void Oval(Canvas& c, float cx, float cy, float rx, float ry, char colour) {
  for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
    for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
      // Scaling by the radii turns the ellipse into a unit circle, so neither radius may be zero.
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1) c.Set(x, y, colour);
    }
}

Grid Outlined(const Grid& part, char outline) {
  // The border of one cell makes room for the outline. Stamp the result one cell up and left to
  // keep the part where it was. The part needs at least one row.
  Canvas c(static_cast<int>(part.front().size()) + 2, static_cast<int>(part.size()) + 2);
  c.Stamp(1, 1, part);
  c.Outline(outline);
  return c.Rows();
}

}  // namespace tr::art
