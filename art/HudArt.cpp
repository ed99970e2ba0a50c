// HUD pictures (drawn at four screen pixels per art pixel): health hearts and their flashes,
// the bonus badge, on-screen buttons, bars, panels and the transition cover.
#include <cmath>

#include "art/Canvas.h"
#include "art/Pictures.h"
#include "art/WorldArtParts.h"

namespace tr::art {

namespace {

constexpr int kHearts = 6;
constexpr int kHeartW = 10;
constexpr int kHeartGap = 1;
constexpr int kFlashFrames = 5;
constexpr int kButtonSize = 28;
constexpr int kButtonLip = 2;  // how far the face sinks when pressed
constexpr int kTimeBarW = 100;
constexpr int kTimeBarH = 8;
constexpr int kTimeTroughX = 10;
constexpr int kTimeTroughW = 88;
constexpr int kTimeTroughH = 2;

// ---------------------------------------------------------------- hearts

const Grid kHeartFull = Picture("hud/icons", "heart_full");
const Grid kHeartEmpty = Picture("hud/icons", "heart_empty");

// One cell of room on every side, for the flash ring and the drop shadow.
Canvas HeartRow(int full) {
  Canvas c(2 + kHearts * kHeartW + (kHearts - 1) * kHeartGap + 1, static_cast<int>(kHeartFull.size()) + 2);
  for (int i = 0; i < kHearts; ++i) c.Stamp(1 + i * (kHeartW + kHeartGap), 1, i < full ? kHeartFull : kHeartEmpty);
  return c;
}

ArtPiece HealthPicture(int full) {
  Canvas c = HeartRow(full);
  c.DropShadow('x');
  return Centred(("hud_hp_" + std::to_string(full)).c_str(), c.Rows());
}

// A flash laid over the one heart that changes: the heart's shape filled with `fill` and ringed
// with `ring` ('.' leaves either out), in a cell one pixel larger on every side than the heart,
// centred like it. The last frame is empty, so a finished flash shows nothing.
ArtPiece Flash(const std::string& name, char fill, char ring) {
  Canvas c(kHeartW + 2, static_cast<int>(kHeartFull.size()) + 2);
  for (int y = 0; y < static_cast<int>(kHeartFull.size()); ++y)
    for (int x = 0; x < kHeartW; ++x)
      if (kHeartFull[static_cast<size_t>(y)][static_cast<size_t>(x)] != '.') c.Set(x + 1, y + 1, fill == '.' ? '#' : fill);
  c.Outline(ring == '.' ? '#' : ring);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (c.Get(x, y) == '#') c.Set(x, y, '.');
  return Centred(name.c_str(), c.Rows());
}

void AddHealth(std::vector<ArtPiece>& art) {
  for (int hp = 0; hp <= kHearts; ++hp) art.push_back(HealthPicture(hp));
  struct Step {
    char fill, ring;
  };
  // Hurt: a white-hot hit, then red pulses. Healed: white and green sparkles.
  const Step lose[kFlashFrames] = {{'w', 'r'}, {'q', 'r'}, {'.', 'r'}, {'q', 'R'}, {'.', '.'}};
  const Step gain[kFlashFrames] = {{'w', 'l'}, {'Q', 'w'}, {'z', 'l'}, {'Q', 'e'}, {'.', '.'}};
  for (int i = 0; i < kFlashFrames; ++i) {
    art.push_back(Flash("hud_hpflash_lose_" + std::to_string(i), lose[i].fill, lose[i].ring));
    art.push_back(Flash("hud_hpflash_gain_" + std::to_string(i), gain[i].fill, gain[i].ring));
  }
}

// ---------------------------------------------------------------- lettering

// Hand-drawn capitals for the warning plate, and bold ones for buttons.
const Grid& Letter(char ch) {
  static const Grid kW = Picture("hud/letters", "w");
  static const Grid kA = Picture("hud/letters", "a");
  static const Grid kR = Picture("hud/letters", "r");
  static const Grid kN = Picture("hud/letters", "n");
  static const Grid kI = Picture("hud/letters", "i");
  static const Grid kG = Picture("hud/letters", "g");
  static const Grid kOBold = Picture("hud/letters", "obold");
  static const Grid kKBold = Picture("hud/letters", "kbold");
  static const Grid kBlank = Picture("hud/letters", "blank");
  switch (ch) {
    case 'W':
      return kW;
    case 'A':
      return kA;
    case 'R':
      return kR;
    case 'N':
      return kN;
    case 'I':
      return kI;
    case 'G':
      return kG;
    case 'O':
      return kOBold;  // bold, for buttons
    case 'K':
      return kKBold;
    default:
      return kBlank;
  }
}

// Writes `word` in colour `c` with a shadow in `shadow`; returns the width used.
int Lettering(Canvas& canvas, int x, int y, const std::string& word, char c, char shadow, bool draw = true) {
  int cx = x;
  for (char ch : word) {
    Grid g = Letter(ch);
    if (draw) {
      Grid s = g;
      for (auto& row : s)
        for (auto& p : row)
          if (p != '.') p = shadow;
      for (auto& row : g)
        for (auto& p : row)
          if (p != '.') p = c;
      canvas.Stamp(cx + 1, y + 1, s);
      canvas.Stamp(cx, y, g);
    }
    cx += static_cast<int>(g.front().size()) + 1;
  }
  return cx - x - 1;
}

// ---------------------------------------------------------------- badge, bars, plates

// A gold star, outlined; light from the top-left.
Grid Star() {
  const Grid shape = {
      "....#....", "...###...", "#########", ".#######.", "..#####..", "..##.##..", ".##...##.",
  };
  Canvas c(11, 9);
  c.Stamp(1, 1, shape);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      if (c.Get(x, y) != '#') continue;
      const bool edgeBR = c.Get(x + 1, y) == '.' || c.Get(x, y + 1) == '.';
      c.Set(x, y, edgeBR && y > 2 ? 'Y' : 'y');
    }
  c.Set(5, 2, 'w');
  c.Set(4, 3, 'w');
  c.Set(5, 3, 'w');
  c.Outline('k');
  return c.Rows();
}

ArtPiece Bonus() {
  constexpr int kW = 38;
  constexpr int kH = 14;
  Canvas c(kW, kH);
  Plate(c, 3, 2, kW - 3, kH - 3, 'o', 'y', 'R');
  c.Stamp(0, 0, Star());
  DrawSmallCaps(c, 13, 5, "BONUS", 'w', 'R');
  c.DropShadow('x');
  return Centred("hud_bonus", c.Rows());
}

// A dark trough in a bevelled frame; the fill piece sits at (troughX, troughY) inside it.
ArtPiece BarFrame(const char* name, int w, int h, int troughX, int troughY, int troughW, int troughH) {
  Canvas c(w, h);
  Plate(c, 0, 0, w, h, 'd', 'G', 'k');
  c.Fill(troughX - 1, troughY - 1, troughW + 2, troughH + 2, 'k');
  c.Fill(troughX, troughY, troughW, troughH, 'A');
  c.Fill(troughX, troughY, troughW, 1, 'k');
  return ArtPiece{name, 0, 0, c.Rows()};
}

ArtPiece BarFill(const char* name, int w, const char* shades) {
  Canvas c(w, 4);
  for (int y = 0; y < 4; ++y) c.Fill(0, y, w, 1, shades[y]);
  c.Set(0, 0, shades[1]);
  return ArtPiece{name, 0, 0, c.Rows()};
}

const Grid kSkull = Picture("hud/icons", "skull");

ArtPiece BossBarFrame() {
  Canvas c(100, 10);
  Plate(c, 0, 0, 100, 10, 'd', 'G', 'k');
  c.Fill(9, 2, 90, 6, 'k');
  c.Fill(10, 3, 88, 4, 'A');
  c.Stamp(1, 1, kSkull);
  return ArtPiece{"hud_bossbar_frame", 0, 0, c.Rows()};
}

const Grid kClock = Picture("hud/icons", "clock");

// The time left in a level: a thin trough after a little clock, laid where the boss bar goes on a
// boss level.
ArtPiece TimeBarFrame() {
  Canvas c(kTimeBarW, kTimeBarH);
  Plate(c, 0, 1, kTimeBarW, kTimeBarH - 2, 'd', 'G', 'k');
  c.Fill(kTimeTroughX - 1, 2, kTimeTroughW + 2, kTimeTroughH + 2, 'k');
  c.Fill(kTimeTroughX, 3, kTimeTroughW, kTimeTroughH, 'A');
  c.Stamp(0, 0, kClock);
  return ArtPiece{"hud_timebar_frame", 0, 0, c.Rows()};
}

ArtPiece BossWarning() {
  constexpr int kW = 80;
  constexpr int kH = 16;
  constexpr int kHazard = 10;
  Canvas c(kW, kH);
  Plate(c, 0, 0, kW, kH, 'r', 'P', 'R');
  for (int side = 0; side < 2; ++side) {
    const int x0 = side == 0 ? 2 : kW - 2 - kHazard;
    for (int y = 2; y < kH - 2; ++y)
      for (int x = x0; x < x0 + kHazard; ++x) c.Set(x, y, ((x + y) / 3) % 2 == 0 ? 'y' : 'k');
    c.Fill(side == 0 ? x0 + kHazard : x0 - 1, 2, 1, kH - 4, 'k');
  }
  const int textW = Lettering(c, 0, 0, "WARNING", 'y', 'R', false);
  Lettering(c, (kW - textW) / 2, 4, "WARNING", 'y', 'R');
  return Centred("hud_boss_warning", c.Rows());
}

ArtPiece Panel() { return GlassPanel("hud_panel", 80, 50); }

// ---------------------------------------------------------------- round and push buttons

struct ButtonLook {
  char light, base, shade, lip;
};

// A round button seen from the front: a face over a darker lip. Pressed, the face sinks onto
// the lip and loses its shine.
Grid RoundButton(const ButtonLook& look, bool pressed, const Grid& icon) {
  Canvas c(kButtonSize, kButtonSize);
  const float r = (kButtonSize - kButtonLip) / 2.0f;
  const float cx = kButtonSize / 2.0f;
  const float faceY = r + (pressed ? kButtonLip : 0);
  auto in = [&](int x, int y, float cy) {
    const float dx = x + 0.5f - cx;
    const float dy = y + 0.5f - cy;
    return dx * dx + dy * dy <= r * r;
  };
  for (int y = 0; y < kButtonSize; ++y)
    for (int x = 0; x < kButtonSize; ++x) {
      const bool face = in(x, y, faceY);
      const bool lip = in(x, y, r + kButtonLip);
      if (!face && !lip) continue;
      if (!face) {
        c.Set(x, y, look.lip);
        continue;
      }
      // Shine along the top-left rim, shade along the bottom-right one; pressed, the lip's
      // shadow falls across the top-left instead.
      const bool nearTopLeft = !in(x - 3, y - 3, faceY);
      const bool rimTopLeft = !in(x - 2, y - 2, faceY) && x + y < kButtonSize - 4;
      const bool nearBottomRight = !in(x + 3, y + 3, faceY);
      char ch = pressed ? look.shade : look.base;
      if (!pressed && rimTopLeft) ch = look.light;
      if (!pressed && nearBottomRight) ch = look.shade;
      if (pressed && nearTopLeft) ch = look.lip;
      c.Set(x, y, ch);
    }
  // The outline is the outermost ring of the button itself, so the picture keeps its size.
  const Grid body = c.Rows();
  auto filled = [&](int x, int y) { return x >= 0 && y >= 0 && x < kButtonSize && y < kButtonSize && body[y][x] != '.'; };
  for (int y = 0; y < kButtonSize; ++y)
    for (int x = 0; x < kButtonSize; ++x)
      if (filled(x, y) && (!filled(x - 1, y) || !filled(x + 1, y) || !filled(x, y - 1) || !filled(x, y + 1))) c.Set(x, y, 'k');
  // face rim seam above the lip
  if (!pressed)
    for (int x = 0; x < kButtonSize; ++x)
      for (int y = kButtonSize - 1; y > 0; --y)
        if (c.Get(x, y) == look.lip && c.Get(x, y - 1) != look.lip && c.Get(x, y - 1) != 'k') {
          c.Set(x, y - 1, 'k');
          break;
        }
  const int iw = static_cast<int>(icon.front().size());
  const int ih = static_cast<int>(icon.size());
  c.Stamp((kButtonSize - iw) / 2, static_cast<int>(faceY) - ih / 2, icon);
  return c.Rows();
}

// A white icon with a grey shade and a dark outline.
Grid Icon(const Grid& shape) {
  Canvas c(static_cast<int>(shape.front().size()) + 2, static_cast<int>(shape.size()) + 2);
  c.Stamp(1, 1, shape);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x)
      if (c.Get(x, y) == '#') c.Set(x, y, (c.Get(x + 1, y) == '.' || c.Get(x, y + 1) == '.') ? 'g' : 'w');
  c.Outline('k');
  return c.Rows();
}

