// Street decorations that stand on the sidewalk, and the score pop-up digits.
#include "art/Canvas.h"
#include "art/Pictures.h"
#include "art/WorldArtParts.h"

namespace tr::art {

namespace {

// Stood on the sidewalk like the figures: the bottom row overlaps the street's top row. Drawn in
// the shops' softer violet line rather than the figures' black, so where Tamu passes in front of
// a lamp or a sign his outline is the one that reads as nearer.
ArtPiece Standing(const char* name, const Grid& rows) {
  const int w = static_cast<int>(rows.front().size());
  const int h = static_cast<int>(rows.size());
  return ArtPiece{name, w / 2, h - 1, Swap(rows, {{'k', 'v'}})};
}

const Grid kHydrant = Picture("world/decor", "hydrant");

const Grid kLampHead = Picture("world/decor", "lamp_head");
const std::string kLampPole = Picture("world/decor", "lamp_pole")[0];
const Grid kLampBanner = Picture("world/decor", "lamp_banner");
const Grid kLampFoot = Picture("world/decor", "lamp_foot");
constexpr int kLampPoleTop = 6;
constexpr int kLampPoleBottom = 19;

Grid Lamp() {
  Grid g = kLampHead;
  for (int i = 0; i < kLampPoleTop; ++i) g.push_back(kLampPole);
  g.insert(g.end(), kLampBanner.begin(), kLampBanner.end());
  for (int i = 0; i < kLampPoleBottom; ++i) g.push_back(kLampPole);
  g.insert(g.end(), kLampFoot.begin(), kLampFoot.end());
  return g;
}

const Grid kBench = Picture("world/decor", "bench");

const Grid kMailbox = Picture("world/decor", "mailbox");

const Grid kPlantCrown = Picture("world/decor", "plant_crown");

const Grid kSignTop = Picture("world/decor", "sign_top");
const std::string kSignPole = Picture("world/decor", "sign_pole")[0];
const Grid kSignFoot = Picture("world/decor", "sign_foot");
constexpr int kSignPoleRows = 26;

Grid Sign() {
  Grid g = kSignTop;
  for (int i = 0; i < kSignPoleRows; ++i) g.push_back(kSignPole);
  g.insert(g.end(), kSignFoot.begin(), kSignFoot.end());
  return g;
}

// A street bin the ninjas like to stand on; its lid is flat.
constexpr int kBinW = 20;
constexpr int kBinH = 30;
Grid Bin() {
  Canvas c(kBinW, kBinH);
  c.Stamp(0, 0, Picture("world/decor", "bin_lid"));
  for (int y = 6; y < kBinH - 1; ++y) {
    c.Set(1, y, 'k');
    c.Set(kBinW - 2, y, 'k');
    for (int i = 0; i < kBinW - 4; ++i) {
      char ch = i < 2 ? 'l' : i >= kBinW - 7 ? 'E' : (i % 4 == 3) ? 'E' : 'e';
      if (y == 6) ch = 'E';  // the lid's shadow
      c.Set(2 + i, y, ch);
    }
  }
  c.Fill(1, 16, kBinW - 2, 1, 'k');  // hoop
  c.Fill(2, 17, kBinW - 4, 1, 'E');
  c.Stamp(6, 9, Picture("world/decor", "bin_label"));
  c.Fill(1, kBinH - 1, kBinW - 2, 1, 'k');
  c.Fill(2, kBinH - 2, kBinW - 4, 1, 'E');
  return c.Rows();
}

// A fruit crate, as tall as the bin so a ninja can stand on either.
constexpr int kCrateW = 28;
constexpr int kCrateH = 30;
Grid Crate() {
  Canvas c(kCrateW, kCrateH);
  c.Fill(0, 0, kCrateW, kCrateH, 'k');
  c.Fill(1, 1, kCrateW - 2, kCrateH - 2, 'Y');
  // planks between the frame boards
  for (int y = 4; y < kCrateH - 4; ++y)
    for (int x = 4; x < kCrateW - 4; ++x) c.Set(x, y, (y - 4) % 6 == 5 ? 'n' : (y - 4) % 6 == 0 ? 'y' : 'Y');
  c.Fill(4, 4, kCrateW - 8, 1, 'n');  // shadow under the top board
  c.Fill(4, 4, 1, kCrateH - 8, 'n');
  // frame boards: lit top-left, shaded bottom-right
  c.Fill(1, 1, kCrateW - 2, 1, 'y');
  c.Fill(1, 1, 1, kCrateH - 2, 'y');
  c.Fill(1, kCrateH - 2, kCrateW - 2, 1, 'n');
  c.Fill(kCrateW - 2, 1, 1, kCrateH - 2, 'n');
  c.Fill(1, 3, kCrateW - 2, 1, 'k');
  c.Fill(1, kCrateH - 4, kCrateW - 2, 1, 'k');
  c.Fill(3, 4, 1, kCrateH - 8, 'k');
  c.Fill(kCrateW - 4, 4, 1, kCrateH - 8, 'k');
  for (int y : {2, kCrateH - 3})
    for (int x : {2, kCrateW - 3}) c.Set(x, y, 'N');  // nails
  // the stencilled tomato label
  c.Stamp(9, 9, Picture("world/decor", "crate_label"));
  c.Fill(8, 17, 12, 1, 'N');
  c.Fill(10, 19, 8, 1, 'N');
  return c.Rows();
}

// The tomato ninja's own crate, nothing like the harmless ones on the pavement: lacquered black
// and violet, red nails, and a red warning band under its rim.
Grid NinjaCrate() {
  Grid g = Swap(Crate(), {{'Y', 'v'}, {'y', 'p'}, {'n', 'B'}, {'N', 'r'}});
  for (int x = 4; x < kCrateW - 4; ++x) {
    g[5][static_cast<size_t>(x)] = (x / 3) % 2 ? 'r' : 'k';
    g[6][static_cast<size_t>(x)] = (x / 3) % 2 ? 'r' : 'k';
  }
  return g;
}

// ---------------------------------------------------------------- digits

constexpr int kGlyphW = 7;
const Grid kDigitGlyphs[] = {
    Picture("world/digits", "0"), Picture("world/digits", "1"), Picture("world/digits", "2"), Picture("world/digits", "3"),
    Picture("world/digits", "4"), Picture("world/digits", "5"), Picture("world/digits", "6"), Picture("world/digits", "7"),
    Picture("world/digits", "8"), Picture("world/digits", "9"),
};
const Grid kMinusGlyph = Picture("world/digits", "minus");

// Bold white strokes shaded grey underneath, in a chunky dark outline with a dark drop shadow, so
// that a pop-up reads over any awning whatever its tint; the game tints them.
ArtPiece Digit(const char* name, const Grid& glyph) {
  Canvas c(kGlyphW + 3, static_cast<int>(glyph.size()) + 3);
  c.Stamp(1, 1, glyph);
  for (int y = 1; y < c.Height() - 2; ++y)
    for (int x = 1; x < c.Width() - 2; ++x)
      if (c.Get(x, y) == 'w' && c.Get(x, y + 1) != 'w') c.Set(x, y, 'g');
  c.Outline('k', true);
  c.DropShadow('k');
  return ArtPiece{name, c.Width() / 2, c.Height() / 2, c.Rows()};
}

}  // namespace

void AddDecorArt(std::vector<ArtPiece>& art) {
  art.push_back(Standing("decor_hydrant", kHydrant));
  art.push_back(Standing("decor_bin", Bin()));
  art.push_back(Standing("decor_lamp", Lamp()));
  art.push_back(Standing("decor_bench", kBench));
  art.push_back(Standing("decor_mailbox", kMailbox));
  art.push_back(Standing("decor_plant", kPlantCrown));
  art.push_back(Standing("decor_sign", Sign()));
  art.push_back(Standing("decor_crate", Crate()));
  art.push_back(Standing("ninja_crate", NinjaCrate()));
}

void AddDigitArt(std::vector<ArtPiece>& art) {
  for (int d = 0; d < 10; ++d) art.push_back(Digit(("digit_" + std::to_string(d)).c_str(), kDigitGlyphs[d]));
  art.push_back(Digit("digit_minus", kMinusGlyph));
}

}  // namespace tr::art
