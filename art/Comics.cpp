/*
 * Reads comic scripts into panels and paints each panel as an image. ParseComics walks a script
 * line by line, and ParseLine attaches each line to the latest comic and panel, so the order of
 * lines carries meaning. Library does this for the content files on first use and keeps both
 * comics and faults. PaintPanel then layers backdrop, pieces, boxes, signs and frame, taking
 * decoded art from a cache shared behind a mutex. Of the words, only those of signs are painted
 * here; captions and bubbles get just a box sized by BoxFor.
 */
#include "art/Comics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>

#include "art/Art.h"
#include "art/ContentFiles.h"
#include "art/Palette.h"
#include "platform/draw/ArtDecoder.h"
#include "platform/draw/PixelFont.h"
#include "platform/draw/Raster.h"

namespace tr::art {

namespace {

// ---------------------------------------------------------------- reading the scripts

constexpr std::string_view kFolder = "comics/";

// The whole word must be a number: "12x" fails because parsing stops before its end, and an empty
// or overflowing word fails as well. A leading '-' is accepted, a leading '+' is not.
bool Number(std::string_view s, int& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return !s.empty() && r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// The line's first `n` words, and in `rest` what follows them (the words of a caption).
std::vector<std::string_view> Split(std::string_view line, std::size_t n, std::string_view* rest = nullptr) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  // Without `rest` the limit `n` is ignored and the whole line is split, which lets callers check
  // for surplus words. With `rest` the loop stops after `n` words and leaves the caption's own
  // spacing intact.
  while (i < line.size() && (!rest || words.size() < n)) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    // Trailing spaces leave i equal to start, and no empty word is added.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  if (rest) {
    while (i < line.size() && line[i] == ' ') ++i;
    *rest = line.substr(i);
  }
  return words;
}

std::string Text(std::string_view rest) {
  std::string t(rest);
  std::replace(t.begin(), t.end(), '|', '\n');
  return t;
}

// One line of a panel or a comic; an empty string when it is well formed.
std::string ParseLine(std::string_view line, std::vector<Comic>& comics) {
  // Taking front() relies on ParseComics having dropped lines made only of spaces.
  const std::string_view key = Split(line, 1).front();
  if (key == "comic") {
    const auto w = Split(line, 99);
    Comic c;
    int a = 0, b = 0;
    // The word count is tested first, because the later tests index into w.
    if (w.size() != 4 || !Number(w[2], a) || !Number(w[3], b) || a < 1 || b < 1)
      return "expected \"comic NAME PANELS_IN_ROW_1 PANELS_IN_ROW_2\"";
    c.name = std::string(w[1]);
    c.perRow = {a, b};
    comics.push_back(std::move(c));
    return {};
  }
  if (comics.empty()) return "\"" + std::string(key) + "\" before the comic line";
  Comic& comic = comics.back();
  if (key == "panel") {
    const auto w = Split(line, 99);
    ComicPanel p;
    if (w.size() != 5 || !Number(w[2], p.scroll) || !Number(w[3], p.ground))
      return "expected \"panel BACKDROP SCROLL GROUND day|dusk|night\"";
    p.backdrop = std::string(w[1]);
    if (w[4] == "day")
      p.sky = Sky::Day;
    else if (w[4] == "dusk")
      p.sky = Sky::Dusk;
    else if (w[4] == "night")
      p.sky = Sky::Night;
    else
      return "the sky is day, dusk or night, not \"" + std::string(w[4]) + "\"";
    // The panel is added only once its whole line has passed. After a faulty panel line, following
    // lines go to the panel before it, if there is one.
    comic.panels.push_back(std::move(p));
    return {};
  }
  if (comic.panels.empty()) return "\"" + std::string(key) + "\" before the first panel line";
  ComicPanel& panel = comic.panels.back();
  if (key == "put") {
    const auto w = Split(line, 99);
    ComicPut put;
    if (w.size() < 4 || w.size() > 6 || !Number(w[2], put.x) || !Number(w[3], put.y))
      return "expected \"put PIECE X Y [flip] [shadowed]\"";
    put.piece = std::string(w[1]);
    // The options start at the fifth word and may come in either order.
    for (std::size_t k = 4; k < w.size(); ++k) {
      if (w[k] == "flip")
        put.flip = true;
      else if (w[k] == "shadowed")
        put.shadowed = true;
      else
        return "\"" + std::string(w[k]) + "\" is neither flip nor shadowed";
    }
    panel.puts.push_back(std::move(put));
    return {};
  }
  struct Form {
    std::string_view key;
    Say kind;
    std::size_t numbers;
    const char* usage;
  };
  // `numbers` says how many of x, y, tailX and tailY the line fills, in that order.
  static constexpr Form kForms[] = {{"caption", Say::Caption, 2, "caption X Y TEXT"},
                                    {"bubble", Say::Bubble, 4, "bubble X Y TAIL_X TAIL_Y TEXT"},
                                    {"sfx", Say::Sfx, 2, "sfx X Y TEXT"},
                                    {"sign", Say::Sign, 2, "sign X Y COLOUR TEXT"}};
  for (const Form& f : kForms) {
    if (key != f.key) continue;
    const bool sign = f.kind == Say::Sign;
    std::string_view rest;
    // A sign has one more word before its text, the colour. "sign 10 20 k OPEN" splits into 1 + 2
    // + 1 = 4 words with "OPEN" as the rest; "bubble 5 6 20 40 Hi there" gives 5 words and "Hi
    // there".
    const auto w = Split(line, 1 + f.numbers + (sign ? 1 : 0), &rest);
    ComicWords words;
    words.kind = f.kind;
    int* fields[] = {&words.x, &words.y, &words.tailX, &words.tailY};
    bool ok = w.size() == 1 + f.numbers + (sign ? 1 : 0) && !rest.empty();
    for (std::size_t k = 0; ok && k < f.numbers; ++k) ok = Number(w[1 + k], *fields[k]);
    if (ok && sign) {
      // The colour must be a single letter that the palette knows. The fallback 'k' is never seen,
      // since the line is rejected just below.
      ok = w.back().size() == 1 && InPalette(w.back().front());
      words.colour = ok ? w.back().front() : 'k';
    }
    if (!ok) return "expected \"" + std::string(f.usage) + "\"";
    words.text = Text(rest);
    panel.words.push_back(std::move(words));
    return {};
  }
  return "\"" + std::string(key) + "\" is not a line of a comic (comic, panel, put, caption, bubble, sfx, sign)";
}

struct Library {
  std::vector<Comic> comics;
  std::vector<std::string> faults;
  Library() {
    for (const ContentFile& f : ContentFiles()) {
      const std::string_view name = f.name;
      // Content files outside the comics folder belong to others and are passed over.
      if (name.substr(0, kFolder.size()) != kFolder) continue;
      ComicScript s = ParseComics(std::string_view(reinterpret_cast<const char*>(f.data), f.size));
      for (Comic& c : s.comics) comics.push_back(std::move(c));
      for (const std::string& fault : s.faults) faults.push_back("content/" + std::string(name) + ".txt " + fault);
    }
  }
};

// Built on the first call, once even when threads race for it, and kept until the program ends, so
// the reference handed out by Comics stays valid.
const Library& Lib() {
  static const Library lib;
  return lib;
}

// ---------------------------------------------------------------- painting the panels

constexpr int kGlyphAdvance = 6;  // font pixels per character
constexpr int kCapHeight = 7;     // font pixels of one line
constexpr int kLinePitch = 10;    // font pixels from line to line
constexpr int kTapInset = 3;      // art pixels from the last panel's edge to its "TAP!" box
// Where the street's layers sit above its top edge, as in the run (art pixels).
constexpr int kSkyAbove = 148;
constexpr int kFarAbove = 100;
constexpr int kMidAbove = 96;
constexpr int kNearAbove = 64;
constexpr int kStreetDepth = 40;
constexpr int kFeetBelowStreetTop = 7;
constexpr Color kDusk{0.88f, 0.66f, 0.8f, 1};
constexpr Color kNight{0.42f, 0.42f, 0.72f, 1};
constexpr Color kSilhouette{0.22f, 0.16f, 0.34f, 1};

// The cast keeps a char with its high bit set from becoming a negative index.
Rgba Ink(char key) { return Palette()[static_cast<unsigned char>(key)]; }

struct Lines {
  int count = 0;
  int longest = 0;
};

// "AB\nCDE" gives count 2 and longest 3. Empty text has no lines, and a trailing '\n' adds an
// empty one. Every byte counts as one character.
Lines Measure(const std::string& text) {
  Lines l;
  int cur = 0;
  l.count = text.empty() ? 0 : 1;
  for (char c : text) {
    if (c == '\n') {
      ++l.count;
      cur = 0;
    } else {
      l.longest = std::max(l.longest, ++cur);
    }
  }
  return l;
}

void Set(draw::Image& img, int x, int y, char key) {
  if (x < 0 || y < 0 || x >= img.w || y >= img.h) return;
  img.At(x, y) = Ink(key);
}

void Fill(draw::Image& img, int x, int y, int w, int h, char key) { draw::FillRect(img, {x, y, w, h}, Ink(key)); }

// The art piece decoded, once per piece; nullptr for a name the art does not make.
const std::pair<const ArtPiece*, draw::Image>* Decoded(std::string_view name) {
  static std::mutex mu;
  static std::map<std::string, std::pair<const ArtPiece*, draw::Image>, std::less<>> cache;
  // Held through lookup, decoding and insertion, so two threads never change the map at once.
  const std::lock_guard lock(mu);
  if (auto it = cache.find(name); it != cache.end()) return &it->second;
  const ArtPiece* a = FindArt(name);
  if (!a) return nullptr;
  // Map entries do not move when others are added, and none are removed here, so the pointer stays
  // good after the lock is released.
  return &cache.emplace(std::string(name), std::make_pair(a, draw::DecodeArt(a->rows, Palette()))).first->second;
}

void DrawPiece(draw::Image& img, std::string_view piece, float x, float y, bool flip, Color tint = {}) {
  const auto* s = Decoded(piece);
  if (!s) return;  // ComicsTest names any piece a script asks for and the art lacks
  draw::SpriteDraw d;
  d.x = x;
  d.y = y;
  d.pivotX = static_cast<float>(s->first->pivotX);
  d.pivotY = static_cast<float>(s->first->pivotY);
  d.scaleX = flip ? -1.0f : 1.0f;
  d.tint = tint;
  draw::DrawSprite(img, s->second, d);
}

// The run's street, wrapped every tile, with its feet line at `ground`.
void DrawStreet(draw::Image& img, int scroll, int ground, Sky sky) {
  const Color tint = sky == Sky::Night ? kNight : sky == Sky::Dusk ? kDusk : Color{};
  // All layers hang from this row. With ground = 100 the street starts at 93, the sky at 93 - 148
  // = -55 and the near layer at 93 - 64 = 29.
  const int top = ground - kFeetBelowStreetTop;
  // Painted first so that places no layer covers still have a colour.
  Fill(img, 0, 0, img.w, img.h, 'A');
  // Far layers scroll slower, as in the run.
  const struct {
    const char* piece;
    int y;
    int slowdown;
  } layers[] = {{"bg_sky", top - kSkyAbove, 8},
                {"bg_far", top - kFarAbove, 4},
                {"bg_mid", top - kMidAbove, 2},
                {"bg_near", top - kNearAbove, 1},
                {"street", top, 1}};
  // Listed from back to front; each layer is drawn over the ones before it.
  for (const auto& l : layers) {
    const auto* s = Decoded(l.piece);
    if (!s) continue;
    const int tile = s->second.w;
    // For a scroll of zero or more, x lies between -(tile - 1) and 0, so two copies side by side
    // cover a panel up to one tile wide. With scroll 100 and a tile of 64, the near layer is drawn
    // at -36 and 28, the far one at -25 and 39.
    const int x = -((scroll / l.slowdown) % tile);
    DrawPiece(img, l.piece, static_cast<float>(x), static_cast<float>(l.y), false, tint);
    DrawPiece(img, l.piece, static_cast<float>(x + tile), static_cast<float>(l.y), false, tint);
  }
  // Repaints what lies below the street's 40 rows, covering any layer that hangs lower.
  Fill(img, 0, top + kStreetDepth, img.w, img.h, 'A');
}

void DrawBox(draw::Image& img, IntRect r, char fill, bool round) {
  // The box is filled in 'k' and then again one pixel smaller, which leaves an outline one pixel
  // wide.
  Fill(img, r.x, r.y, r.w, r.h, 'k');
  Fill(img, r.x + 1, r.y + 1, r.w - 2, r.h - 2, fill);
  if (!round) return;
  for (int cx : {r.x, r.x + r.w - 1})
    for (int cy : {r.y, r.y + r.h - 1}) img.At(std::clamp(cx, 0, img.w - 1), std::clamp(cy, 0, img.h - 1)) = {};
  // With the corner pixels cut away, the pixel diagonally inside each one turns 'k' so that the
  // outline stays closed.
  Set(img, r.x + 1, r.y + 1, 'k');
  Set(img, r.x + r.w - 2, r.y + 1, 'k');
  Set(img, r.x + 1, r.y + r.h - 2, 'k');
  Set(img, r.x + r.w - 2, r.y + r.h - 2, 'k');
}

// A speech bubble's tail: a wedge from the box's nearer long edge to the tip, outlined.
void DrawTail(draw::Image& img, IntRect r, int tipX, int tipY, bool outline) {
  const bool below = tipY >= r.y + r.h;
  // The tail starts on the box's own outline row, so the white pass can open that edge.
  const int baseY = below ? r.y + r.h - 1 : r.y;
  // Keeps the root of the tail away from the rounded corners: a box at x = 10 with width 30 allows
  // 14 to 35.
  const int baseX = std::clamp(tipX, r.x + 4, r.x + r.w - 5);
  // At least one step, so that t never divides by zero when the tip lies on the base row.
  const int steps = std::max(1, std::abs(tipY - baseY));
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const int cy = baseY + (below ? i : -i);
    const float cx = baseX + (tipX - baseX) * t;
    // Narrows from 3 at the box (2.5 rounds up) to 0 at the tip, so the white wedge runs from 7
    // pixels wide to 1. The outline pass is one pixel wider on each side.
    const int half = static_cast<int>(std::lround(2.5f * (1 - t)));
    for (int dx = -half - (outline ? 1 : 0); dx <= half + (outline ? 1 : 0); ++dx)
      Set(img, static_cast<int>(std::lround(cx)) + dx, cy, outline ? 'k' : 'w');
    // One more pixel beyond the row closes the outline past the tip.
    if (outline) Set(img, static_cast<int>(std::lround(cx)), cy + (below ? 1 : -1), 'k');
  }
}