const Grid kArrowUp = {
    "....#....", "...###...", "..#####..", ".#######.", "#########", "...###...", "...###...", "...###...",
};
const Grid kBolt = {
    ".....####", "....####.", "...####..", "..####...", ".########", ".#######.",
    "....###..", "...###...", "..###....", "..##.....", ".##......",
};

ArtPiece OkButton() {
  constexpr int kW = 40;
  constexpr int kH = 18;
  Canvas c(kW, kH);
  Plate(c, 0, 2, kW, kH - 2, 'E', 'E', 'E');
  Plate(c, 0, 0, kW, kH - 2, 'l', 'w', 'e');
  const int tw = Lettering(c, 0, 0, "OK", 'w', 'E', false);
  Lettering(c, (kW - tw) / 2, 4, "OK", 'w', 'E');
  return Centred("hud_button_ok", c.Rows());
}

// ---------------------------------------------------------------- leaderboard status

constexpr int kBadge = 16;
constexpr int kSpinnerDots = 8;

// A round badge of colour `face`, lit along its top-left rim and shaded along its bottom-right
// one, with an outline.
Canvas Badge(char face, char light, char shade) {
  Canvas c(kBadge, kBadge);
  const float r = kBadge / 2.0f - 1;
  const float mid = kBadge / 2.0f;
  constexpr float kRim = 1.6f;
  for (int y = 0; y < kBadge; ++y)
    for (int x = 0; x < kBadge; ++x) {
      const float dx = x + 0.5f - mid, dy = y + 0.5f - mid;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d > r) continue;
      char ch = face;
      if (d > r - kRim && dx + dy < -2) ch = light;
      if (d > r - kRim && dx + dy > 2) ch = shade;
      c.Set(x, y, ch);
    }
  c.Outline('k');
  return c;
}

