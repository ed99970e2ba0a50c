/*
 * Checks rich text in two ways: parsing, stripping, measuring and wrapping are compared by value
 * from tables, and drawing is judged by reading pixels back from a small image. The drawing tests
 * paint with DrawText, then InkBox finds the extent of one exact colour, which is compared with
 * layout arithmetic. The expected numbers share one grid: a letter cell is 5x7 font pixels,
 * letters advance by 6 and lines by 10 at spacing 1, and the style's pixel size multiplies the
 * result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/PixelFont.h"

namespace tr::draw {
namespace {

constexpr Color kBase{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

struct RunCase {
  const char* text;
  std::vector<TextRun> expect;
};

// The size check must come first and be an ASSERT, since the loop indexes both vectors by got's
// length. It leaves only this helper, so the caller's remaining cases still run. The text is
// passed along to name the failing case.
void ExpectRuns(const std::vector<TextRun>& got, const std::vector<TextRun>& want, const char* text) {
  ASSERT_EQ(got.size(), want.size()) << text;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].text, want[i].text) << text << " run " << i;
    EXPECT_NEAR(got[i].color.r, want[i].color.r, 1e-3f) << text << " run " << i;
    EXPECT_NEAR(got[i].color.g, want[i].color.g, 1e-3f) << text << " run " << i;
    EXPECT_NEAR(got[i].color.b, want[i].color.b, 1e-3f) << text << " run " << i;
    EXPECT_NEAR(got[i].color.a, want[i].color.a, 1e-3f) << text << " run " << i;
  }
}

// Tags nest like a stack: in the a-b-c-d-e case, closing green returns to red, and closing red
// returns to the base. Empty runs are dropped, so a tag pair with nothing inside gives no run at
// all.
TEST(DrawText, ParseRichText) {
  const std::vector<RunCase> cases = {
      {"", {}},
      {"SCORE: 0", {{"SCORE: 0", kBase}}},
      {"SCORE: <color=#FF0000>12</color>", {{"SCORE: ", kBase}, {"12", kRed}}},
      {"a<color=#ff0000>b<color=#00FF00>c</color>d</color>e",
       {{"a", kBase}, {"b", kRed}, {"c", kGreen}, {"d", kRed}, {"e", kBase}}},
      {"<color=#FF000080>x", {{"x", {1, 0, 0, 128 / 255.0f}}}},  // alpha digits; unclosed runs to the end
      {"<color=#FF0000></color>", {}},
      {"a\n<color=#00ff00>b\nc</color>", {{"a\n", kBase}, {"b\nc", kGreen}}},
      // Broken or unknown markup stays as text.
      {"<color=#FF000>x</color>", {{"<color=#FF000>x</color>", kBase}}},
      {"<color=#GG0000>x", {{"<color=#GG0000>x", kBase}}},
      {"<color=#FF0000 x", {{"<color=#FF0000 x", kBase}}},
      {"<color=red>x", {{"<color=red>x", kBase}}},
      {"a</color>b", {{"a</color>b", kBase}}},
      {"<b>x</b> < 3", {{"<b>x</b> < 3", kBase}}},
      {"<color=#FF0000>a</color></color>", {{"a", kRed}, {"</color>", kBase}}},
  };
  for (const auto& c : cases) ExpectRuns(ParseRichText(c.text, kBase), c.expect, c.text);
}

// A tag without alpha digits still takes on the base alpha, here 1 x 0.5 = 0.5, so coloured words
// fade together with the rest. Stripping follows the parser's rule for tags: matched pairs vanish,
// while the surplus closing tag stays as text.
TEST(DrawText, MarkupFadesWithTheBaseColour) {
  const auto runs = ParseRichText("a<color=#00FF00>b</color>", {1, 1, 1, 0.5f});
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FLOAT_EQ(runs[1].color.a, 0.5f);
  EXPECT_EQ(StripRichText("x<color=#00FF00>y<color=#123456>z</color></color>w</color>"), "xyzw</color>");
}

// A line of n letters is 6n - 1 wide, as the last one has no gap after it: "ABCD" gives 23. Height
// is 7 plus 10 x spacing for each further line, so two lines at 1.5 give 7 + 15 = 22. A trailing
// newline counts as another line.
TEST(DrawText, Measure) {
  struct Case {
    const char* text;
    float lineSpacing;
    Vec2 cells;  // in font pixels
  };
  const Case cases[] = {
      {"", 1, {0, 0}},
      {"A", 1, {5, 7}},
      {"AB", 1, {11, 7}},
      {"AB\nABCD", 1, {23, 17}},
      {"AB\nABCD", 1.5f, {23, 22}},
      {"x\n", 1, {5, 17}},
      {"<color=#FF0000>AB</color>C", 1, {17, 7}},
      {"\xC3\xA9t\xC3\xA9", 1, {17, 7}},  // one cell per UTF-8 character
  };
  for (const auto& c : cases) {
    TextStyle st;
    st.pixel = 3;
    st.lineSpacing = c.lineSpacing;
    const Vec2 size = MeasureText(c.text, st);
    EXPECT_FLOAT_EQ(size.x, c.cells.x * 3) << c.text;
    EXPECT_FLOAT_EQ(size.y, c.cells.y * 3) << c.text;
  }
}

struct Ink {
  // The start values are inverted so that the first matching pixel replaces them all. With no
  // match, right and bottom stay at -1, which a test can check before using the box.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Ink InkBox(const Image& img, Rgba ink) {
  Ink b;
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      // The match is exact, alpha included, so shadow and background pixels stay out of the box.
      if (!(img.At(x, y) == ink)) continue;
      b.left = std::min(b.left, x), b.right = std::max(b.right, x);
      b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

TEST(DrawText, AlignsLinesAndCentresTheBlock) {
  // "M" inks its whole 5x7 cell, so its ink box is its layout box.
  struct Case {
    Align align;
    int left;
  };
  // At pixel size 2 the letter is 10 wide and 14 high, which leaves 60 - 10 = 50 spare pixels
  // across: none, half or all of them go to the left, giving 10, 35 and 60. The block is centred
  // vertically whatever the alignment, with its top at 5 + 8 = 13.
  const Case cases[] = {{Align::Left, 10}, {Align::Center, 10 + (60 - 10) / 2}, {Align::Right, 60}};
  for (const auto& c : cases) {
    Image img(80, 40);
    TextStyle st;
    st.pixel = 2;
    st.shadow = false;
    st.align = c.align;
    DrawText(img, {10, 5, 60, 30}, "M", st);
    const Ink b = InkBox(img, {255, 255, 255, 255});
    EXPECT_EQ(b.left, c.left) << int(c.align);
    EXPECT_EQ(b.right, c.left + 9) << int(c.align);
    EXPECT_EQ(b.top, 5 + (30 - 14) / 2) << int(c.align);
    EXPECT_EQ(b.bottom, b.top + 13) << int(c.align);
  }

  // Centred lines: the short line sits over the middle of the long one.
  Image img(81, 61);
  TextStyle st;
  st.pixel = 1;
  st.shadow = false;
  st.align = Align::Center;
  st.color = {1, 0, 0, 1};
  DrawText(img, {0, 0, 81, 61}, "MMM\n<color=#00FF00>M</color>", st);
  // Each line has its own colour so that one picture yields two separate boxes. Three letters are
  // 17 wide and one is 5, so the short line starts (17 - 5) / 2 = 6 further right.
  const Ink wide = InkBox(img, {255, 0, 0, 255}), narrow = InkBox(img, {0, 255, 0, 255});
  EXPECT_EQ(wide.right - wide.left + 1, 17);
  EXPECT_EQ(narrow.left, wide.left + 6);
  EXPECT_EQ(narrow.top, wide.top + 10);
  EXPECT_EQ(wide.top, (61 - 17) / 2);
  EXPECT_EQ(wide.left, (81 - 17) / 2);
}

TEST(DrawText, ShadowFallsDownRight) {
  Image img(30, 30, {200, 200, 200, 255});
  TextStyle st;
  st.pixel = 2;
  st.align = Align::Left;
  DrawText(img, {0, 0, 30, 30}, "M", st);
  const Ink ink = InkBox(img, {255, 255, 255, 255});
  // Without this stop, a picture with no white ink would send the placeholder corners of the box
  // into At.
  ASSERT_GE(ink.right, 0);
  const Rgba below = img.At(ink.right + 1, ink.bottom + 1);
  EXPECT_LT(below.r, 120);  // darkened
  EXPECT_EQ(img.At(ink.left, ink.top), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(img.At(ink.left - 1, ink.top), (Rgba{200, 200, 200, 255}));  // nothing up-left
}

}  // namespace
// The width limit is inclusive: "aaa bbb" is 7 letters, 41 wide, so it stays whole at 41 and
// splits at 35. A break replaces the space with a newline, and newlines already in the text are
// kept.
TEST(DrawText, WrapBreaksAtSpacesToFitTheWidth) {
  TextStyle st;
  st.pixel = 1;  // a letter advances 6, a line of n letters is 6n - 1 wide
  struct Case {
    const char* text;
    float width;
    const char* wrapped;
  };
  const Case cases[] = {
      {"aaa bbb ccc", 35, "aaa\nbbb\nccc"},
      {"aaa bbb ccc", 41, "aaa bbb\nccc"},
      {"aaa bbb ccc", 1000, "aaa bbb ccc"},
      {"abcdefghij ab", 35, "abcdefghij\nab"},  // a word wider than the line keeps one of its own
      {"ab\ncd ef", 35, "ab\ncd ef"},
      {"<color=#FF0000>aaa</color> bbb", 41, "<color=#FF0000>aaa</color> bbb"},  // markup takes no room
      {"", 10, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, st, c.width), c.wrapped) << c.text << " in " << c.width;
}

}  // namespace tr::draw
