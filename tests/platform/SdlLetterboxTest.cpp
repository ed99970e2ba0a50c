/*
 * Checks how a 1280x720 picture is placed in a window of any size and how window points map back
 * to it. Fit takes the smaller of the two width and height ratios as its scale and centres the
 * picture, and ToContent undoes that placement, flips y and clamps to the screen.
 */
#include <gtest/gtest.h>

#include "platform/sdl/Letterbox.h"

namespace {

using tr::sdl::Letterbox;

struct FitCase {
  int outW, outH;
  int x, y, w, h;
  float scale;
};

TEST(SdlLetterbox, FillsTheWindowAtAnyScaleWithBarsOnlyWhereTheAspectDiffers) {
  const FitCase cases[] = {
      {1280, 720, 0, 0, 1280, 720, 1.0f},
      {2560, 1440, 0, 0, 2560, 1440, 2.0f},
      {1920, 1080, 0, 0, 1920, 1080, 1.5f},
      {1279, 719, 0, 0, 1278, 719, 719.0f / 720.0f},   // one pixel short
      {500, 700, 0, 209, 500, 281, 500.0f / 1280.0f},  // a tall window
      {800, 600, 0, 75, 800, 450, 0.625f},
      {2400, 1080, 240, 0, 1920, 1080, 1.5f},  // phone-shaped
      {3000, 720, 860, 0, 1280, 720, 1.0f},
      {200, 100, 11, 0, 178, 100, 100.0f / 720.0f},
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

// The scale is rounded up, so 1.5 gives 2 and 0.625 gives 1, but a tiny excess is ignored:
// 2561x1441 fits at about 2.0008 and stays at 2.
TEST(SdlLetterbox, PrescaleIsTheWholeScaleAtOrAboveTheFit) {
  const struct {
    int outW, outH, prescale;
  } cases[] = {{1280, 720, 1},  {800, 600, 1},   {1920, 1080, 2}, {2560, 1440, 2},
               {2561, 1441, 2}, {3200, 1800, 3}, {3840, 2160, 3}};
  for (const auto& c : cases) EXPECT_EQ(Letterbox::Fit(c.outW, c.outH, 1280, 720).Prescale(), c.prescale) << c.outW;
}

// The scale is zero here, so mapping a point back can't divide by it; half of 1280x720 is returned
// instead, whatever the point.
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

// In a 1600x1000 window the scale is 1.25 and the picture starts at y = 50. The point 1599,949
// maps to x = 1599 / 1.25 = 1279.2 and y = 720 - 899 / 1.25 = 0.8. A point in the top bar, such as
// y = 10, would come out at 752 and is clamped to 720.
TEST(SdlLetterbox, WindowPixelsMapToTheLogicalScreenBottomLeftWithBarsClamped) {
  const MapCase cases[] = {
      {1280, 720, 0, 0, 0, 720},        // top-left of the window is the top of the screen
      {1280, 720, 640, 180, 640, 540},  // y flips
      {1280, 720, 1280, 720, 1280, 0},
      {2560, 1440, 640, 360, 320, 540},  // scale 2
      {1600, 1000, 0, 50, 0, 720},       // picture at 0,50, 1600x900
      {1600, 1000, 1600, 950, 1280, 0},
      {1600, 1000, 800, 500, 640, 360},
      {1600, 1000, 0, 0, 0, 720},  // top bar corner: clamped
      {1600, 1000, 800, 10, 640, 720},
      {1600, 1000, 800, 995, 640, 0},  // top and bottom bars
      {1600, 1000, 1599, 949, 1279.2f, 0.8f},
      {2400, 1080, 240 + 960, 540, 640, 360},  // phone-shaped, centre
      {3000, 720, 1500, 720, 640, 0},          // wide, bottom edge
      {1280, 720, -50, 900, 0, 0},             // outside (a captured drag)
  };
  for (const MapCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH << " at " << c.px << "," << c.py);
    const tr::Vec2 p = Letterbox::Fit(c.outW, c.outH, 1280, 720).ToContent(c.px, c.py);
    EXPECT_NEAR(p.x, c.x, 1e-3f);
    EXPECT_NEAR(p.y, c.y, 1e-3f);
  }
}

}  // namespace