// A symbol from the sheet in white with a shade along its bottom-right, centred on the badge.
void StampSymbol(Canvas& c, const Grid& shape, char shade) {
  const int w = static_cast<int>(shape.front().size()), h = static_cast<int>(shape.size());
  const int x0 = (c.Width() - w) / 2, y0 = (c.Height() - h) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (shape[y][x] != '.') c.Set(x0 + x + 1, y0 + y + 1, shade);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (shape[y][x] != '.') c.Set(x0 + x, y0 + y, 'w');
}

// Waiting: a navy badge with a ring of dots, one bright dot going round with a fading tail.
ArtPiece SpinnerFrame(int frame) {
  Canvas c = Badge('B', 'U', 'v');
  const float mid = kBadge / 2.0f - 0.5f;
  constexpr float kRing = 4.2f;
  for (int i = 0; i < kSpinnerDots; ++i) {
    const float a = static_cast<float>(i) * 6.2831853f / kSpinnerDots - 1.5707963f;
    const int x = static_cast<int>(std::lround(mid + kRing * std::cos(a)));
    const int y = static_cast<int>(std::lround(mid + kRing * std::sin(a)));
    const int behind = (frame - i + kSpinnerDots) % kSpinnerDots;
    c.Set(x, y, behind == 0 ? 'w' : behind == 1 ? 'c' : behind == 2 ? 'b' : 'U');
  }
  return Centred(("hud_dbicon_wait_" + std::to_string(frame)).c_str(), c.Rows());
}

