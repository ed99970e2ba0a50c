// The minigame frame's pictures (four screen pixels per art pixel): the sunburst backdrop, the
// title ribbon, the "READY?"/"GO!" burst, the timer plate and bar, and one title card per
// minigame that shows what the minigame is about.
#include <cmath>
#include <string>

#include "art/ArtSets.h"
#include "art/Canvas.h"
#include "art/CharacterArtParts.h"
#include "art/Pictures.h"
#include "art/WorldArtParts.h"

namespace tr::art {

namespace {

constexpr float kPi = 3.14159265f;

constexpr int kScreenW = 320;
constexpr int kScreenH = 180;
constexpr int kBurstCentreY = 88;  // a little above the middle, where the title card sits
constexpr int kRays = 20;
constexpr float kVignette = 190;  // art pixels from the middle (y counts 1.7 times)

constexpr int kRibbonW = 196;
constexpr int kRibbonH = 22;
constexpr int kRibbonTail = 14;

constexpr int kPromptW = 124;
constexpr int kPromptH = 46;
constexpr int kPromptSpikes = 18;

constexpr int kTimerW = 124;
constexpr int kTimerH = 12;
constexpr int kTroughX = 14;
constexpr int kTroughY = 3;
constexpr int kTroughW = 106;
constexpr int kTroughH = 6;

constexpr int kCardW = 160;
constexpr int kCardH = 104;
constexpr int kCardBorder = 4;
constexpr int kPicW = kCardW - 2 * kCardBorder;
constexpr int kPicH = kCardH - 2 * kCardBorder;

// ---------------------------------------------------------------- drawing tools

void Line(Canvas& c, int x0, int y0, int x1, int y1, char ch) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    c.Set(x0, y0, ch);
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// A finished picture from the other sets (the hero, the mailbox), or nothing if it is missing.
Grid Piece(const std::vector<ArtPiece>& art, std::string_view name) {
  for (const ArtPiece& p : art)
    if (p.name == name) return p.rows;
  return {"."};
}

// ---------------------------------------------------------------- the frame

ArtPiece Backdrop() {
  Canvas c(kScreenW, kScreenH);
  const float cx = kScreenW / 2.0f, cy = static_cast<float>(kBurstCentreY);
  for (int y = 0; y < kScreenH; ++y)
    for (int x = 0; x < kScreenW; ++x) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float a = std::atan2(dy, dx) + kPi;
      const int ray = static_cast<int>(a / (2 * kPi) * kRays) % 2;
      const float d = std::sqrt(dx * dx + dy * dy * 3);
      char ch = ray == 0 ? 'D' : 'F';
      if (d > kVignette) ch = ray == 0 ? 'F' : 'v';  // darker towards the corners
      c.Set(x, y, ch);
    }
  // Confetti, scattered the same way every build.
  const char confetti[] = {'y', 'P', 'c', 'l', 'w'};
  for (int y = 2; y < kScreenH - 2; y += 3)
    for (int x = 2; x < kScreenW - 2; x += 3) {
      const unsigned h = WorldArtHash(x, y, 7);
      if (h % 97 != 0) continue;
      const char ch = confetti[(h >> 8) % 5];
      c.Set(x, y, ch);
      if ((h >> 12) % 2)
        c.Set(x + 1, y, ch);
      else
        c.Set(x, y + 1, ch);
    }
  return ArtPiece{"minigame_backdrop", kScreenW / 2, kScreenH / 2, c.Rows()};
}

// A red ribbon whose folded tails tuck behind its ends.
ArtPiece TitleRibbon() {
  Canvas c(kRibbonW, kRibbonH + 6);
  for (int side = 0; side < 2; ++side) {
    const int x0 = side == 0 ? 0 : kRibbonW - kRibbonTail - 6;
    Canvas tail(kRibbonTail + 6, kRibbonH);
    tail.Fill(0, 0, kRibbonTail + 6, kRibbonH - 6, 'R');
    // the swallow-tail notch on the outer end
    const int tailH = kRibbonH - 6;
    for (int y = 0; y < tailH; ++y) {
      const int depth = 6 - std::abs(2 * y - (tailH - 1)) * 6 / (tailH - 1);
      for (int d = 0; d < depth; ++d) tail.Set(side == 0 ? d : kRibbonTail + 5 - d, y, '.');
    }
    tail.Outline('k');
    c.Stamp(x0, 6, tail.Rows());
    // the fold, in shadow under the ribbon's end
    const int fx = side == 0 ? kRibbonTail : kRibbonW - kRibbonTail - 6;
    c.Fill(fx, kRibbonH - 2, 6, 3, 'v');
    c.Fill(side == 0 ? fx : fx + 5, kRibbonH - 2, 1, 3, 'k');
  }
  Plate(c, kRibbonTail, 0, kRibbonW - 2 * kRibbonTail, kRibbonH, 'r', 'o', 'R');
  // stitched trim along both long edges
  for (int x = kRibbonTail + 3; x < kRibbonW - kRibbonTail - 3; ++x) {
    if (x % 3 == 2) continue;
    c.Set(x, 3, 'y');
    c.Set(x, kRibbonH - 4, 'y');
  }
  c.DropShadow('x');
  return Centred("minigame_title_plate", c.Rows());
}

// A comic burst for "READY?" and "GO!": yellow points round an orange ring round a red middle.
ArtPiece PromptBurst() {
  Canvas c(kPromptW, kPromptH);
  const float cx = kPromptW / 2.0f, cy = kPromptH / 2.0f;
  const float rx = kPromptW / 2.0f - 2, ry = kPromptH / 2.0f - 2;
  for (int y = 0; y < kPromptH; ++y)
    for (int x = 0; x < kPromptW; ++x) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::atan2(dy, dx) + kPi;
      const float t = std::fmod(a / (2 * kPi) * kPromptSpikes, 1.0f);
      const float edge = 0.8f + 0.2f * (1 - std::fabs(t * 2 - 1));  // a point every spike
      if (r > edge) continue;
      char ch = 'y';
      if (r < edge - 0.1f) ch = 'o';
      if (r < 0.7f) ch = 'r';
      c.Set(x, y, ch);
    }
  c.Outline('k');
  return Centred("minigame_prompt_burst", c.Rows());
}

