#include <gtest/gtest.h>

#include "platform/sdl/Letterbox.h"

namespace {

using tr::sdl::Letterbox;

struct FitCase {
  int outW, outH;
  int x, y, w, h;
  float scale;
};

TEST(SdlLetterbox, FitsTheFrameInWholeArtPixelStepsCentred) {
  const FitCase cases[] = {
      {1280, 720, 0, 0, 1280, 720, 1.0f},           {2560, 1440, 0, 0, 2560, 1440, 2.0f},
      {1920, 1080, 0, 0, 1920, 1080, 1.5f},          // 6 window pixels per art pixel
      {1366, 768, 43, 24, 1280, 720, 1.0f},          // 1.067 rounds down to the step below
      {1600, 1000, 0, 50, 1600, 900, 1.25f},         // taller window: bars top and bottom
      {3000, 720, 860, 0, 1280, 720, 1.0f},          // wider window: bars left and right
      {1000, 600, 20, 30, 960, 540, 0.75f},          // smaller than the frame
      {200, 100, 11, 0, 178, 100, 100.0f / 720.0f},  // below one step: fit exactly
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH);
    const Letterbox b = Letterbox::Fit(c.outW, c.outH, 1280, 720);
    const tr::IntRect r = b.Rect();
    EXPECT_EQ(r.x, c.x);
    EXPECT_EQ(r.y, c.y);
    EXPECT_EQ(r.w, c.w);
    EXPECT_EQ(r.h, c.h);
    EXPECT_NEAR(b.Scale(), c.scale, 1e-4f);
  }
}

TEST(SdlLetterbox, MinimisedWindowHasNoPictureAndMapsToTheCentre) {
  const Letterbox b = Letterbox::Fit(0, 0, 1280, 720);
  EXPECT_EQ(b.Rect().w, 0);
  EXPECT_EQ(b.Rect().h, 0);
  const tr::Vec2 p = b.ToContent(10, 10);
  EXPECT_FLOAT_EQ(p.x, 640);
  EXPECT_FLOAT_EQ(p.y, 360);
}

struct MapCase {
  int outW, outH;
  float px, py;  // output pixels, top-left origin
  float x, y;    // logical screen, bottom-left origin
};

TEST(SdlLetterbox, WindowPixelsMapToTheLogicalScreenBottomLeftWithBarsClamped) {
  const MapCase cases[] = {
      {1280, 720, 0, 0, 0, 720},                                          // top-left of the window is the top of the screen
      {1280, 720, 640, 180, 640, 540},                                    // y flips
      {1280, 720, 1280, 720, 1280, 0}, {2560, 1440, 640, 360, 320, 540},  // scale 2
      {1000, 600, 20, 30, 0, 720},                                        // picture at 20,30, 960x540
      {1000, 600, 980, 570, 1280, 0},  {1000, 600, 500, 300, 640, 360},
      {1000, 600, 0, 0, 0, 720},                                        // corner bar: clamped to the picture's corner
      {1000, 600, 500, 5, 640, 720},                                    // top bar
      {1000, 600, 5, 300, 0, 360},                                      // left bar
      {1000, 600, 999, 599, 1280, 0},  {3000, 720, 1500, 720, 640, 0},  // wide window, centre column, bottom edge
      {1280, 720, -50, 900, 0, 0},                                      // outside the window (a captured drag)
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH << " at " << c.px << "," << c.py);
    const tr::Vec2 p = Letterbox::Fit(c.outW, c.outH, 1280, 720).ToContent(c.px, c.py);
    EXPECT_NEAR(p.x, c.x, 1e-3f);
    EXPECT_NEAR(p.y, c.y, 1e-3f);
  }
}

}  // namespace
