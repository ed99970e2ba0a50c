/*
 * Checks the software drawing routines pixel by pixel on small images. Sprite placement is tested
 * with letter art: each source pixel has its own colour, and the target is turned back into
 * letters to compare with the expected picture. Blending is measured against a floating-point
 * reference, and the routines that work on whole rows are then held to the single-pixel blend. The
 * remaining tests cover clipping at the edges and integer scaling.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/draw/ArtDecoder.h"
#include "platform/draw/Raster.h"

namespace tr::draw {
namespace {

constexpr Rgba kBack{0, 0, 0, 0};

// Six different opaque colours, so each drawn pixel shows which source pixel it came from.
std::array<Rgba, 128> Palette() {
  std::array<Rgba, 128> p{};
  p['a'] = {255, 0, 0, 255};
  p['b'] = {0, 255, 0, 255};
  p['c'] = {0, 0, 255, 255};
  p['d'] = {255, 255, 0, 255};
  p['e'] = {0, 255, 255, 255};
  p['f'] = {255, 0, 255, 255};
  return p;
}

// The target read back as letters of the palette; '.' is untouched, '?' anything else.
std::vector<std::string> Letters(const Image& img) {
  const auto pal = Palette();
  std::vector<std::string> rows;
  for (int y = 0; y < img.h; ++y) {
    std::string row;
    for (int x = 0; x < img.w; ++x) {
      // Only an exact colour match becomes a letter. A sprite pixel that was smoothed or blended
      // shows as '?', so the placement cases also demand that source pixels are copied unmixed.
      char c = img.At(x, y) == kBack ? '.' : '?';
      for (char l = 'a'; l <= 'f'; ++l) {
        if (img.At(x, y) == pal[l]) c = l;
      }
      row.push_back(c);
    }
    rows.push_back(row);
  }
  return rows;
}

struct PlacementCase {
  const char* name;
  SpriteDraw d;
  std::vector<std::string> expect;
};

// The pivot is given in source pixels from the sprite's top-left corner, and it lands on position
// x, y of the target.
SpriteDraw At(float x, float y, float px = 0, float py = 0) {
  SpriteDraw d;
  d.x = x, d.y = y, d.pivotX = px, d.pivotY = py;
  return d;
}

// Changes a copy, so one base sprite can serve many cases. The default clip is an empty rectangle,
// which leaves drawing unrestricted rather than hiding everything.
SpriteDraw With(SpriteDraw d, float sx, float sy, float rot = 0, float fill = 1, IntRect clip = {}) {
  d.scaleX = sx, d.scaleY = sy, d.rotationDeg = rot, d.fillX = fill, d.clip = clip;
  return d;
}

TEST(DrawRaster, SpritePlacement) {
  const Image src = DecodeArt({"abc", "def"}, Palette());
  // The pivot is the centre of the 3x2 art, which puts its left edge at 3 - 1.5 = 1.5, right on
  // the middle of column 1. Such a tie must take in column 1 and leave out column 4, in the
  // mirrored and half-turned cases as well.
  const SpriteDraw centred = At(3, 3, 1.5f, 1);  // covers columns 1..3, rows 2..3
  // Positive angles turn counter-clockwise: at 90 degrees the right-hand column "cf" becomes the
  // top row. The fill cuts the source before it is mirrored, so at 2/3 the mirrored sprite keeps
  // 'a' and 'b' and loses its left end on screen. The clip {-5, -5, 7, 7} ends before column and
  // row 2, which leaves just the 'a' at (1, 1).
  const std::vector<PlacementCase> cases = {
      {"top-left pivot", At(1, 1), {"......", ".abc..", ".def..", "......", "......", "......"}},
      {"pivot lands on position", At(3, 3, 2, 2), {"......", ".abc..", ".def..", "......", "......", "......"}},
      {"rounds to nearest pixel", At(0.4f, 0.6f), {"......", "abc...", "def...", "......", "......", "......"}},
      {"clipped by target edge", At(-1, -1), {"ef....", "......", "......", "......", "......", "......"}},
      {"scale 2", With(At(0, 0), 2, 2), {"aabbcc", "aabbcc", "ddeeff", "ddeeff", "......", "......"}},
      {"identity about centre", centred, {"......", "......", ".abc..", ".def..", "......", "......"}},
      {"mirror x", With(centred, -1, 1), {"......", "......", ".cba..", ".fed..", "......", "......"}},
      {"mirror y", With(centred, 1, -1), {"......", "......", ".def..", ".abc..", "......", "......"}},
      {"half turn", With(centred, 1, 1, 180), {"......", "......", ".fed..", ".cba..", "......", "......"}},
      {"quarter turn counter-clockwise", With(centred, 1, 1, 90), {"......", "..cf..", "..be..", "..ad..", "......", "......"}},
      {"quarter turn clockwise", With(centred, 1, 1, -90), {"......", "..da..", "..eb..", "..fc..", "......", "......"}},
      {"angle wraps", With(centred, 1, 1, 450), {"......", "..cf..", "..be..", "..ad..", "......", "......"}},
      {"fill from the left", With(centred, 1, 1, 0, 2.0f / 3), {"......", "......", ".ab...", ".de...", "......", "......"}},
      {"fill follows a mirror", With(centred, -1, 1, 0, 2.0f / 3), {"......", "......", "..ba..", "..ed..", "......", "......"}},
      {"nothing at fill 0", With(centred, 1, 1, 0, 0), {"......", "......", "......", "......", "......", "......"}},
      {"clip rect", With(At(1, 1), 1, 1, 0, 1, {2, 1, 2, 3}), {"......", "..bc..", "..ef..", "......", "......", "......"}},
      {"clip rect outside target",
       With(At(1, 1), 1, 1, 0, 1, {-5, -5, 7, 7}),
       {"......", ".a....", "......", "......", "......", "......"}},
  };
  for (const auto& c : cases) {
    Image dst(6, 6);
    DrawSprite(dst, src, c.d);
    EXPECT_EQ(Letters(dst), c.expect) << c.name;
  }
}

TEST(DrawRaster, OddAngleTurnsCounterClockwise) {
  // Scaled up 2x2 square turned 45 degrees: its top-right quarter ends on top, top-left on the left.
  const Image src = DecodeArt({"ab", "cd"}, Palette());
  Image dst(40, 40);
  // Scaling by 8 makes a 16-pixel square, turned about its centre at (20, 20).
  SpriteDraw d = With(At(20, 20, 1, 1), 8, 8, 45);
  DrawSprite(dst, src, d);
  const auto rows = Letters(dst);
  // Start values outside the image, so the first drawn pixel replaces them. A top still at -1
  // means nothing was drawn, and the rows must not be indexed with it.
  int top = -1, bottom = -1, left = 40, right = -1;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (rows[y][x] == '.') continue;
      if (top < 0) top = y;
      bottom = y;
      left = std::min(left, x), right = std::max(right, x);
    }
  }
  ASSERT_GE(top, 0);
  // The centre is the corner where pixels 19 and 20 meet, so rows and columns 19 and 20 run along
  // either side of it and pass close to the tips of the turned square.
  EXPECT_EQ(rows[top][20], 'b');
  EXPECT_EQ(rows[bottom][19], 'c');
  EXPECT_EQ(rows[20][left], 'a');
  EXPECT_EQ(rows[19][right], 'd');
  // The diagonal of a 16-pixel square spans about 22.6 pixels.
  EXPECT_NEAR(right - left + 1, 16 * std::sqrt(2.0), 1.5);
  EXPECT_NEAR(bottom - top + 1, 16 * std::sqrt(2.0), 1.5);
}

TEST(DrawRaster, TintMultipliesColourAndAlpha) {
  const Image white(1, 1, {255, 255, 255, 255});
  Image dst(1, 1, {0, 0, 0, 255});
  SpriteDraw d;
  // Half alpha over black halves each channel: red gives 255 * 0.5 = 128, and green, already
  // halved by the tint, gives 64. The target was opaque and has to stay so.
  d.tint = {1, 0.5f, 0, 0.5f};
  DrawSprite(dst, white, d);
  const Rgba p = dst.At(0, 0);
  EXPECT_NEAR(p.r, 128, 1);
  EXPECT_NEAR(p.g, 64, 1);
  EXPECT_EQ(p.b, 0);
  EXPECT_EQ(p.a, 255);

  Image untouched(1, 1, {9, 9, 9, 255});
  // A tint without alpha must leave the target exactly as it was.
  d.tint.a = 0;
  DrawSprite(untouched, white, d);
  EXPECT_EQ(untouched.At(0, 0), (Rgba{9, 9, 9, 255}));
}

// Reference straight-alpha "over" in floating point.
Rgba OverReference(Rgba d, Rgba s) {
  const double sa = s.a / 255.0, da = d.a / 255.0;
  // Half red over half blue, both with alpha 128, gives 0.502 + 0.502 * 0.498 = 0.752, or 192.
  // Colours are weighted by their share of that alpha and divided by it: red becomes 170 and blue
  // 85.
  const double oa = sa + da * (1 - sa);
  // With both pixels clear the division below would be by zero.
  if (oa <= 0) return {0, 0, 0, 0};
  const auto ch = [&](int sc, int dc) { return static_cast<std::uint8_t>(std::lround((sc * sa + dc * da * (1 - sa)) / oa)); };
  return {ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b), static_cast<std::uint8_t>(std::lround(oa * 255))};
}

TEST(DrawRaster, BlendPixelMatchesStraightAlphaOver) {
  struct Case {
    Rgba dst, src;
  };
  const Case cases[] = {
      {{10, 20, 30, 255}, {200, 100, 50, 255}},                                         // opaque source replaces
      {{10, 20, 30, 255}, {200, 100, 50, 0}},                                           // clear source leaves
      {{0, 0, 255, 255}, {255, 0, 0, 128}},                                             // half over opaque
      {{0, 0, 255, 128}, {255, 0, 0, 128}},                                             // half over half
      {{40, 80, 120, 30}, {250, 10, 60, 200}},  {{40, 80, 120, 0}, {250, 10, 60, 77}},  // over nothing keeps the source as it is
      {{255, 255, 255, 1}, {0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    // Each channel may differ by one, which leaves room for integer rounding in BlendPixel.
    const Rgba got = BlendPixel(c.dst, c.src), want = OverReference(c.dst, c.src);
    EXPECT_NEAR(got.r, want.r, 1);
    EXPECT_NEAR(got.g, want.g, 1);
    EXPECT_NEAR(got.b, want.b, 1);
    EXPECT_NEAR(got.a, want.a, 1);
  }
}

// Rows wide enough for the four-at-a-time paths, with clear, opaque and translucent pixels mixed,
// must agree with BlendPixel everywhere, also where the target itself is translucent.
TEST(DrawRaster, WideBlendsMatchBlendPixel) {
  // 23 is five groups of four and three left over, so the code for the remaining pixels of a row
  // is exercised too.
  const int w = 23, h = 4;
  Image src(w, h), dst(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto b = [](int v) { return static_cast<std::uint8_t>(v & 255); };
      const std::uint8_t alphas[] = {0, 255, 17, 128, 254, 1, 200};
      // Row 0 is opaque throughout. The other rows cycle through seven alphas, which keeps them
      // out of step with groups of four, so the groups get different mixtures.
      src.At(x, y) = {b(x * 37), b(y * 91 + x), b(x * x), y == 0 ? std::uint8_t{255} : alphas[(x + y) % 7]};
      // Only row 3 has translucent target pixels, one in five, so they fall at changing places
      // within the groups.
      dst.At(x, y) = {b(x * 11 + 3), b(200 - x), b(y * 50), (y == 3 && x % 5 == 0) ? std::uint8_t{90} : std::uint8_t{255}};
    }
  }
  Image blended = dst;
  BlendOver(blended, src);
  Image drawn = dst;
  // A default SpriteDraw has to mean no offset, scaling, turn or tint, so the result must equal a
  // plain blend.
  DrawSprite(drawn, src, SpriteDraw{});
  const Color fill{0.2f, 0.6f, 0.9f, 0.35f};
  Image filled = dst;
  FillRect(filled, {0, 0, w, h}, fill);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgba want = BlendPixel(dst.At(x, y), src.At(x, y));
      EXPECT_EQ(blended.At(x, y), want) << x << "," << y;
      EXPECT_EQ(drawn.At(x, y), want) << x << "," << y;
      // The fill colour in bytes: 0.2, 0.6, 0.9 and 0.35 times 255, rounded, are 51, 153, 230 and
      // 89. These comparisons allow no difference at all, unlike the one with the floating-point
      // reference.
      EXPECT_EQ(filled.At(x, y), BlendPixel(dst.At(x, y), Rgba{51, 153, 230, 89})) << x << "," << y;
    }
  }
}

TEST(DrawRaster, FillRectBlendsAndClips) {
  Image dst(4, 3, {0, 0, 0, 255});
  // The rectangle starts two columns left of the image and is four wide, so columns 0 and 1
  // remain. Its height of 10 is cut to rows 1 and 2.
  FillRect(dst, {-2, 1, 4, 10}, Color{1, 1, 1, 0.5f});
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool inside = y >= 1 && x < 2;
      EXPECT_EQ(dst.At(x, y).r, inside ? 128 : 0) << x << "," << y;
      EXPECT_EQ(dst.At(x, y).a, 255);
    }
  }
  FillRect(dst, {1, 0, 0, 3}, Color{1, 0, 0, 1});  // empty rect
  EXPECT_EQ(dst.At(1, 0), (Rgba{0, 0, 0, 255}));
}

TEST(DrawRaster, BlitIntegerReplicatesAndClips) {
  Image src(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) src.At(x, y) = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 100};
  }
  const Rgba back{50, 50, 50, 255};
  Image dst(8, 6, back);
  // Each source pixel becomes a 3x3 block and the picture starts at (-2, 1). It covers columns up
  // to 6 and would reach row 6, one past the target's last row.
  BlitInteger(dst, src, 3, -2, 1);
  for (int y = 0; y < dst.h; ++y) {
    for (int x = 0; x < dst.w; ++x) {
      // Undoes the offset and scale: column 0 is the last of the three copies of source column 0,
      // and column 1 already shows source column 1. Outside the picture these indexes can exceed
      // the source, so they are used only when inside is true.
      const int sx = (x + 2) / 3, sy = (y - 1) / 3;
      const bool inside = y >= 1 && y < 7 && x < 7;
      EXPECT_EQ(dst.At(x, y), inside ? src.At(sx, sy) : back) << x << "," << y;  // copied, not blended
    }
  }
}

TEST(DrawRaster, BlendOverUsesTheOverlap) {
  Image dst(2, 2, {0, 0, 0, 255});
  // The source is wider and the target taller, so just the first two pixels of row 0 overlap. The
  // clear one at column 1 must leave the target black.
  Image src(3, 1, {255, 255, 255, 255});
  src.At(1, 0) = {255, 255, 255, 0};
  BlendOver(dst, src);
  EXPECT_EQ(dst.At(0, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(dst.At(1, 0), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(dst.At(0, 1), (Rgba{0, 0, 0, 255}));
}

}  // namespace
}  // namespace tr::draw