const Grid& Stopwatch() {
  static const Grid g = Picture("minigame", "stopwatch");
  return g;
}

ArtPiece TimerPlate() {
  Canvas c(kTimerW, kTimerH);
  Plate(c, 0, 0, kTimerW, kTimerH, 'd', 'G', 'k');
  c.Fill(kTroughX - 1, kTroughY - 1, kTroughW + 2, kTroughH + 2, 'k');
  c.Fill(kTroughX, kTroughY, kTroughW, kTroughH, 'A');
  c.Fill(kTroughX, kTroughY, kTroughW, 1, 'k');
  c.Stamp(2, 1, Stopwatch());
  return Centred("minigame_timer_plate", c.Rows());
}

// Red on the left to green on the right: as the bar shrinks, its tip turns from green to red.
ArtPiece TimerFill() {
  struct Band {
    char light, base, dark;
  };
  const Band bands[] = {{'P', 'r', 'R'}, {'y', 'o', 'R'}, {'w', 'y', 'Y'}, {'w', 'l', 'e'}, {'l', 'e', 'E'}};
  constexpr int kBands = 5;
  Canvas c(kTroughW, kTroughH);
  for (int x = 0; x < kTroughW; ++x) {
    const float f = static_cast<float>(x) * kBands / kTroughW;
    int b = static_cast<int>(f);
    // A checker seam between bands, so the colours blend.
    if (f - b > 0.85f && b + 1 < kBands) b = (x % 2 == 0) ? b : b + 1;
    for (int y = 0; y < kTroughH; ++y) {
      const char ch = y == 0 ? bands[b].light : y == kTroughH - 1 ? bands[b].dark : bands[b].base;
      c.Set(x, y, ch);
    }
  }
  return ArtPiece{"minigame_timer_fill", 0, 0, c.Rows()};
}

