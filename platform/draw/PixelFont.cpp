/*
 * Draws and measures text from a glyph sheet that is packed into rows of bits at compile time.
 * Drawing, measuring, stripping and splitting read their text through RichScanner, which swallows
 * colour tags and yields one visible byte at a time with its colour, so they share one notion of
 * markup. TakesCell and CellsWidth serve both measuring and drawing, which keeps alignment in step
 * with the glyphs. DrawText places the whole block, then runs DrawPass for the shadow and again
 * for the text; DrawPass looks ahead to size each line and turns glyph rows into filled
 * rectangles.
 */
#include "platform/draw/PixelFont.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/ColorUtil.h"
#include "platform/draw/Raster.h"

namespace tr::draw {
namespace {

constexpr int kGlyphW = 5;
constexpr int kCapH = 7;          // rows from the cap line to the baseline
constexpr int kGlyphRows = 9;     // plus two descender rows
constexpr int kAdvance = 6;       // one blank column between glyphs
constexpr float kLinePitch = 10;  // cap height, descenders and a one-pixel gap
constexpr int kFirstChar = 32, kLastChar = 126;
constexpr int kSheetCols = 8;
// Size of RichScanner's colour stack. It is fixed so that scanning needs no allocation.
constexpr int kMaxNesting = 16;
constexpr Color kShadowColor{0.05f, 0.04f, 0.09f, 0.7f};

// Our glyphs, eight to a band in ASCII order from the space; '#' is ink. Rows 0..6 sit on the
// baseline, rows 7..8 hold descenders.
// clang-format off
constexpr const char* kSheet[] = {
    // sp    !     "     #     $     %     &     '
    "..... ..#.. .#.#. .#.#. ..#.. ##... .##.. ..#..",
    "..... ..#.. .#.#. .#.#. .#### ##..# #..#. ..#..",
    "..... ..#.. .#.#. ##### #.#.. ...#. #.#.. .#...",
    "..... ..#.. ..... .#.#. .###. ..#.. .#... .....",
    "..... ..#.. ..... ##### ..#.# .#... #.#.# .....",
    "..... ..... ..... .#.#. ####. #..## #..#. .....",
    "..... ..#.. ..... .#.#. ..#.. ...## .##.# .....",
    "..... ..... ..... ..... ..... ..... ..... .....",
    "..... ..... ..... ..... ..... ..... ..... .....",
    // (     )     *     +     ,     -     .     /
    "...#. .#... ..... ..... ..... ..... ..... .....",
    "..#.. ..#.. ..#.. ..#.. ..... ..... ..... ....#",
    ".#... ...#. #.#.# ..#.. ..... ..... ..... ...#.",
    ".#... ...#. .###. ##### ..... ##### ..... ..#..",
    ".#... ...#. #.#.# ..#.. ..... ..... ..... .#...",
    "..#.. ..#.. ..#.. ..#.. .##.. ..... .##.. #....",
    "...#. .#... ..... ..... .##.. ..... .##.. .....",
    "..... ..... ..... ..... ..#.. ..... ..... .....",
    "..... ..... ..... ..... .#... ..... ..... .....",
    // 0     1     2     3     4     5     6     7
    ".###. ..#.. .###. .###. ...#. ##### ..##. #####",
    "#...# .##.. #...# #...# ..##. #.... .#... ....#",
    "#..## ..#.. ....# ....# .#.#. ####. #.... ...#.",
    "#.#.# ..#.. ...#. ..##. #..#. ....# ####. ..#..",
    "##..# ..#.. ..#.. ....# ##### ....# #...# .#...",
    "#...# ..#.. .#... #...# ...#. #...# #...# .#...",
    ".###. .###. ##### .###. ...#. .###. .###. .#...",
    "..... ..... ..... ..... ..... ..... ..... .....",
    "..... ..... ..... ..... ..... ..... ..... .....",
    // 8     9     :     ;     <     =     >     ?
    ".###. .###. ..... ..... ...#. ..... .#... .###.",
    "#...# #...# .##.. .##.. ..#.. ..... ..#.. #...#",
    "#...# #...# .##.. .##.. .#... ##### ...#. ....#",
    ".###. .#### ..... ..... #.... ..... ....# ...#.",
    "#...# ....# ..... ..... .#... ##### ...#. ..#..",
    "#...# ...#. .##.. .##.. ..#.. ..... ..#.. .....",
    ".###. .##.. .##.. .##.. ...#. ..... .#... ..#..",
    "..... ..... ..... ..#.. ..... ..... ..... .....",
    "..... ..... ..... .#... ..... ..... ..... .....",
    // @     A     B     C     D     E     F     G
    ".###. .###. ####. .###. ####. ##### ##### .###.",
    "#...# #...# #...# #...# #...# #.... #.... #...#",
    "#.### #...# #...# #.... #...# #.... #.... #....",
    "#.#.# ##### ####. #.... #...# ####. ####. #.###",
    "#.### #...# #...# #.... #...# #.... #.... #...#",
    "#.... #...# #...# #...# #...# #.... #.... #...#",
    ".#### #...# ####. .###. ####. ##### #.... .####",
    "..... ..... ..... ..... ..... ..... ..... .....",
    "..... ..... ..... ..... ..... ..... ..... .....",
    // H     I     J     K     L     M     N     O
    "#...# .###. ..### #...# #.... #...# #...# .###.",
    "#...# ..#.. ...#. #..#. #.... ##.## #...# #...#",
    "#...# ..#.. ...#. #.#.. #.... #.#.# ##..# #...#",
    "##### ..#.. ...#. ##... #.... #.#.# #.#.# #...#",
    "#...# ..#.. ...#. #.#.. #.... #...# #..## #...#",
    "#...# ..#.. #..#. #..#. #.... #...# #...# #...#",
    "#...# .###. .##.. #...# ##### #...# #...# .###.",
    "..... ..... ..... ..... ..... ..... ..... .....",
    "..... ..... ..... ..... ..... ..... ..... .....",
    // P     Q     R     S     T     U     V     W
    "####. .###. ####. .#### ##### #...# #...# #...#",
    "#...# #...# #...# #.... ..#.. #...# #...# #...#",
    "#...# #...# #...# #.... ..#.. #...# #...# #...#",
    "####. #...# ####. .###. ..#.. #...# #...# #.#.#",
    "#.... #.#.# #.#.. ....# ..#.. #...# #...# #.#.#",
    "#.... #..#. #..#. ....# ..#.. #...# .#.#. #.#.#",
    "#.... .##.# #...# ####. ..#.. .###. ..#.. .#.#.",
    "..... ..... ..... ..... ..... ..... ..... .....",
    "..... ..... ..... ..... ..... ..... ..... .....",
    // X     Y     Z     [     \     ]     ^     _
    "#...# #...# ##### .###. ..... .###. ..#.. .....",
    "#...# #...# ....# .#... #.... ...#. .#.#. .....",
    ".#.#. .#.#. ...#. .#... .#... ...#. #...# .....",
    "..#.. ..#.. ..#.. .#... ..#.. ...#. ..... .....",
    ".#.#. ..#.. .#... .#... ...#. ...#. ..... .....",
    "#...# ..#.. #.... .#... ....# ...#. ..... .....",
    "#...# ..#.. ##### .###. ..... .###. ..... #####",
    "..... ..... ..... ..... ..... ..... ..... .....",
    "..... ..... ..... ..... ..... ..... ..... .....",
    // `     a     b     c     d     e     f     g
    ".#... ..... #.... ..... ....# ..... ..##. .....",
    "..#.. ..... #.... ..... ....# ..... .#..# .....",
    "...#. .###. ####. .###. .#### .###. .#... .####",
    "..... ....# #...# #.... #...# #...# ###.. #...#",
    "..... .#### #...# #.... #...# ##### .#... #...#",
    "..... #...# #...# #...# #...# #.... .#... #...#",
    "..... .#### ####. .###. .#### .###. .#... .####",
    "..... ..... ..... ..... ..... ..... ..... ....#",
    "..... ..... ..... ..... ..... ..... ..... .###.",
    // h     i     j     k     l     m     n     o
    "#.... ..#.. ...#. #.... .##.. ..... ..... .....",
    "#.... ..... ..... #.... ..#.. ..... ..... .....",
    "####. .##.. ..##. #..#. ..#.. ##.#. #.##. .###.",
    "#...# ..#.. ...#. #.#.. ..#.. #.#.# ##..# #...#",
    "#...# ..#.. ...#. ##... ..#.. #.#.# #...# #...#",
    "#...# ..#.. ...#. #.#.. ..#.. #...# #...# #...#",
    "#...# .###. ...#. #..#. .###. #...# #...# .###.",
    "..... ..... #..#. ..... ..... ..... ..... .....",
    "..... ..... .##.. ..... ..... ..... ..... .....",
    // p     q     r     s     t     u     v     w
    "..... ..... ..... ..... .#... ..... ..... .....",
    "..... ..... ..... ..... .#... ..... ..... .....",
    "####. .#### #.##. .#### ###.. #...# #...# #...#",
    "#...# #...# ##..# #.... .#... #...# #...# #...#",
    "#...# #...# #.... .###. .#... #...# #...# #.#.#",
    "#...# #...# #.... ....# .#..# #..## .#.#. #.#.#",
    "####. .#### #.... ####. ..##. .##.# ..#.. .#.#.",
    "#.... ....# ..... ..... ..... ..... ..... .....",
    "#.... ....# ..... ..... ..... ..... ..... .....",
    // x     y     z     {     |     }     ~
    "..... ..... ..... ...## ..#.. ##... ..... .....",
    "..... ..... ..... ..#.. ..#.. ..#.. ..... .....",
    "#...# #...# ##### ..#.. ..#.. ..#.. .#... .....",
    ".#.#. #...# ...#. .#... ..#.. ...#. #.#.# .....",
    "..#.. #...# ..#.. ..#.. ..#.. ..#.. ...#. .....",
    ".#.#. #...# .#... ..#.. ..#.. ..#.. ..... .....",
    "#...# .#### ##### ...## ..#.. ##... ..... .....",
    "..... ....# ..... ..... ..... ..... ..... .....",
    "..... .###. ..... ..... ..... ..... ..... .....",
};
// clang-format on
constexpr int kBands = static_cast<int>(std::size(kSheet)) / kGlyphRows;
// Twelve bands of eight give 96 cells for the 95 characters 32..126; the spare last cell is blank.
// A glyph added past '~' needs kLastChar raised as well.
static_assert(kBands * kSheetCols >= kLastChar - kFirstChar + 1, "sheet too small");

// Shown for bytes outside the printable range (including each UTF-8 sequence).
constexpr std::array<std::uint8_t, kGlyphRows> kMissingGlyph{0x1F, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1F, 0, 0};

using GlyphBits = std::array<std::uint8_t, kGlyphRows>;  // bit 4 is the leftmost column

// Finds each glyph by its place in the sheet and shifts its columns in from the left. 'A' is 65,
// so i = 33, band 4, column 1: its top row is six characters into kSheet[36], where ".###."
// becomes 01110, or 0x0E.
constexpr std::array<GlyphBits, kLastChar - kFirstChar + 1> BuildGlyphs() {
  std::array<GlyphBits, kLastChar - kFirstChar + 1> out{};
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const int band = i / kSheetCols, col = i % kSheetCols;
    for (int r = 0; r < kGlyphRows; ++r) {
      const char* row = kSheet[band * kGlyphRows + r] + col * (kGlyphW + 1);
      std::uint8_t bits = 0;
      for (int c = 0; c < kGlyphW; ++c) bits = static_cast<std::uint8_t>(bits << 1 | (row[c] == '#' ? 1 : 0));
      out[i][r] = bits;
    }
  }
  return out;
}
constexpr auto kGlyphs = BuildGlyphs();

// Control characters such as a tab also end up as the hollow box, because TakesCell gives them a
// cell.
const GlyphBits& Glyph(unsigned char c) {
  if (c >= kFirstChar && c <= kLastChar) return kGlyphs[c - kFirstChar];
  return kMissingGlyph;
}

// Bytes that take a glyph cell: every byte except line breaks and UTF-8 continuation bytes.
bool TakesCell(unsigned char c) { return c != '\n' && c != '\r' && (c & 0xC0) != 0x80; }

// The -1 for anything else is what ends the digit loop in OpenTag.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads "<color=#RRGGBB>" or "<color=#RRGGBBAA>" at the start of s; returns its length or 0.
size_t OpenTag(std::string_view s, Color& out) {
  constexpr std::string_view kOpen = "<color=#";
  if (!s.starts_with(kOpen)) return 0;
  size_t n = kOpen.size();
  int v[8];
  int digits = 0;
  // Stops at eight digits, so a ninth is left where '>' is expected and the tag is refused.
  while (n < s.size() && digits < 8) {
    const int d = HexDigit(s[n]);
    if (d < 0) break;
    v[digits++] = d;
    ++n;
  }
  // "<color=#FFF>" ends here with three digits. The 0 makes the scanner emit its '<' as an
  // ordinary letter, and the rest follows as text.
  if ((digits != 6 && digits != 8) || n >= s.size() || s[n] != '>') return 0;
  // Joins two hex digits into 0..1: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.5.
  const auto byte = [&](int i) { return static_cast<float>(v[i] * 16 + v[i + 1]) / 255.0f; };
  out = {byte(0), byte(2), byte(4), digits == 8 ? byte(6) : 1.0f};
  return n + 1;
}

constexpr std::string_view kCloseTag = "</color>";

// Walks marked-up text one visible byte at a time. No allocation, so drawing can use it per frame.
class RichScanner {
 public:
  RichScanner(std::string_view text, Color base) : text_(text), base_(base) {}

