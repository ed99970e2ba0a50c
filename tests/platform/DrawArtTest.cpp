/*
 * Decodes small pictures written as rows of characters through a palette and then recolours them.
 * The expected pixels are spelled out one by one, including the padding of short rows and the
 * treatment of characters the palette does not cover.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/draw/ArtDecoder.h"

namespace tr::draw {
namespace {

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kMagenta{255, 0, 255, 255};
constexpr Rgba kGold{250, 200, 40, 255};
constexpr Rgba kInk{20, 20, 30, 255};

// Indexed by character code. Entries left out stay all zero and decode to magenta, so a missing
// colour stands out. The entry for 'h' has alpha 0 but non-zero colour, which marks it as set, and
// it decodes to a clear pixel.
std::array<Rgba, 128> Palette() {
  std::array<Rgba, 128> p{};
  p['g'] = kGold;
  p['k'] = kInk;
  p['h'] = {255, 255, 255, 0};  // deliberately clear
  return p;
}

TEST(DrawArt, DecodesGridWithTransparencyAndUnknowns) {
  const Image img = DecodeArt({"gk.", "g", " hzq", "k\xC3"}, Palette());
  ASSERT_EQ(img.w, 4);  // the longest row
  ASSERT_EQ(img.h, 4);
  const std::vector<std::vector<Rgba>> want = {
      {kGold, kInk, kClear, kClear},  // short row padded clear
      {kGold, kClear, kClear, kClear},
      {kClear, kClear, kMagenta, kMagenta},  // ' ' and a clear entry; 'z', 'q' never set
      {kInk, kMagenta, kClear, kClear},      // a byte outside ASCII
  };
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) EXPECT_EQ(img.At(x, y), want[y][x]) << x << "," << y;
  }
  EXPECT_TRUE(DecodeArt({}, Palette()).Empty());
  // Rows without any characters give a width of 0, which counts as empty just like having no rows.
  EXPECT_TRUE(DecodeArt({"", ""}, Palette()).Empty());
}

Rgba GoldToSilver(Rgba c) { return c == kGold ? Rgba{200, 200, 210, 255} : c; }

TEST(DrawArt, RecolorSwapsEveryPixel) {
  const Image src = DecodeArt({"gk", ".g"}, Palette());
  const Image out = Recolor(src, GoldToSilver);
  ASSERT_EQ(out.w, 2);
  ASSERT_EQ(out.h, 2);
  EXPECT_EQ(out.At(0, 0), (Rgba{200, 200, 210, 255}));
  EXPECT_EQ(out.At(1, 0), kInk);
  EXPECT_EQ(out.At(0, 1), kClear);
  EXPECT_EQ(out.At(1, 1), (Rgba{200, 200, 210, 255}));
  EXPECT_EQ(src.At(0, 0), kGold);  // the source is left alone
  // A null function leaves the colours unchanged.
  EXPECT_EQ(Recolor(src, nullptr).px, src.px);
}

}  // namespace
}  // namespace tr::draw