// ---------------------------------------------------------------- title cards

// A cream frame with a gold inner line round a picture of kPicW x kPicH.
Grid Card(const Grid& picture) {
  Canvas c(kCardW + 1, kCardH + 1);
  Plate(c, 0, 0, kCardW, kCardH, 'i', 'w', 'g');
  c.Fill(kCardBorder - 1, kCardBorder - 1, kPicW + 2, kPicH + 2, 'Y');
  c.Fill(kCardBorder - 1, kCardBorder - 1, kPicW + 2, 1, 'k');
  c.Fill(kCardBorder - 1, kCardBorder - 1, 1, kPicH + 2, 'k');
  c.Stamp(kCardBorder, kCardBorder, picture);
  c.DropShadow('x');
  return c.Rows();
}

// Small parts shared by the cards.
const Grid& HeartShape() {
  static const Grid g = Picture("minigame", "heart_shape");
  return g;
}

const Grid& NoteShape() {
  static const Grid g = Picture("minigame", "note_shape");
  return g;
}

// A shape drawn in 'w' filled with `fill`, a light pixel at its top-left, outlined.
Grid Shape(const Grid& shape, char fill, char light = '.') {
  Grid g = Swap(shape, {{'w', fill}});
  if (light != '.')
    for (size_t y = 0; y < g.size(); ++y) {
      const size_t x = g[y].find(fill);
      if (x != std::string::npos) {
        g[y][x] = light;
        break;
      }
    }
  return Outlined(g);
}

const Grid& FanHead() {
  static const Grid g = Picture("minigame", "fan_head");
  return g;
}

// Holding up a notepad for an autograph.
const Grid& FanBody() {
  static const Grid g = Picture("minigame", "fan_body");
  return g;
}

// A fan in her own hair and shirt colours.
Grid Fan(char hair, char shirt, char shirtShade) {
  Grid g = Blank(14, 26);
  Stamp(g, FanBody(), 0, 11);
  Stamp(g, FanHead(), 0, 0);
  return Swap(g, {{'n', hair}, {'P', shirt}, {'R', shirtShade}});
}

void Sidewalk(Canvas& c, int top) {
  c.Fill(0, top, kPicW, kPicH - top, 'g');
  c.Fill(0, top, kPicW, 1, 'w');
  for (int x = 7; x < kPicW; x += 22) c.Fill(x, top + 1, 1, kPicH - top - 1, 'G');
}

// Tall buildings far away, in the street's skyline colours.
void Skyline(Canvas& c, int ground) {
  int x = 0;
  int i = 0;
  while (x < kPicW) {
    const unsigned h = WorldArtHash(i, 3, 11);
    const int w = 14 + static_cast<int>(h % 12);
    const int top = ground - 22 - static_cast<int>((h >> 5) % 34);
    c.Fill(x, top, w - 1, ground - top, 'C');
    for (int wy = top + 4; wy < ground - 4; wy += 6)
      for (int wx = x + 3; wx < x + w - 4; wx += 5)
        if (WorldArtHash(wx, wy, 5) % 3 == 0) c.Fill(wx, wy, 2, 2, 'f');
    x += w;
    ++i;
  }
}