  // The next visible byte and its colour; false at the end.
  bool Next(char& c, Color& color) {
    // Each round either swallows one whole tag and goes on, or returns one byte, so several tags
    // in a row are passed within a single call.
    while (pos_ < text_.size()) {
      const std::string_view rest = text_.substr(pos_);
      if (rest[0] == '<') {
        Color tag;
        if (const size_t n = OpenTag(rest, tag)) {
          if (depth_ < kMaxNesting) {
            // Markup fades with the text it sits in.
            stack_[depth_] = {tag.r, tag.g, tag.b, tag.a * base_.a};
          }
          // Counted even when the colour was not stored, so that each closing tag still cancels
          // its own opening tag.
          ++depth_;
          pos_ += n;
          continue;
        }
        // The depth test also keeps depth_ from going below zero, which would put the stack index
        // out of range.
        if (depth_ > 0 && rest.starts_with(kCloseTag)) {
          --depth_;
          pos_ += kCloseTag.size();
          continue;
        }
      }
      c = rest[0];
      // With 17 tags open this reads stack_[15], so text nested too deeply keeps the sixteenth
      // colour until enough tags have closed.
      color = depth_ == 0 ? base_ : stack_[std::min(depth_, kMaxNesting) - 1];
      ++pos_;
      return true;
    }
    return false;
  }

