// Texts on a canvas as drawn: wrapped to their rectangle's width, and started from its top.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/World.h"
#include "platform/draw/Image.h"

namespace {

struct Lit {
  int top = -1, bottom = -1, right = -1;  // the white pixels' extent in the picture
};

// A 400 x 300 rectangle at the screen's top-left with a white text in it, drawn on black.
Lit Draw(const char* text, bool wrap, bool fromTop) {
  tr::World w;
  w.CreateObject("Main Camera").AddComponent<tr::Camera>().background = {0, 0, 0, 1};
  tr::SceneObject& canvas = w.CreateObject("Canvas");
  canvas.AddComponent<tr::Canvas>();
  tr::SceneObject& o = w.CreateObject("Text", &canvas);
  auto& r = o.AddComponent<tr::UiRect>();
  r.SetAnchors({0, 1});
  r.pivot = {0, 1};
  r.sizeDelta = {400, 300};
  auto& t = o.AddComponent<tr::UiText>();
  t.text = text;
  t.fontPixel = 4;
  t.color = {1, 1, 1, 1};
  t.shadow = false;
  t.align = tr::draw::Align::Left;
  t.wrap = wrap;
  t.fromTop = fromTop;
  tr::draw::Image img;
  w.Render(img);
  Lit lit;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (img.At(x, y).r > 200 && img.At(x, y).g > 200) {
        if (lit.top < 0) lit.top = y;
        lit.bottom = y;
        lit.right = std::max(lit.right, x);
      }
  return lit;
}

TEST(RenderText, AWrappedTextKeepsToItsWidthAndCanStartAtTheTop) {
  const char* text = "one two three four five six seven";  // 33 letters: 792 wide on one line
  const Lit plain = Draw(text, false, false);
  EXPECT_GT(plain.right, 400);
  EXPECT_EQ(plain.bottom - plain.top + 1, 28);  // one line of 7 font pixels
  const Lit wrapped = Draw(text, true, false);
  EXPECT_LT(wrapped.right, 400);
  EXPECT_GT(wrapped.bottom - wrapped.top, 3 * 28);  // several lines
  EXPECT_GT(wrapped.top, 20);                       // centred in the 300-high rectangle
  const Lit top = Draw(text, true, true);
  EXPECT_LE(top.top, 4);
  EXPECT_EQ(top.bottom - top.top, wrapped.bottom - wrapped.top);
}

}  // namespace