// ---- 0: autographs. Tamu signs the notepad of the first fan in a queue.
Grid AutographsPicture(const std::vector<ArtPiece>& art) {
  Canvas c(kPicW, kPicH);
  c.Fill(0, 0, kPicW, kPicH, 'u');
  c.Fill(0, 0, kPicW, 18, 'f');
  Skyline(c, 70);
  Sidewalk(c, 70);
  const int feet = 86;
  const int dx = -12;  // the group, a little left of the middle
  // The queue, back to front.
  const Grid back2 = Outlined(Fan('y', 'c', 'b'));
  const Grid back1 = Outlined(Fan('h', 'l', 'e'));
  const Grid front = Outlined(Fan('n', 'P', 'm'));
  c.Stamp(dx + 122, feet - 26, back2);
  c.Stamp(dx + 104, feet - 27, back1);
  c.Stamp(dx + 80, feet - 27, front);
  // A sign held high at the back of the queue.
  Canvas sign(22, 11);
  Plate(sign, 0, 0, 22, 9, 'w', 'w', 'g');
  DrawSmallCaps(sign, 4, 2, "WOW", 'r');
  sign.Fill(10, 9, 2, 2, 'N');
  c.Stamp(dx + 118, feet - 40, sign.Rows());
  // Tamu, facing the fans, pen in hand.
  const Grid hero = Piece(art, "tamu_run_1");
  c.Stamp(dx + 56, feet - static_cast<int>(hero.size()) + 1, hero);
  const Grid pen = Picture("minigame", "pen");
  c.Stamp(dx + 77, 69, pen);
  // Fresh ink on the notepad, and the fan's joy.
  Line(c, dx + 85, 77, dx + 87, 75, 'b');
  Line(c, dx + 87, 75, dx + 88, 77, 'b');
  Line(c, dx + 88, 77, dx + 91, 75, 'b');
  c.Stamp(dx + 87, 36, Shape(HeartShape(), 'r', 'w'));
  c.Stamp(dx + 98, 28, Shape(HeartShape(), 'P', 'w'));
  c.Stamp(dx + 120, 24, Shape(HeartShape(), 'r', 'w'));
  return c.Rows();
}

// ---- 1: music. Tamu behind a record deck between two speakers, notes flying.
Grid Speaker(int w, int h) {
  Canvas s(w, h);
  Plate(s, 0, 0, w, h, 'N', 'n', 'k');
  const float cx = w / 2.0f;
  Disc(s, cx, h * 0.32f, w * 0.26f, 'k');
  Disc(s, cx, h * 0.32f, w * 0.22f, 'd');
  Disc(s, cx, h * 0.32f, w * 0.09f, 'G');
  Disc(s, cx, h * 0.72f, w * 0.36f, 'k');
  Disc(s, cx, h * 0.72f, w * 0.32f, 'd');
  Disc(s, cx, h * 0.72f, w * 0.14f, 'G');
  s.Set(static_cast<int>(cx) - 1, static_cast<int>(h * 0.72f) - 2, 'g');
  return s.Rows();
}

Grid MusicPicture(const std::vector<ArtPiece>& art) {
  Canvas c(kPicW, kPicH);
  c.Fill(0, 0, kPicW, kPicH, 'v');
  // Coloured stage lights sweeping down.
  const char beams[] = {'c', 'm', 'y'};
  for (int b = 0; b < 3; ++b) {
    const int top = 24 + b * 52;
    for (int y = 0; y < 70; ++y) {
      const int spread = y / 3;
      for (int x = top - spread; x <= top + spread; ++x)
        if ((x + y) % 2 == 0 && x >= 0 && x < kPicW) c.Set(x, y, beams[b]);
    }
  }
  c.Fill(0, 70, kPicW, kPicH - 70, 'B');
  c.Fill(0, 70, kPicW, 1, 'U');
  // Tamu's top half shows over the deck.
  const Grid hero = Piece(art, "tamu_run_1");
  c.Stamp(64, 30, hero);
  // The deck: a wooden case with a record seen from above.
  Canvas deck(76, 26);
  Plate(deck, 0, 6, 76, 20, 'n', 'i', 'N');
  deck.Fill(3, 8, 70, 1, 'N');
  Oval(deck, 26, 8, 22, 8, 'k');
  Oval(deck, 26, 8, 20, 6.5f, 'h');
  Oval(deck, 26, 8, 14, 4.5f, 'd');
  Oval(deck, 26, 8, 12, 3.5f, 'h');
  Oval(deck, 26, 8, 5, 2, 'r');
  deck.Set(26, 8, 'k');
  deck.Set(14, 6, 'G');
  deck.Set(15, 5, 'G');
  Line(deck, 62, 2, 56, 10, 'g');  // the tone arm
  Line(deck, 63, 2, 57, 10, 'G');
  deck.Fill(60, 0, 5, 3, 'd');
  for (int k = 0; k < 3; ++k) deck.Fill(52 + k * 6, 16, 4, 3, k == 1 ? 'r' : 'l');  // buttons
  deck.Fill(6, 16, 30, 1, 'N');
  deck.Fill(6, 19, 30, 1, 'N');
  c.Stamp(38, 60, deck.Rows());
  // Speakers on both sides, and a volume meter on the left one.
  c.Stamp(6, 36, Speaker(24, 50));
  c.Stamp(kPicW - 30, 36, Speaker(24, 50));
  const char meter[] = {'e', 'e', 'l', 'l', 'y', 'o', 'r'};
  for (int i = 0; i < 7; ++i) c.Fill(34, 62 - i * 3, 4, 2, meter[i]);
  // Notes.
  c.Stamp(22, 14, Shape(NoteShape(), 'y', 'w'));
  c.Stamp(112, 10, Shape(NoteShape(), 'c', 'w'));
  c.Stamp(130, 26, Shape(NoteShape(), 'P', 'w'));
  c.Stamp(44, 28, Shape(NoteShape(), 'l', 'w'));
  return c.Rows();
}