 private:
  // Only a view: the caller's characters must outlive the scanner. Copying a scanner copies its
  // position and open colours, which is what LineCells relies on.
  std::string_view text_;
  Color base_;
  size_t pos_ = 0;
  int depth_ = 0;  // may exceed kMaxNesting; deeper colours are not stored
  std::array<Color, kMaxNesting> stack_{};
};

// Counts from the scanner's present position to the next line break or the end. The copy carries
// the open tags along, so a closing tag for a colour opened on an earlier line is still taken as
// markup and not counted.
int LineCells(RichScanner s) {  // by value: looks ahead without moving the caller
  int cells = 0;
  char c;
  Color col;
  while (s.Next(c, col) && c != '\n') cells += TakesCell(static_cast<unsigned char>(c)) ? 1 : 0;
  return cells;
}

// Width in font pixels. Three cells give 3 * 6 - 1 = 17, as the last blank column is dropped; the
// test keeps an empty line at 0 instead of -1.
float CellsWidth(int cells) { return cells > 0 ? static_cast<float>(cells * kAdvance - 1) : 0.0f; }

// Extent of a text in lines and cells. Zero lines means the text was empty; text made only of tags
// still counts as one line of no cells.
struct Block {
  int lines = 0;
  int maxCells = 0;
};

// A line break at the end opens one more, empty line: "AB\n" gives 2 lines and maxCells 2.
Block Scan(std::string_view text) {
  Block b;
  if (text.empty()) return b;
  RichScanner s(text, Color{});
  b.lines = 1;
  int cells = 0;
  char c;
  Color col;
  while (s.Next(c, col)) {
    if (c == '\n') {
      b.maxCells = std::max(b.maxCells, cells);
      cells = 0;
      ++b.lines;
    } else if (TakesCell(static_cast<unsigned char>(c))) {
      ++cells;
    }
  }
  // The last line has no break after it, so it is compared here.
  b.maxCells = std::max(b.maxCells, cells);
  return b;
}

// Nearest whole pixel, held far inside int range so rect arithmetic cannot overflow.
int Round(float v) {
  // A power of two, which float holds exactly. The difference between two clamped edges is at most
  // 2^29, well within int.
  constexpr float kLimit = 1 << 28;
  if (!(v > -kLimit)) return -static_cast<int>(kLimit);  // also NaN
  if (!(v < kLimit)) return static_cast<int>(kLimit);
  // Halves go up on both sides of zero, 2.5 to 3 and -2.5 to -2, so evenly spaced edges do not
  // bunch up around the origin.
  return static_cast<int>(std::floor(v + 0.5f));
}

// One glyph with its top-left at (x, y) in target pixels; runs of ink in a row become one rect.
void DrawGlyph(Image& dst, const GlyphBits& g, float x, float y, float p, Rgba color) {
  for (int r = 0; r < kGlyphRows; ++r) {
    const unsigned bits = g[r];
    if (!bits) continue;
    // Both edges are rounded, not the height, so one row ends exactly where the next begins. With
    // y = 0 and p = 1.5 the edges 0, 1.5, 3 become 0, 2, 3: rows of 2 and 1 pixels with no gap or
    // overlap.
    const int y0 = Round(y + r * p), y1 = Round(y + (r + 1) * p);
    for (int c = 0; c < kGlyphW;) {
      if (!(bits & (1u << (kGlyphW - 1 - c)))) {
        ++c;
        continue;
      }
      int e = c;
      while (e < kGlyphW && (bits & (1u << (kGlyphW - 1 - e)))) ++e;
      // For the row 01110 the run is c = 1 to e = 4. With x = 0 and p = 4 that is one rect from 4
      // to 16.
      const int x0 = Round(x + c * p), x1 = Round(x + e * p);
      FillRect(dst, {x0, y0, x1 - x0, y1 - y0}, color);
      c = e;
    }
  }
}

// Draws all lines once, starting at `top`. The offset moves the whole pass right and down by the
// same amount. The box serves only to place the lines: glyphs are not cut off at its edges.
void DrawPass(Image& dst, IntRect box, std::string_view text, const TextStyle& style, float top, float offset, bool shadow) {
  const float p = style.pixel;
  const float pitch = kLinePitch * style.lineSpacing * p;
  RichScanner s(text, style.color);
  float y = top + offset;
  bool lineStart = true;
  float x = 0;
  char c;
  Color col;
  for (;;) {
    if (lineStart) {
      // The line's width must be known before its first glyph is placed, so a copy of the scanner
      // runs ahead while s itself stays at the line start.
      const float w = CellsWidth(LineCells(s)) * p;
      float left = static_cast<float>(box.x);
      // For a line wider than the box the difference is negative: a centred line sticks out
      // equally on both sides, a right-aligned one only on the left.
      if (style.align == Align::Center) left += (box.w - w) * 0.5f;
      if (style.align == Align::Right) left += box.w - w;
      // Rounded before the offset is added, so the shadow and text passes start from the same
      // whole pixel and stay exactly `offset` apart.
      x = static_cast<float>(Round(left)) + offset;
      lineStart = false;
    }
    if (!s.Next(c, col)) break;
    const auto uc = static_cast<unsigned char>(c);
    if (c == '\n') {
      y += pitch;
      lineStart = true;
      continue;
    }
    // The same test as in LineCells. If the two differed, lines would be aligned by a width other
    // than the one drawn.
    if (!TakesCell(uc)) continue;
    // A space has no ink, so it only moves x.
    if (c != ' ') {
      Color ink = col;
      // The shadow follows the letter's own alpha, markup included: at alpha 0.5 it is drawn at
      // 0.7 * 0.5 = 0.35.
      if (shadow) ink = {kShadowColor.r, kShadowColor.g, kShadowColor.b, kShadowColor.a * col.a};
      const Rgba rgba = ToRgba(ink);
      if (rgba.a) DrawGlyph(dst, Glyph(uc), x, y, p, rgba);
    }
    x += kAdvance * p;
  }
}

}  // namespace