// A verdict: a flash of the lighter badge, then the badge, each with its symbol.
void AddVerdict(std::vector<ArtPiece>& art, const char* piece, const Grid& symbol, char face, char light, char shade) {
  const std::string flash = std::string(piece) + "_flash";
  Canvas bright = Badge(light, 'w', face);
  StampSymbol(bright, symbol, face);
  art.push_back(Centred(flash.c_str(), bright.Rows()));
  Canvas plain = Badge(face, light, shade);
  StampSymbol(plain, symbol, shade);
  plain.DropShadow('x');
  art.push_back(Centred(piece, plain.Rows()));
}

void AddLeaderboardStatus(std::vector<ArtPiece>& art) {
  for (int f = 0; f < kSpinnerDots; ++f) art.push_back(SpinnerFrame(f));
  AddVerdict(art, "hud_dbicon_ok", Picture("hud/dbicon", "check"), 'e', 'l', 'E');
  AddVerdict(art, "hud_dbicon_bad", Picture("hud/dbicon", "cross"), 'r', 'o', 'R');
}

// ---------------------------------------------------------------- flat fills and the cover

constexpr int kCover = 64;
constexpr int kCoverStripe = 8;  // 64 is a whole number of stripe pairs, so the cover tiles

ArtPiece Cover() {
  Canvas c(kCover, kCover);
  for (int y = 0; y < kCover; ++y)
    for (int x = 0; x < kCover; ++x) {
      const int band = (x + y) % (2 * kCoverStripe);
      char ch = band < kCoverStripe ? 'B' : 'p';
      if (band == kCoverStripe - 1 || band == 2 * kCoverStripe - 1) ch = 'v';
      c.Set(x, y, ch);
    }
  c.Fill(0, 0, 1, kCover, 'w');  // the bright leading edge
  c.Fill(1, 0, 2, kCover, 'c');
  c.Fill(3, 0, 1, kCover, 'b');
  return ArtPiece{"cover", 0, kCover / 2, c.Rows()};
}

