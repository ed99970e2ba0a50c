// Street decorations that stand on the sidewalk, and the score pop-up digits.
#include "scenes/art/WorldArtCanvas.h"
#include "scenes/art/WorldArtParts.h"

namespace tr::art {

namespace {

using Grid = std::vector<std::string>;

// Stood on the sidewalk like the figures: the bottom row overlaps the street's top row.
ArtPiece Standing(const char* name, const Grid& rows) {
  // The first row sets the width for the whole picture, so `rows` must not be empty and its rows
  // should be equally long.
  const int w = static_cast<int>(rows.front().size());
  const int h = static_cast<int>(rows.size());
  // The pivot is the middle of the bottom row, counted from 0: the hydrant, 14 wide and 20 tall,
  // gets (7, 19). With h instead of h - 1 it would lie below the picture.
  return ArtPiece{name, w / 2, h - 1, rows};
}

// The grids at namespace scope are filled during static initialisation, so AddDecorArt must not be
// called from another file's static initialiser, where they may still be empty.
const Grid kHydrant = {
    ".....kkkk.....", "....kwrrrk....", "...kwrrrrRk...", "..kkkkkkkkkk..", "..kyyyyyyyYk..", "..kkkkkkkkkk..", "...kwrrrrRk...",
    ".kkkwrrrrRkkk.", "kwrkwrrrrRkrRk", "krRkrrYYrRkRRk", ".kkkrrYYrRkkk.", "...kwrrrrRk...", "...kwrrrrRk...", "...krrrrrRk...",
    "...krrrrrRk...", "..kkkkkkkkkk..", "..kwrrrrrRRk..", ".kkkkkkkkkkkk.", ".kRRRRRRRRRRk.", ".kkkkkkkkkkkk.",
};

// The lamp parts share a width of 15, and their shaft cells sit in columns 5 to 9. Shifting one
// part alone would put a visible step in the pole.
const Grid kLampHead = {
    ".......k.......", "......kyk......", ".....kbBBk.....", "....kbbBBBk....", "..kkkkkkkkkkk..", ".kbbbbbbbbbBBk.",
    "kkkkkkkkkkkkkkk", ".kBkiiiiiiykBk.", ".kBkiwiiiyykBk.", ".kBkiwiiyyykBk.", ".kBkiiiyyyykBk.", ".kBkiiyyyyokBk.",
    ".kBkiyyyyyokBk.", ".kBkyyyyyookBk.", "kkkkkkkkkkkkkkk", ".kbbbbbbbbbBBk.", "..kkkbbbBBkkk..", "....kkbBBkk....",
};
const char* const kLampPole = ".....kbBBk.....";
// Each row repeats the pole on its left and hangs the cloth on its right, so these rows replace
// pole rows instead of being stamped over them.
const Grid kLampBanner = {
    ".....kbBBkkkkk.", ".....kbBBkrrrk.", ".....kbBBkrwrk.", ".....kbBBkrrrk.", ".....kbBBkrwrk.",
    ".....kbBBkrrrk.", ".....kbBBkRrRk.", ".....kbBBkkRkk.", ".....kbBBk.k...",
};
const Grid kLampFoot = {
    "....kkbBBkk....", "....kbbBBBk....", "...kkkkkkkkk...", "...kbbbbBBBk...",
    "..kbbbbbbBBBk..", "..kkkkkkkkkkk..", ".kbbbbbbbbBBBk.", ".kkkkkkkkkkkkk.",
};
// Pole rows above and below the banner. Changing either changes the lamp's height; moving a row
// from one to the other only slides the banner.
constexpr int kLampPoleTop = 6;
constexpr int kLampPoleBottom = 19;

// Stacks the parts from top to bottom: 18 head rows, 6 pole, 9 banner, 19 pole and 8 foot rows
// make 60, so Standing puts the pivot at row 59.
Grid Lamp() {
  Grid g = kLampHead;
  for (int i = 0; i < kLampPoleTop; ++i) g.push_back(kLampPole);
  g.insert(g.end(), kLampBanner.begin(), kLampBanner.end());
  for (int i = 0; i < kLampPoleBottom; ++i) g.push_back(kLampPole);
  g.insert(g.end(), kLampFoot.begin(), kLampFoot.end());
  return g;
}

const Grid kBench = {
    "..kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..", "..kooooooooooooooooooooooooooooonk..", "..knnnnnnnnnnnnnnnnnnnnnnnnnnnnnNk..",
    "..kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..", "...kGdk......................kGdk...", "..kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..",
    "..kooooooooooooooooooooooooooooonk..", "..knnnnnnnnnnnnnnnnnnnnnnnnnnnnnNk..", "..kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk..",
    "...kGdk......................kGdk...", "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk", "kooooooooooooooooooooooooooooooooonk",
    "knnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnNk", "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk", "...kGdk......................kGdk...",
    "...kGdk......................kGdk...", "..kGGddk....................kGGddk..", "..kkkkkk....................kkkkkk..",
};

const Grid kMailbox = {
    "....kkkkkkkk....", "..kkuuuubbbbkk..", ".kuubbbbbbbbbBk.", ".kubbbbbbbbbbBk.", "kubbbbbbbbbbbBBk", "kubkkkkkkkkkkBBk",
    "kubkgggggggBkBBk", "kubkBBBBBBBBkBBk", "kubkkkkkkkkkkBBk", "kubbbbbbbbbbbBBk", "kubbbbbbbbbbbBBk", "kubbkkkkkkkbbBBk",
    "kubbkwwwwwkbbBBk", "kubbkwrrrwkbbBBk", "kubbkwwwwwkbbBBk", "kubbkwGGwwkbbBBk", "kubbkwwwwgkbbBBk", "kubbkkkkkkkbbBBk",
    "kubbbbbbbbbbbBBk", "kkkkkkkkkkkkkkkk", "kBBBBBBBBBBBBBBk", "kkkkkkkkkkkkkkkk", ".kGdk......kGdk.", ".kGdk......kGdk.",
    "kGGddk....kGGddk", "kkkkkk....kkkkkk",
};

// Despite the name this holds the whole plant, trunk and pot included, so it goes to Standing
// without any assembly.
const Grid kPlantCrown = {
    "........kkkkkk..........", "......kklllllkk.........", ".....kllwwllleekk.......", "....kllwlllleeeeek......",
    "...kllllllleeeeeeek.....", "..klllllllleeeeeeeEk....", "..kllllllleeeeeeeeEEk...", ".kkllllleeeeeelleeEEk...",
    "kllllleeeeeellllleEEEk..", "klllleeeeeeelwllleEEEEk.", "kllleeeeeeeeellleeEEEEk.", "klleeeeeeeeeeeeeeEEEEEk.",
    ".kleeeeeeeeeeeeeEEEEEEk.", ".keeeeeeeeeeeeeEEEEEEEk.", "..keeeEEeeeeeEEEEEEEEk..", "...kkEEEEEeeEEEEEEEkk...",
    ".....kkkEEEEEEEEkkk.....", "........kkknNkkk........", "..........knNk..........", "..........knNk..........",
    "..........knNk..........", "..........knNk..........", "...kkkkkkkkkkkkkkkkkk...", "...kjjoooooooooooonnk...",
    "...kkkkkkkkkkkkkkkkkk...", "....kjoooooooooonnnk....", "....kooooooooooonnnk....", "....koooooonnooonnnk....",
    ".....kooooonnoonnnk.....", ".....koooooooooonnk.....", ".....kooooooooonnnk.....", "......koooooooonnk......",
    "......kkkkkkkkkkkk......",
};

// The board, the small notice under it and the start of the pole, 17 columns wide. The pole cells
// in columns 7 to 10 have to line up with kSignPole and kSignFoot.
const Grid kSignTop = {
    "kkkkkkkkkkkkkkkkk", "kuuuuuuuuuuuuuubk", "kubbbbbbbbbbbbbBk", "kubwwwwwwwwwwwbBk", "kubwcwcwcwcwccwBk", "kubwcwcwcwcwccwBk",
    "kubrrrrrrrrrrrrBk", "kubwwwwwwwwwwwgBk", "kubbkkbbbbbkkbbBk", "kubbbbbbbbbbbbbBk", "kBBBBBBBBBBBBBBBk", "kkkkkkkkkkkkkkkkk",
    ".......kgGk......", ".......kgGk......", "....kkkkkkkkk....", "....kiiiiiiik....", "....kiGGGGgik....", "....kiiiiiiik....",
    "....kiGGGiGik....", "....kiiiiiiik....", "....kiGGGGGik....", "....kiiiiiiik....", "....kkkkkkkkk....",
};
const char* const kSignPole = ".......kgGk......";
const Grid kSignFoot = {
    "......kkgGkk.....",
    ".....kgggGGGk....",
    ".....kkkkkkkk....",
};
constexpr int kSignPoleRows = 26;

// Stacked like the lamp: 23 top rows, 26 pole rows and 3 foot rows give a height of 52.
Grid Sign() {
  Grid g = kSignTop;
  for (int i = 0; i < kSignPoleRows; ++i) g.push_back(kSignPole);
  g.insert(g.end(), kSignFoot.begin(), kSignFoot.end());
  return g;
}

// A street bin the ninjas like to stand on; its lid is flat.
constexpr int kBinW = 20;
// The crate's height is a separate constant, so a change here needs the same change in kCrateH to
// keep both tops level.
constexpr int kBinH = 30;
Grid Bin() {
  WorldArtCanvas c(kBinW, kBinH);
  // The lid uses the full 20 columns while the body below stays within columns 1 to 18, which
  // gives the lid its one-cell overhang.
  c.Stamp(0, 0,
          {
              "...kkkkkkkkkkkkkk...",
              "..klllllllllllleek..",
              ".klwwllllllllllleEk.",
              "kkkkkkkkkkkkkkkkkkkk",
              "keeeeeeeeeeeeeeeeeEk",
              "kkkkkkkkkkkkkkkkkkkk",
          });
  // Starts right under the six lid rows and stops before the last row, which the closing outline
  // fills.
  for (int y = 6; y < kBinH - 1; ++y) {
    c.Set(1, y, 'k');
    c.Set(kBinW - 2, y, 'k');
    for (int i = 0; i < kBinW - 4; ++i) {
      // The tests run in order across 16 inner cells: i 0 and 1 are lit, 13 to 15 shaded, and
      // between them every fourth cell (3, 7, 11) is a dark groove, which lands in columns 5, 9
      // and 13.
      char ch = i < 2 ? 'l' : i >= kBinW - 7 ? 'E' : (i % 4 == 3) ? 'E' : 'e';
      if (y == 6) ch = 'E';  // the lid's shadow
      c.Set(2 + i, y, ch);
    }
  }
  // The hoop, its shadow and the label overwrite grooves already drawn, so they must follow the
  // loop.
  c.Fill(1, 16, kBinW - 2, 1, 'k');  // hoop
  c.Fill(2, 17, kBinW - 4, 1, 'E');
  c.Stamp(6, 9, {"kkkkkkk", "kwwwwwk", "kwlwlwk", "kwwwwwk", "kkkkkkk"});
  c.Fill(1, kBinH - 1, kBinW - 2, 1, 'k');
  // Darkens the last body row, just above the outline, and also replaces what the loop left there.
  c.Fill(2, kBinH - 2, kBinW - 4, 1, 'E');
  return c.Rows();
}

// A fruit crate, as tall as the bin so a ninja can stand on either.
constexpr int kCrateW = 28;
constexpr int kCrateH = 30;
Grid Crate() {
  WorldArtCanvas c(kCrateW, kCrateH);
  // Works from the outside in: a solid dark block, then a lighter inside that leaves a one-cell
  // outline. Later fills cover earlier ones, so their order decides who owns the corners.
  c.Fill(0, 0, kCrateW, kCrateH, 'k');
  c.Fill(1, 1, kCrateW - 2, kCrateH - 2, 'Y');
  // planks between the frame boards
  for (int y = 4; y < kCrateH - 4; ++y)
    for (int x = 4; x < kCrateW - 4; ++x) c.Set(x, y, (y - 4) % 6 == 5 ? 'n' : (y - 4) % 6 == 0 ? 'y' : 'Y');
  // Replaces the light edge that the plank loop gave its first row; the loop's other light edges,
  // at rows 10, 16 and 22, remain.
  c.Fill(4, 4, kCrateW - 8, 1, 'n');  // shadow under the top board
  c.Fill(4, 4, 1, kCrateH - 8, 'n');
  // frame boards: lit top-left, shaded bottom-right
  c.Fill(1, 1, kCrateW - 2, 1, 'y');
  c.Fill(1, 1, 1, kCrateH - 2, 'y');
  // Drawn after the lit edges, so the shaded sides take the shared corners at bottom left and top
  // right.
  c.Fill(1, kCrateH - 2, kCrateW - 2, 1, 'n');
  c.Fill(kCrateW - 2, 1, 1, kCrateH - 2, 'n');
  // These two lines run the full inner width and cut across the side boards, so the top and bottom
  // boards look laid over them. The upright lines fit between, from row 4 to row 25.
  c.Fill(1, 3, kCrateW - 2, 1, 'k');
  c.Fill(1, kCrateH - 4, kCrateW - 2, 1, 'k');
  c.Fill(3, 4, 1, kCrateH - 8, 'k');
  c.Fill(kCrateW - 4, 4, 1, kCrateH - 8, 'k');
  for (int y : {2, kCrateH - 3})
    for (int x : {2, kCrateW - 3}) c.Set(x, y, 'N');  // nails
  // the stencilled tomato label
  c.Stamp(9, 9,
          {
              "....EE....",
              "..ttEEtt..",
              ".ttwttttt.",
              ".twtttttt.",
              ".ttttttRt.",
              "..ttttRt..",
              "...tttt...",
          });
  // Two bars standing in for lettering, centred under the label: columns 8 to 19, then 10 to 17 of
  // the 28.
  c.Fill(8, 17, 12, 1, 'N');
  c.Fill(10, 19, 8, 1, 'N');
  return c.Rows();
}

// ---------------------------------------------------------------- digits

constexpr int kGlyphW = 5;
// Indexed by the digit's value, so the order matters. Rows must be kGlyphW wide to fit the canvas
// that Digit makes.
const Grid kDigitGlyphs[] = {
    {".www.", "ww.ww", "ww.ww", "ww.ww", "ww.ww", "ww.ww", "ww.ww", ".www."},
    {"..ww.", ".www.", "..ww.", "..ww.", "..ww.", "..ww.", "..ww.", ".wwww"},
    {".www.", "ww.ww", "...ww", "..ww.", ".ww..", "ww...", "ww...", "wwwww"},
    {"wwww.", "...ww", "...ww", ".www.", "...ww", "...ww", "...ww", "wwww."},
    {"...ww", "..www", ".wwww", "ww.ww", "wwwww", "...ww", "...ww", "...ww"},
    {"wwwww", "ww...", "ww...", "wwww.", "...ww", "...ww", "ww.ww", ".www."},
    {".www.", "ww...", "ww...", "wwww.", "ww.ww", "ww.ww", "ww.ww", ".www."},
    {"wwwww", "...ww", "...ww", "..ww.", "..ww.", ".ww..", ".ww..", ".ww.."},
    {".www.", "ww.ww", "ww.ww", ".www.", "ww.ww", "ww.ww", "ww.ww", ".www."},
    {".www.", "ww.ww", "ww.ww", "ww.ww", ".wwww", "...ww", "...ww", ".www."},
};
const Grid kMinusGlyph = {".....", ".....", ".....", "wwwww", "wwwww", ".....", ".....", "....."};

// White strokes shaded grey underneath, in a chunky dark outline; the game tints them.
ArtPiece Digit(const char* name, const Grid& glyph) {
  // One spare cell on each side leaves room for the outline, so a 5 x 8 glyph becomes a 7 x 10
  // picture with its pivot at (3, 5).
  WorldArtCanvas c(kGlyphW + 2, static_cast<int>(glyph.size()) + 2);
  c.Stamp(1, 1, glyph);
  // Greys each white cell that has no white below it. Going downwards matters, since the cell
  // below is still unshaded when it is tested; upwards, the grey would climb the whole stroke. The
  // minus fills rows 4 and 5: row 4 stays white and row 5 turns grey.
  for (int y = 1; y < c.Height() - 1; ++y)
    for (int x = 1; x < c.Width() - 1; ++x)
      if (c.Get(x, y) == 'w' && c.Get(x, y + 1) != 'w') c.Set(x, y, 'g');
  c.Outline('k', true);
  return ArtPiece{name, c.Width() / 2, c.Height() / 2, c.Rows()};
}

}  // namespace

// AddMaster asks SpriteFor for these same eight names, so a renamed piece has to be renamed there
// too.
void AddDecorArt(std::vector<ArtPiece>& art) {
  art.push_back(Standing("decor_hydrant", kHydrant));
  art.push_back(Standing("decor_bin", Bin()));
  art.push_back(Standing("decor_lamp", Lamp()));
  art.push_back(Standing("decor_bench", kBench));
  art.push_back(Standing("decor_mailbox", kMailbox));
  art.push_back(Standing("decor_plant", kPlantCrown));
  art.push_back(Standing("decor_sign", Sign()));
  art.push_back(Standing("decor_crate", Crate()));
}

void AddDigitArt(std::vector<ArtPiece>& art) {
  // The temporary name lives only until this statement ends, so the piece has to hold its own
  // copy.
  for (int d = 0; d < 10; ++d) art.push_back(Digit(("digit_" + std::to_string(d)).c_str(), kDigitGlyphs[d]));
  art.push_back(Digit("digit_minus", kMinusGlyph));
}

}  // namespace tr::art