// ---- 2: the phone. A message to the manager being typed, a thumb on the keys.
Grid PhonePicture() {
  Canvas c(kPicW, kPicH);
  c.Fill(0, 0, kPicW, kPicH, 'U');
  for (int y = 0; y < kPicH; ++y)
    for (int x = 0; x < kPicW; ++x)
      if ((x + y * 2) % 24 < 3) c.Set(x, y, 'C');
  // Paper planes and envelopes drifting by.
  const Grid envelope = Picture("minigame", "envelope");
  c.Stamp(12, 14, envelope);
  c.Stamp(126, 64, envelope);
  c.Stamp(18, 66, Shape(HeartShape(), 'r', 'w'));
  c.Stamp(128, 16, Shape(HeartShape(), 'P', 'w'));
  // The phone.
  constexpr int kPx = 44, kPy = 4, kPw = 64, kPh = 88;
  Canvas phone(kPw, kPh);
  Plate(phone, 0, 0, kPw, kPh, 'd', 'G', 'k');
  phone.Fill(kPw / 2 - 6, 3, 12, 1, 'k');  // speaker slot
  phone.Fill(4, 6, kPw - 8, kPh - 12, 'k');
  phone.Fill(5, 7, kPw - 10, kPh - 14, 'f');
  phone.Fill(5, 7, kPw - 10, 7, 'b');  // the chat's header
  DrawSmallCaps(phone, 8, 8, "BOSS", 'w');
  // Their message on the left, ours on the right, growing as we type.
  Plate(phone, 8, 17, 36, 12, 'w', 'w', 'g');
  phone.Fill(11, 20, 26, 1, 'G');
  phone.Fill(11, 24, 18, 1, 'G');
  Plate(phone, 20, 31, 36, 16, 'l', 'w', 'e');
  phone.Fill(23, 34, 28, 1, 'E');
  phone.Fill(23, 38, 24, 1, 'E');
  phone.Fill(23, 42, 8, 1, 'E');
  phone.Fill(32, 42, 1, 2, 'k');  // the cursor
  // The keys.
  for (int row = 0; row < 3; ++row)
    for (int k = 0; k < 7; ++k) {
      const int kx = 7 + k * 7 + (row == 1 ? 3 : 0);
      if (row == 1 && k == 6) continue;
      phone.Fill(kx, 52 + row * 7, 6, 5, 'g');
      phone.Fill(kx, 56 + row * 7, 6, 1, 'G');
    }
  phone.Fill(12, 73, 26, 5, 'g');
  phone.Fill(12, 77, 26, 1, 'G');
  Plate(phone, 40, 72, 16, 7, 'e', 'l', 'E');
  phone.Fill(46, 74, 4, 3, 'w');
  c.Stamp(kPx, kPy, phone.Rows());
  // A thumb coming in from the bottom right onto a key.
  const Grid thumb = Picture("minigame", "thumb");
  c.Stamp(kPx + 33, kPy + 62, thumb);
  // Tap sparks round the pressed key.
  c.Set(kPx + 34, kPy + 59, 'y');
  c.Set(kPx + 32, kPy + 60, 'y');
  c.Set(kPx + 31, kPy + 62, 'y');
  return c.Rows();
}