void DrawFrame(draw::Image& img) {
  for (int x = 0; x < img.w; ++x) {
    Set(img, x, 0, 'k');
    Set(img, x, img.h - 1, 'k');
  }
  for (int y = 0; y < img.h; ++y) {
    Set(img, 0, y, 'k');
    Set(img, img.w - 1, y, 'k');
  }
}

// Paints a sign's words into the picture at one art pixel per font pixel.
void PaintWords(draw::Image& img, IntRect r, const std::string& text, char colour) {
  draw::TextStyle st;
  st.pixel = 1;
  st.shadow = false;
  st.align = draw::Align::Center;
  const Rgba c = Ink(colour);
  st.color = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1};
  draw::DrawText(img, r, text, st);
}

}  // namespace

ComicScript ParseComics(std::string_view text) {
  ComicScript s;
  std::size_t start = 0;
  // Counts blank lines and '#' lines as well, so the number in a fault matches the line in the
  // script.
  for (int n = 1; start < text.size(); ++n) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Scripts saved with Windows line endings would otherwise carry a '\r' into the last word.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // '#' marks a comment only as the very first character; after leading spaces it is read as a
    // key.
    if (line.find_first_not_of(' ') == std::string_view::npos || line.front() == '#') continue;
    if (std::string e = ParseLine(line, s.comics); !e.empty()) s.faults.push_back("line " + std::to_string(n) + ": " + e);
  }
  // Panels can only be counted against the slots once the whole script is read. A comic with the
  // wrong number is reported but stays in the list.
  for (const Comic& c : s.comics) {
    const int slots = c.perRow[0] + c.perRow[1];
    if (static_cast<int>(c.panels.size()) != slots)
      s.faults.push_back(c.name + " has " + std::to_string(c.panels.size()) + " panels for its " + std::to_string(slots) +
                         " slots");
  }
  return s;
}