// Starts a new run only when the colour changes, so a tag pair around nothing leaves no run, and
// neighbouring tags of equal colour share one. "A<color=#FF0000>B</color>C" on a white base gives
// three runs. Line breaks stay inside the text of the runs.
std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  RichScanner s(text, base);
  char c;
  Color col;
  while (s.Next(c, col)) {
    if (runs.empty() || !(runs.back().color == col)) runs.push_back({std::string(), col});
    runs.back().text.push_back(c);
  }
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  RichScanner s(text, Color{});
  char c;
  Color col;
  while (s.Next(c, col)) out.push_back(c);
  return out;
}

// "AB\nC" at pixel 4 and lineSpacing 1 is (2 * 6 - 1) * 4 = 44 wide and (7 + 10) * 4 = 68 high.
// Empty text measures zero both ways.
Vec2 MeasureText(std::string_view text, const TextStyle& style) {
  const Block b = Scan(text);
  if (b.lines == 0) return {};
  const float h = kCapH + (b.lines - 1) * kLinePitch * style.lineSpacing;
  return {CellsWidth(b.maxCells) * style.pixel, h * style.pixel};
}

// Greedy wrapping: each space is a point where the line so far is measured, and the last one that
// fitted is kept as the place to break. At pixel 4 and width 120, "AA BB CC" measures 44, then
// 116, then 188, so the second space becomes the break.
std::string WrapText(std::string_view text, const TextStyle& style, float width) {
  std::string out(text);
  size_t lineStart = 0;
  size_t lastSpace = std::string::npos;
  // Runs one step past the last character so that the final word is measured too.
  for (size_t i = 0; i <= out.size(); ++i) {
    if (i < out.size() && out[i] == '\n') {
      lineStart = i + 1;
      lastSpace = std::string::npos;
      continue;
    }
    if (i < out.size() && out[i] != ' ') continue;
    // The line up to this space (or the end) must fit; if not, break at the space before.
    const std::string line = StripRichText(std::string_view(out).substr(lineStart, i - lineStart));
    if (MeasureText(line, style).x > width && lastSpace != std::string::npos) {
      // One character replaces another, so the length and all indices stay valid.
      out[lastSpace] = '\n';
      lineStart = lastSpace + 1;
      lastSpace = std::string::npos;
      // i lies beyond lastSpace here, so it is at least 1 and cannot wrap below zero. With
      // lastSpace cleared, the second look cannot break again, and the loop moves on.
      --i;  // look at this space again on the new line
      continue;
    }
    lastSpace = i < out.size() ? i : lastSpace;
  }
  return out;
}

void DrawText(Image& dst, IntRect box, std::string_view text, const TextStyle& style) {
  // Written as a negation so that a NaN pixel size is refused along with zero and negative ones.
  if (dst.Empty() || text.empty() || !(style.pixel > 0)) return;
  const Vec2 size = MeasureText(text, style);
  // Rounded once for both passes. A single line at pixel 4 is 28 high, so in a box with y = 10 and
  // h = 40 it starts at 10 + 6 = 16. A block taller than the box starts above it.
  const float top = static_cast<float>(Round(box.y + (box.h - size.y) * 0.5f));
  // The shadow goes first so that the letters cover it.
  if (style.shadow) DrawPass(dst, box, text, style, top, style.pixel, true);
  DrawPass(dst, box, text, style, top, 0, false);
}

}  // namespace tr::draw