// ---- 3: bras. Tamu leaps on a stage while the crowd throws bras at him.
Grid Bra(char cup, char light) {
  const Grid g = Picture("minigame", "bra");
  return Swap(g, {{'P', cup}, {'w', light}});
}

Grid BrasPicture(const std::vector<ArtPiece>& art) {
  Canvas c(kPicW, kPicH);
  c.Fill(0, 0, kPicW, kPicH, 'v');
  // The spotlight.
  for (int y = 0; y < 76; ++y) {
    const int half = 8 + y / 2;
    for (int x = kPicW / 2 - half; x <= kPicW / 2 + half; ++x)
      if ((x + y) % 2 == 0) c.Set(x, y, 'p');
  }
  Oval(c, kPicW / 2.0f, 74, 34, 5, 'p');
  // Boards.
  c.Fill(0, 70, kPicW, 12, 'n');
  for (int x = 5; x < kPicW; x += 13) c.Fill(x, 71, 1, 11, 'N');
  c.Fill(0, 70, kPicW, 1, 'i');
  c.Fill(0, 81, kPicW, 1, 'N');
  // Curtains and the valance with its gold fringe.
  for (int side = 0; side < 2; ++side)
    for (int x = 0; x < 22; ++x) {
      const int cx = side == 0 ? x : kPicW - 1 - x;
      const int len = 82 - x / 2;  // gathered up towards the stage's middle
      const char ch = x % 6 < 2 ? 'R' : (x % 6 == 2 ? 'P' : 'r');
      c.Fill(cx, 0, 1, len, ch);
    }
  c.Fill(0, 0, kPicW, 9, 'r');
  for (int x = 0; x < kPicW; x += 10) Oval(c, x + 5.0f, 9, 5, 3, 'r');
  for (int x = 0; x < kPicW; ++x)
    if (x % 2 == 0) c.Set(x, 12 - (x % 10 == 4 || x % 10 == 6 ? 0 : 1), 'y');
  c.Fill(0, 1, kPicW, 1, 'P');
  // Tamu mid-dodge.
  const Grid hero = Piece(art, "tamu_jump_0");
  c.Stamp(kPicW / 2 - 12, 32, hero);
  // Bras in the air, with speed lines.
  struct Flying {
    int x, y;
    char cup, light;
  };
  const Flying flying[] = {{30, 26, 'P', 'w'}, {102, 18, 'm', 'P'}, {46, 50, 'c', 'w'}, {106, 46, 'y', 'w'}};
  for (const Flying& f : flying) {
    c.Stamp(f.x, f.y, Bra(f.cup, f.light));
    const int dir = f.x < kPicW / 2 ? -1 : 1;
    for (int i = 0; i < 3; ++i) c.Fill(dir < 0 ? f.x - 6 - i : f.x + 15, f.y + 2 + i * 2, 4, 1, 'z');
  }
  // The crowd in front of the stage, arms up.
  c.Fill(0, 84, kPicW, kPicH - 84, 'k');
  for (int i = 0; i < 14; ++i) {
    const int hx = 4 + i * 11 + static_cast<int>(WorldArtHash(i, 1, 2) % 4);
    const int hy = 80 + static_cast<int>(WorldArtHash(i, 2, 2) % 4);
    Disc(c, static_cast<float>(hx), static_cast<float>(hy), 5, 'k');
    if (i % 3 != 1) continue;
    for (int side = -1; side <= 1; side += 2) {  // both arms up, cheering
      Line(c, hx + side * 3, hy - 2, hx + side * 6, hy - 10, 'k');
      Line(c, hx + side * 4, hy - 2, hx + side * 7, hy - 10, 'k');
      Disc(c, static_cast<float>(hx + side * 7), static_cast<float>(hy - 11), 1.5f, 'k');
    }
  }
  return c.Rows();
}

