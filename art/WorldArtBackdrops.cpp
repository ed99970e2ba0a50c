// The sky, the three skyline layers and the street. Every piece is one tile wide and wraps
// horizontally; nothing crosses the tile edge, so the first and last columns match.
#include "art/Canvas.h"
#include "art/Pictures.h"
#include "art/WorldArtParts.h"

namespace tr::art {

namespace {

constexpr int kW = kWorldTileWidth;
constexpr int kSkyH = 180;
constexpr int kFarH = 100;
constexpr int kMidH = 96;
constexpr int kNearH = 64;
constexpr int kStreetH = 40;
constexpr char kNearOutline = 'v';

// `rows` rows that fade colour `from` into `to` through an ordered (Bayer) dither.
void BlendRows(Canvas& c, int y, int rows, char from, char to) {
  static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  for (int r = 0; r < rows; ++r) {
    const int level = (r + 1) * 16 / (rows + 1);
    for (int x = 0; x < c.Width(); ++x) c.Set(x, y + r, kBayer[(y + r) % 4][x % 4] < level ? to : from);
  }
}

// ---------------------------------------------------------------- sky

const std::vector<std::string> kCloudBig = Picture("world/backdrops", "cloud_big");
const std::vector<std::string> kCloudSmall = Picture("world/backdrops", "cloud_small");
const std::vector<std::string> kCloudWisp = Picture("world/backdrops", "cloud_wisp");
const std::vector<std::string> kBird = Picture("world/backdrops", "bird");

ArtPiece Sky() {
  constexpr int kW = kSkyWidth;
  Canvas c(kW, kSkyH, true);
  // Deep blue overhead, paling towards a warm late-afternoon haze on the horizon.
  c.Fill(0, 0, kW, kSkyH, 'j');
  c.Fill(0, 0, kW, 4, 'b');
  BlendRows(c, 4, 7, 'b', 'u');
  c.Fill(0, 11, kW, 26, 'u');
  BlendRows(c, 37, 11, 'u', 'f');
  c.Fill(0, 48, kW, 20, 'f');
  BlendRows(c, 68, 11, 'f', 'j');
  c.Stamp(30, 14, kCloudBig);
  c.Stamp(140, 30, kCloudSmall);
  c.Stamp(214, 10, kCloudBig);
  c.Stamp(272, 40, kCloudWisp);
  c.Stamp(92, 44, kCloudWisp);
  c.Stamp(118, 18, kBird);
  c.Stamp(126, 22, Picture("world/backdrops", "bird_2"));
  c.Stamp(186, 14, Picture("world/backdrops", "bird_3"));
  return Piece("bg_sky", c);
}

// ---------------------------------------------------------------- far skyline

enum class Top { Flat, Stepped, Spire, Dome, Antenna, Slant };

struct Tower {
  int x, w, h;
  Top top;
};

// Hand-placed so that the outline of the city stays varied across the tile.
constexpr Tower kTowers[] = {
    {3, 18, 50, Top::Flat},      {18, 14, 68, Top::Antenna},  {34, 22, 58, Top::Stepped}, {55, 12, 80, Top::Spire},
    {68, 26, 44, Top::Dome},     {93, 16, 64, Top::Flat},     {108, 20, 88, Top::Spire},  {130, 24, 54, Top::Stepped},
    {156, 14, 72, Top::Antenna}, {172, 30, 42, Top::Slant},   {199, 18, 60, Top::Flat},   {218, 12, 78, Top::Spire},
    {232, 26, 52, Top::Stepped}, {259, 16, 66, Top::Antenna}, {277, 24, 48, Top::Dome},   {299, 16, 38, Top::Flat},
    {318, 12, 62, Top::Spire},   {331, 12, 46, Top::Flat},
};
constexpr int kFarBaseH = 10;  // the haze at the foot of the skyline runs the whole width

void DrawTower(Canvas& c, const Tower& t) {
  const int top = kFarH - t.h;
  c.Fill(t.x, top, t.w, t.h, 'C');
  switch (t.top) {
    case Top::Flat:
      c.Fill(t.x - 1, top, t.w + 2, 2, 'C');
      break;
    case Top::Stepped:
      c.Fill(t.x + 4, top - 6, t.w - 8, 6, 'C');
      c.Fill(t.x + 8, top - 10, t.w - 16, 4, 'C');
      break;
    case Top::Spire:
      c.Fill(t.x + 2, top - 4, t.w - 4, 4, 'C');
      c.Fill(t.x + t.w / 2 - 1, top - 10, 2, 6, 'C');
      c.Fill(t.x + t.w / 2 - 1 + (t.w % 2), top - 16, 1, 6, 'C');
      break;
    case Top::Dome:
      for (int r = 0; r < 6; ++r) {
        const int inset = (r == 0) ? 7 : (r == 1) ? 4 : (r == 2) ? 2 : (r < 5) ? 1 : 0;
        c.Fill(t.x + 3 + inset, top - 6 + r, t.w - 6 - 2 * inset, 1, 'C');
      }
      c.Fill(t.x + t.w / 2, top - 9, 1, 3, 'C');
      break;
    case Top::Antenna:
      c.Fill(t.x + 3, top - 3, t.w - 6, 3, 'C');
      c.Fill(t.x + 5, top - 14, 1, 11, 'C');
      c.Fill(t.x + t.w - 5, top - 8, 1, 5, 'C');
      break;
    case Top::Slant:
      for (int r = 0; r < 8; ++r) c.Fill(t.x, top - 8 + r, t.w * (r + 1) / 8, 1, 'C');
      break;
  }
  // Sparse lit windows so the silhouettes read as buildings, not hills.
  for (int y = top + 4; y < kFarH - kFarBaseH - 2; y += 4)
    for (int x = t.x + 2; x < t.x + t.w - 2; x += 3)
      if (WorldArtHash(x, y, 7) % 5 == 0) c.Set(x, y, 'f');
}

ArtPiece Far() {
  Canvas c(kW, kFarH, true);
  for (const Tower& t : kTowers) DrawTower(c, t);
  c.Fill(0, kFarH - kFarBaseH, kW, kFarBaseH, 'C');
  return Piece("bg_far", c);
}

// ---------------------------------------------------------------- mid-distance blocks

enum class Roof { Plain, WaterTank, Antenna, Billboard, Gable, Vents };

struct Block {
  int x, w, h;
  char wall, shade;
  Roof roof;
  int pitch;  // window spacing, which sets the look of each block
};

constexpr Block kBlocks[] = {
    {4, 40, 62, 'D', 'F', Roof::WaterTank, 6},   {48, 30, 80, 'U', 'F', Roof::Antenna, 5},
    {82, 46, 50, 'F', 'B', Roof::Billboard, 7},  {132, 34, 72, 'D', 'F', Roof::Gable, 6},
    {170, 28, 58, 'U', 'F', Roof::Vents, 5},     {202, 44, 86, 'F', 'B', Roof::Antenna, 6},
    {250, 30, 54, 'D', 'F', Roof::WaterTank, 5}, {284, 32, 68, 'U', 'F', Roof::Plain, 7},
    {320, 22, 76, 'D', 'F', Roof::Antenna, 5},
};

void DrawBlock(Canvas& c, const Block& b) {
  const int top = kMidH - b.h;
  c.Fill(b.x, top, b.w, b.h, b.wall);
  c.Fill(b.x + b.w - 4, top, 4, b.h, b.shade);  // the side turned away from the light
  c.Fill(b.x - 1, top, b.w + 2, 2, 'C');        // lit cornice
  c.Fill(b.x - 1, top + 2, b.w + 2, 1, b.shade);
  // Windows: two by three, lit ones warm.
  for (int y = top + 6; y + 3 < kMidH - 4; y += 7)
    for (int x = b.x + 3; x + 2 < b.x + b.w - 5; x += b.pitch) {
      const unsigned h = WorldArtHash(x, y, b.x);
      if (h % 7 == 0) continue;  // a few blank bays break the grid
      const bool lit = h % 3 != 0;
      c.Fill(x, y, 2, 3, lit ? 'y' : 'B');
      if (lit) c.Set(x, y, 'i');
      c.Fill(x, y + 3, 2, 1, b.shade);
    }
  const int mid = b.x + b.w / 2;
  switch (b.roof) {
    case Roof::Plain:
      break;
    case Roof::WaterTank:
      c.Fill(mid - 6, top - 9, 10, 6, 'n');
      c.Fill(mid - 6, top - 9, 10, 1, 'o');
      c.Fill(mid + 1, top - 9, 3, 6, 'N');
      c.Fill(mid - 7, top - 11, 12, 2, 'N');
      c.Fill(mid - 5, top - 3, 1, 3, 'v');
      c.Fill(mid + 2, top - 3, 1, 3, 'v');
      break;
    case Roof::Antenna:
      c.Fill(mid - 3, top - 4, 6, 4, b.shade);
      c.Fill(mid, top - 16, 1, 12, 'v');
      c.Fill(mid - 2, top - 12, 5, 1, 'v');
      c.Set(mid, top - 17, 'r');
      break;
    case Roof::Billboard:
      c.Fill(b.x + 6, top - 14, b.w - 12, 11, 'v');
      c.Fill(b.x + 7, top - 13, b.w - 14, 9, 'P');
      c.Fill(b.x + 7, top - 13, b.w - 14, 1, 'i');
      // a tomato on the ad, the city's favourite fruit
      c.Stamp(b.x + 10, top - 12, Picture("world/backdrops", "ad_tomato"));
      c.Fill(b.x + 17, top - 11, b.w - 27, 1, 'i');
      c.Fill(b.x + 17, top - 8, b.w - 30, 1, 'i');
      c.Fill(b.x + 10, top - 3, 1, 3, 'v');
      c.Fill(b.x + b.w - 11, top - 3, 1, 3, 'v');
      break;
    case Roof::Gable:
      for (int r = 0; r < 8; ++r) {
        const int half = (b.w + 2) * (r + 1) / 16;
        c.Fill(mid - half, top - 8 + r, 2 * half, 1, r == 0 ? 'C' : 'F');
      }
      c.Fill(mid - 2, top - 5, 3, 3, 'y');
      break;
    case Roof::Vents:
      c.Fill(b.x + 4, top - 4, 6, 4, 'F');
      c.Fill(b.x + 4, top - 4, 6, 1, 'C');
      c.Fill(b.x + 14, top - 6, 3, 6, 'F');
      c.Fill(b.x + 13, top - 7, 5, 1, 'C');
      break;
  }
}

ArtPiece Mid() {
  Canvas c(kW, kMidH, true);
  for (const Block& b : kBlocks) DrawBlock(c, b);
  return Piece("bg_mid", c);
}

// ---------------------------------------------------------------- near shop fronts

enum class RoofSign { None, Note, Cup };

struct Shop {
  int x, w, h;
  char wall, shade;
  char awningA, awningB;
  char board, lettering;
  const char* name;
  bool bricks;
  bool doorLeft;
  RoofSign sign;
};

constexpr Shop kShops[] = {
    {3, 70, 56, 'i', 'j', 'r', 'w', 'y', 'N', "CAFE", false, false, RoofSign::Cup},
    {129, 62, 48, 'P', 'm', 'b', 'w', 'i', 'p', "RECORDS", false, true, RoofSign::Note},
    {235, 78, 58, 'r', 'R', 'l', 'e', 'i', 'E', "FRUIT", true, false, RoofSign::None},
};

// A big music note on the music shop's roof: nothing round and shiny up there that could pass
// for a disc to catch.
const std::vector<std::string> kNoteSign = Picture("world/backdrops", "note_sign");
void DrawShop(Canvas& layer, const Shop& s) {
  const int signH = s.sign == RoofSign::Note ? static_cast<int>(kNoteSign.size()) - 1 : 0;
  Canvas c(s.w + 2, s.h + 1 + signH);  // one cell of room for the outline
  const int x0 = 1;
  const int y0 = 1 + signH;
  const int w = s.w;
  const int h = s.h;
  if (s.sign == RoofSign::Note) c.Stamp(x0 + w / 2 - 7, 0, kNoteSign);
  c.Fill(x0, y0, w, h, s.wall);
  if (s.bricks)
    for (int y = y0 + 4; y < y0 + h; y += 4) {
      c.Fill(x0, y, w, 1, s.shade);
      for (int x = x0 + ((y / 4) % 2) * 4; x < x0 + w; x += 8) c.Fill(x, y + 1, 1, 3, s.shade);
    }
  c.Fill(x0 + w - 3, y0, 3, h, s.shade);
  // Parapet with a lit top edge.
  c.Fill(x0, y0, w, 4, s.shade);
  c.Fill(x0, y0, w - 3, 1, 'w');
  c.Fill(x0, y0 + 4, w, 1, 'k');
  // Name board.
  const int bw = w - 16;
  const int bx = x0 + 8;
  const int by = y0 + 6;
  c.Fill(bx, by, bw, 9, 'k');
  c.Fill(bx + 1, by + 1, bw - 2, 7, s.board);
  c.Fill(bx + 1, by + 1, bw - 2, 1, 'w');
  int textX = bx + (bw - SmallCapsWidth(s.name)) / 2;
  if (s.sign == RoofSign::Cup) {
    textX -= 7;
    c.Stamp(textX + SmallCapsWidth(s.name) + 3, by + 1, Picture("world/backdrops", "cafe_cup"));
  }
  DrawSmallCaps(c, textX, by + 2, s.name, s.lettering);
  // Awning: stripes, a lit top and a scalloped edge.
  const int ay = y0 + 17;
  c.Fill(x0, ay - 1, w, 1, 'k');
  for (int x = x0; x < x0 + w; ++x) {
    const bool first = ((x - x0) / 4) % 2 == 0;
    const char stripe = first ? s.awningA : s.awningB;
    c.Fill(x, ay, 1, 6, stripe);
    const int scallop = (x - x0) % 4;
    const bool low = scallop == 1 || scallop == 2;
    if (low) c.Set(x, ay + 6, stripe);
    c.Set(x, ay + (low ? 7 : 6), 'k');
  }
  c.Fill(x0, ay + 5, w, 1, s.awningA == 'r' ? 'R' : s.awningA == 'b' ? 'B' : 'E');
  // Shop window and door under the awning.
  const int gy = ay + 10;
  const int gh = y0 + h - gy - 3;
  const int doorW = 12;
  const int doorX = s.doorLeft ? x0 + 5 : x0 + w - doorW - 7;
  const int winX = s.doorLeft ? doorX + doorW + 4 : x0 + 5;
  const int winW = w - doorW - 19;
  c.Fill(winX - 1, gy - 1, winW + 2, gh + 2, 'k');
  c.Fill(winX, gy, winW, gh, 'c');
  c.Fill(winX, gy + gh - 3, winW, 3, 'b');
  for (int i = 0; i < gh - 3; ++i) {
    c.Set(winX + 3 + i, gy + i, 'w');
    c.Set(winX + 4 + i, gy + i, 'w');
    if (winX + 12 + i < winX + winW) c.Set(winX + 12 + i, gy + i, 'w');
  }
  // goods on show in the window
  for (int x = winX + 2; x + 3 < winX + winW; x += 6) {
    const char g = "tylP"[(x / 6) % 4];
    c.Fill(x, gy + gh - 5, 4, 3, g);
    c.Fill(x, gy + gh - 5, 4, 1, 'w');
  }
  c.Fill(winX - 1, gy + gh + 1, winW + 2, 1, 'g');
  c.Fill(doorX - 1, gy - 3, doorW + 2, y0 + h - gy + 3, 'k');
  c.Fill(doorX, gy - 2, doorW, y0 + h - gy + 2, 'n');
  c.Fill(doorX + doorW - 3, gy - 2, 3, y0 + h - gy + 2, 'N');
  c.Fill(doorX + 2, gy, doorW - 5, 8, 'c');
  c.Set(doorX + 3, gy, 'w');
  c.Set(doorX + 3, gy + 1, 'w');
  c.Fill(doorX + 2, gy + 12, 2, 2, 'y');
  c.Outline('k');
  layer.Stamp(s.x - 1, kNearH - h - 1 - signH, c.Rows());
}

const std::vector<std::string> kTree = Picture("world/backdrops", "tree");

// A low picket fence in front of a little yard, the tree behind it.
constexpr int kTreeExtraTrunk = 12;  // lifts the crown clear of the fence

void DrawYard(Canvas& layer, int x, int w) {
  std::vector<std::string> tree = kTree;
  tree.insert(tree.end() - 1, kTreeExtraTrunk, tree[tree.size() - 2]);
  layer.Stamp(x + w / 2 - 14, kNearH - static_cast<int>(tree.size()), tree);
  const int top = kNearH - 16;
  Canvas c(w + 2, 18);
  for (int px = 1; px + 3 <= w; px += 5) {
    c.Fill(px, 2, 4, 15, 'i');
    c.Fill(px + 3, 2, 1, 15, 'g');
    c.Set(px, 1, '.');
    c.Fill(px + 1, 0, 2, 2, 'i');
  }
  c.Fill(1, 5, w, 2, 'i');
  c.Fill(1, 12, w, 2, 'i');
  c.Fill(1, 7, w, 1, 'g');
  c.Fill(1, 14, w, 1, 'g');
  c.Outline('k');
  layer.Stamp(x - 1, top - 1, c.Rows());
}

// A newspaper kiosk, small and bright.
const std::vector<std::string> kKiosk = Picture("world/backdrops", "kiosk");

const std::vector<std::string> kHedge = Picture("world/backdrops", "hedge");

ArtPiece Near() {
  Canvas c(kW, kNearH, true);
  DrawYard(c, 78, 46);
  for (const Shop& s : kShops) DrawShop(c, s);
  Canvas kiosk(static_cast<int>(kKiosk.front().size()), static_cast<int>(kKiosk.size()));
  kiosk.Stamp(0, 0, kKiosk);
  DrawSmallCaps(kiosk, (kiosk.Width() - SmallCapsWidth("NEWS")) / 2, 2, "NEWS", 'r', 'Y');
  c.Stamp(197, kNearH - kiosk.Height(), kiosk.Rows());
  c.Stamp(316, kNearH - static_cast<int>(kHedge.size()), kHedge);
  c.Stamp(330, kNearH - static_cast<int>(kHedge.size()), MirrorX(kHedge));
  // A softer violet line than the figures' black keeps the shops a step behind the street.
  c.Recolor(0, 0, kW, kNearH, 'k', kNearOutline);
  return Piece("bg_near", c);
}

// ---------------------------------------------------------------- street

constexpr int kSlab = 32;  // paving slab width; the joints sit half a slab off the tile edge
constexpr int kDashPeriod = 40;
constexpr int kDashLength = 22;
constexpr int kDashRow = 21;

ArtPiece Street() {
  constexpr int kW = kStreetTileWidth;
  Canvas c(kW, kStreetH, true);
  // Sidewalk: shadowed back edge, slabs lit along their top, then the kerb.
  c.Fill(0, 0, kW, 1, 'G');
  c.Fill(0, 1, kW, 1, 'w');
  c.Fill(0, 2, kW, 5, 'g');
  for (int x = kSlab / 2; x < kW; x += kSlab) {
    c.Fill(x, 1, 1, 6, 'G');
    c.Set(x + 1, 1, 'g');
  }
  c.Fill(0, 7, kW, 1, 'w');  // kerb top catches the light
  c.Fill(0, 8, kW, 2, 'G');  // kerb face
  for (int x = kSlab / 2 + 8; x < kW; x += kSlab) c.Fill(x, 8, 1, 2, 'd');
  c.Fill(0, 10, kW, 1, 'k');  // gutter
  c.Fill(0, 11, kW, kStreetH - 11, 'a');
  c.Fill(0, 11, kW, 1, 'A');
  for (int y = 13; y < kStreetH; ++y)
    for (int x = 1; x < kW - 1; ++x) {
      const unsigned h = WorldArtHash(x, y, 3);
      if (h % 23 == 0)
        c.Set(x, y, 'A');
      else if (h % 61 == 0)
        c.Set(x, y, 'G');
    }
  for (int x = 8; x < kW; x += kDashPeriod) {
    c.Fill(x, kDashRow, kDashLength, 2, 'i');
    c.Fill(x, kDashRow + 2, kDashLength, 1, 'A');
  }
  return Piece("street", c);
}

}  // namespace

void AddBackdropArt(std::vector<ArtPiece>& art) {
  art.push_back(Sky());
  art.push_back(Far());
  art.push_back(Mid());
  art.push_back(Near());
  art.push_back(Street());
}

}  // namespace tr::art