ArtPiece Flat(const char* name, char c) { return ArtPiece{name, 2, 2, Grid(4, std::string(4, c))}; }

}  // namespace

void AddHudArt(std::vector<ArtPiece>& art) {
  AddHealth(art);
  art.push_back(Bonus());
  const ButtonLook jump{'w', 'l', 'e', 'E'};
  const ButtonLook beam{'P', 'm', 'p', 'v'};
  const Grid arrow = Icon(kArrowUp);
  Grid bolt = Icon(kBolt);
  for (auto& row : bolt)
    for (auto& p : row)
      if (p == 'w')
        p = 'y';
      else if (p == 'g')
        p = 'Y';
  art.push_back(Centred("hud_button_jump", RoundButton(jump, false, arrow)));
  art.push_back(Centred("hud_button_jump_down", RoundButton(jump, true, arrow)));
  art.push_back(Centred("hud_button_beam", RoundButton(beam, false, bolt)));
  art.push_back(Centred("hud_button_beam_down", RoundButton(beam, true, bolt)));
  art.push_back(Centred("hud_button_pause", Picture("hud/pause", "up")));
  art.push_back(Centred("hud_button_pause_down", Picture("hud/pause", "down")));
  art.push_back(BarFrame("hud_beambar_frame", 50, 8, 2, 2, 46, 4));
  art.push_back(BarFill("hud_beambar_fill", 46, "fccb"));
  art.push_back(BossWarning());
  art.push_back(BossBarFrame());
  art.push_back(BarFill("hud_bossbar_fill", 88, "PrrR"));
  art.push_back(TimeBarFrame());
  art.push_back(BarFill("hud_timebar_fill", kTimeTroughW, "iyyY"));
  art.push_back(Panel());
  art.push_back(OkButton());
  AddLeaderboardStatus(art);
  art.push_back(Flat("white", 'w'));
  art.push_back(Cover());
  art.push_back(Flat("darken", 'x'));
}

ArtPiece GlassPanel(const char* name, int w, int h) {
  Canvas c(w, h);
  c.Fill(2, 0, w - 4, h, 'z');
  c.Fill(1, 1, w - 2, h - 2, 'z');
  c.Fill(0, 2, w, h - 4, 'z');
  c.Fill(2, 1, w - 4, h - 2, 'X');
  c.Fill(1, 2, w - 2, h - 4, 'X');
  c.Fill(3, 1, w - 6, 1, 'z');
  return Centred(name, c.Rows());
}

}  // namespace tr::art