// ---- 4: mail. A letter waits in the middle; fan mail goes left, bills go right.
Grid Letter(char paper, char seal) {
  Canvas l(30, 20);
  Plate(l, 0, 0, 30, 20, paper, 'w', 'g');
  Line(l, 1, 1, 14, 11, 'G');
  Line(l, 28, 1, 15, 11, 'G');
  l.Fill(14, 11, 2, 1, 'G');
  Disc(l, 15, 12, 3, seal);
  l.Set(14, 11, 'w');
  return l.Rows();
}

Grid Arrow(bool left, char fill) {
  const Grid right = Picture("minigame", "right");
  Grid g = Swap(left ? MirrorX(right) : right, {{'w', fill}});
  return Outlined(g);
}

Grid MailPicture(const std::vector<ArtPiece>& art) {
  Canvas c(kPicW, kPicH);
  c.Fill(0, 0, kPicW, kPicH, 'i');
  // Pigeonholes along the back wall.
  c.Fill(0, 6, kPicW, 34, 'N');
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 13; ++col) {
      const int x = 2 + col * 12, y = 8 + row * 11;
      c.Fill(x, y, 10, 9, 'n');
      c.Fill(x, y, 10, 1, 'k');
      if (WorldArtHash(col, row, 9) % 3 != 0) c.Fill(x + 2, y + 4, 6, 5, WorldArtHash(col, row, 4) % 2 ? 'w' : 'P');
    }
  // The counter.
  c.Fill(0, 66, kPicW, kPicH - 66, 'n');
  c.Fill(0, 66, kPicW, 2, 'Y');
  c.Fill(0, 68, kPicW, 1, 'N');
  // Left: the fans' tray of pink letters; right: the blue mailbox for the rest.
  Canvas tray(36, 16);
  Plate(tray, 0, 4, 36, 12, 'r', 'P', 'R');
  for (int i = 0; i < 4; ++i) tray.Fill(4 + i * 7, 0, 6, 5, 'P');
  for (int i = 0; i < 4; ++i) tray.Fill(4 + i * 7, 0, 6, 1, 'k');
  c.Stamp(4, 54, tray.Rows());
  c.Stamp(12, 40, Shape(HeartShape(), 'r', 'w'));
  const Grid box = Piece(art, "decor_mailbox");
  c.Stamp(kPicW - 26, 67 - static_cast<int>(box.size()) + 1, box);
  // The letter to sort, between two arrows.
  c.Stamp(kPicW / 2 - 15, 44, Letter('P', 'r'));
  c.Stamp(kPicW / 2 - 36, 50, Arrow(true, 'y'));
  c.Stamp(kPicW / 2 + 20, 50, Arrow(false, 'y'));
  // The next letters, stacked on the counter.
  c.Stamp(kPicW / 2 - 14, 70, Letter('w', 'b'));
  c.Stamp(kPicW / 2 - 16, 73, Letter('P', 'r'));
  return c.Rows();
}

}  // namespace

void AddMinigameArt(std::vector<ArtPiece>& art) {
  art.push_back(Backdrop());
  art.push_back(TitleRibbon());
  art.push_back(PromptBurst());
  art.push_back(TimerPlate());
  art.push_back(TimerFill());
  // The hero and the mailbox come from the sets added before this one.
  // One card per minigame, named by its number in the rotation.
  const Grid cards[] = {AutographsPicture(art), MusicPicture(art), PhonePicture(), BrasPicture(art), MailPicture(art)};
  for (size_t i = 0; i < std::size(cards); ++i) art.push_back(Centred("minigame_title_" + std::to_string(i), Card(cards[i])));
}

}  // namespace tr::art