const std::vector<Comic>& Comics() { return Lib().comics; }
std::vector<std::string> ComicFaults() { return Lib().faults; }

IntRect BoxFor(const ComicWords& w, float font) {
  const Lines l = Measure(w.text);
  const float px = font / kComicArtScale;
  // Each glyph takes 6 font pixels, and the - 1 drops the gap after the last. Two lines with a
  // longest of 5 at font 3 give 29 * 0.75 = 21.75, rounded up to 22, and a height of 17 * 0.75,
  // rounded up to 13; with padding the box is 28 x 19.
  const int tw = static_cast<int>(std::ceil((l.longest * kGlyphAdvance - 1) * px));
  const int th = static_cast<int>(std::ceil((kCapHeight + (l.count - 1) * kLinePitch) * px));
  return {w.x, w.y, tw + 2 * kBoxPad, th + 2 * kBoxPad};
}

// "TAP!" at font 4 measures 23 x 7, so its box is 29 x 13. In a panel of 100 x 80 it sits at (68,
// 64).
IntRect LastTapBox(int w, int h) {
  ComicWords tap;
  tap.text = kTapText;
  const IntRect r = BoxFor(tap, kHintFont);
  return {w - r.w - kTapInset, h - r.h - kTapInset, r.w, r.h};
}

