/*
 * Works on pictures held as rows of chars, one char per pixel, with '.' and ' ' as transparent.
 * ToGrid makes a grid from text, Stamp layers parts onto a Blank one, and finished frames go to
 * the art list through AddPiece. Stamp draws into its target; the other grid tools return a new
 * grid and leave their input alone.
 */
#include "scenes/art/CharacterArtKit.h"

#include <algorithm>

namespace tr::art {

namespace {
// The gold shine: a stripe two pixels wide across the figure, repeating every kShinePeriod
// pixels along the diagonal and moved by kShineStep per frame.
constexpr int kShinePeriod = 44;
constexpr int kShineStep = 8;

// Sorts colours into the five shades Brighter climbs: n, Y, y, i, w. A char not listed stays as it
// is.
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

Grid ToGrid(std::string_view raw) {
  Grid rows;
  size_t start = 0;
  // With <=, text ending in a newline yields a last empty row, dropped below along with the first:
  // "\nab\n" becomes just "ab". Empty text gives an empty grid.
  while (start <= raw.size()) {
    size_t end = raw.find('\n', start);
    if (end == std::string_view::npos) end = raw.size();
    rows.emplace_back(raw.substr(start, end - start));
    start = end + 1;
  }
  if (!rows.empty() && rows.front().empty()) rows.erase(rows.begin());
  if (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

Grid Blank(int w, int h) { return Grid(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.')); }

void Stamp(Grid& dst, const Grid& part, int x, int y) {
  for (size_t r = 0; r < part.size(); ++r) {
    const int ty = y + static_cast<int>(r);
    // Signed arithmetic lets a part hang over the top or left edge; only the pixels outside are
    // skipped.
    if (ty < 0 || ty >= static_cast<int>(dst.size())) continue;
    std::string& row = dst[static_cast<size_t>(ty)];
    for (size_t c = 0; c < part[r].size(); ++c) {
      const char ch = part[r][c];
      const int tx = x + static_cast<int>(c);
      if (ch == '.' || ch == ' ' || tx < 0 || tx >= static_cast<int>(row.size())) continue;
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
    // Short rows are padded first, or they would slide sideways: "ab" in a grid 4 wide becomes
    // "..ba".
    std::string padded = r + std::string(w - r.size(), '.');
    std::reverse(padded.begin(), padded.end());
    out.push_back(std::move(padded));
  }
  return out;
}

// The pixel at (x, y) moves to row w - 1 - x, column y, so the top right corner of a 3 x 2 grid
// lands at the top left of a 2 x 3 one.
Grid RotateLeft(const Grid& g) {
  const size_t h = g.size();
  const size_t w = h ? g[0].size() : 0;
  Grid out = Blank(static_cast<int>(h), static_cast<int>(w));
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
  // No opaque pixel was found, so there is no box to cut out.
  if (left == std::string::npos) return {};
  for (std::string& r : out) {
    // A row may end before the box does; without padding, substr could throw or return a shorter
    // row.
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
          // Stops at the first match so pairs don't chain: with w to g and g to G, a 'w' ends as
          // 'g'.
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
      // The remainder is taken twice because the first can be negative: x + y = 3 at phase 1 gives
      // -5, then 39. At phase 1 the stripe covers sums 8 and 9, then 52 and 53.
      const int d = ((static_cast<int>(x + y) - phase * kShineStep) % kShinePeriod + kShinePeriod) % kShinePeriod;
      // Two steps up, so 'y' shines as 'w'; 'w' is the top and stays.
      if (d < 2) c = Brighter(Brighter(c));
    }
  return out;
}

void AddPiece(std::vector<ArtPiece>& art, std::string name, int pivotX, int pivotY, Grid rows) {
  art.push_back(ArtPiece{std::move(name), pivotX, pivotY, std::move(rows)});
}

std::vector<std::string> FrameNames(std::string_view figure, std::string_view state, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(std::string(figure) + "_" + std::string(state) + "_" + std::to_string(i));
  return names;
}

}  // namespace tr::art
