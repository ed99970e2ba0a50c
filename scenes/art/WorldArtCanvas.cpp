/*
 * Keeps a picture as equal-length rows of characters, with '.' standing for transparent. Fill,
 * Stamp and Recolor write through Set, which drops cells outside the grid, so shapes may overhang
 * an edge. Outline and DropShadow work from a copy of what is drawn so far, so they belong after
 * the drawing.
 */
#include "scenes/art/WorldArtCanvas.h"

namespace tr::art {

namespace {
constexpr char kClear = '.';
}

WorldArtCanvas::WorldArtCanvas(int width, int height, bool wrapX)
    : width_(width),
      height_(height),
      wrapX_(wrapX),
      rows_(static_cast<size_t>(height), std::string(static_cast<size_t>(width), kClear)) {}

// Changes x in place, so callers must index with it only after this call. Adding the width before
// the second modulo handles negatives: with width 320, -1 becomes 319. Rows never wrap.
bool WorldArtCanvas::Inside(int& x, int y) const {
  if (y < 0 || y >= height_) return false;
  if (wrapX_) x = ((x % width_) + width_) % width_;
  return x >= 0 && x < width_;
}

char WorldArtCanvas::Get(int x, int y) const {
  if (!Inside(x, y)) return kClear;
  return rows_[static_cast<size_t>(y)][static_cast<size_t>(x)];
}

void WorldArtCanvas::Set(int x, int y, char c) {
  if (!Inside(x, y)) return;
  rows_[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
}

void WorldArtCanvas::Fill(int x, int y, int w, int h, char c) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) Set(xx, yy, c);
}

void WorldArtCanvas::Stamp(int x, int y, const std::vector<std::string>& part) {
  for (size_t r = 0; r < part.size(); ++r)
    for (size_t c = 0; c < part[r].size(); ++c)
      if (part[r][c] != kClear && part[r][c] != ' ') Set(x + static_cast<int>(c), y + static_cast<int>(r), part[r][c]);
}

void WorldArtCanvas::Recolor(int x, int y, int w, int h, char from, char to) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx)
      if (Get(xx, yy) == from) Set(xx, yy, to);
}

void WorldArtCanvas::Outline(char c, bool diagonal) {
  // Neighbours are tested against this copy; reading rows_ would let fresh outline cells count as
  // drawn and spread the line across the grid.
  const std::vector<std::string> before = rows_;
  auto drawn = [&](int x, int y) {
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

void WorldArtCanvas::DropShadow(char c) {
  const std::vector<std::string> before = rows_;
  // Stopping at 1 keeps the up-left lookup in range; the shadow therefore never wraps, even with
  // wrapX_.
  for (int y = height_ - 1; y >= 1; --y)
    for (int x = width_ - 1; x >= 1; --x)
      if (before[static_cast<size_t>(y)][static_cast<size_t>(x)] == kClear &&
          before[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)] != kClear)
        rows_[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
}

}  // namespace tr::art