draw::Image PaintPanel(const ComicPanel& p, int w, int h, bool last) {
  draw::Image img(w, h);
  if (p.backdrop == "street")
    DrawStreet(img, p.scroll, p.ground, p.sky);
  else
    DrawPiece(img, p.backdrop, static_cast<float>(-p.scroll), 0, false);
  for (const ComicPut& put : p.puts)
    DrawPiece(img, put.piece, static_cast<float>(put.x), static_cast<float>(put.y), put.flip,
              put.shadowed ? kSilhouette : Color{});
  for (const ComicWords& wd : p.words) {
    if (wd.kind == Say::Caption) DrawBox(img, BoxFor(wd, kCaptionFont), 'y', false);
    if (wd.kind == Say::Bubble) {
      const IntRect r = BoxFor(wd, kBubbleFont);
      // A tail is drawn only when its tip lies above or below the box; a tip level with the box
      // gets none. Above the box, (0, 0) means no tail.
      const bool tail = wd.tailY >= r.y + r.h || (wd.tailY < r.y && (wd.tailX || wd.tailY));
      // The order matters: the box covers the root of the dark wedge, then the white wedge breaks
      // through the box's edge, so tail and bubble read as one shape.
      if (tail) DrawTail(img, r, wd.tailX, wd.tailY, true);
      DrawBox(img, r, 'w', true);
      if (tail) DrawTail(img, r, wd.tailX, wd.tailY, false);
    }
    // The rectangle reaches one panel width to each side of wd.x, which centres the words on that
    // column.
    if (wd.kind == Say::Sign) PaintWords(img, {wd.x - w, wd.y, 2 * w, kCapHeight}, wd.text, wd.colour);
  }
  if (last) DrawBox(img, LastTapBox(w, h), 'v', true);
  // Drawn last so that pieces and boxes reaching the edge cannot cover the frame.
  DrawFrame(img);
  return img;
}

}  // namespace tr::art
