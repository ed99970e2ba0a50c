// Street pieces: layer speeds, wrap arithmetic, the decoration picture rule; colour cycling.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Random.h"
#include "run/BackElement.h"
#include "run/ColorRotator.h"
#include "support/TestWorld.h"

namespace {

struct SceneryTest : ::testing::Test {
  trtest::TestWorld tw;

  // The depth of 0.3 is there to be changed: the scrolling test expects the piece to end up at
  // depth 0 with its height kept.
  BackElement& Piece(float x, float layer, bool decoration) {
    tr::SceneObject& o = tw.world.CreateObject("Piece");
    o.localPosition = {x, 0.4f, 0.3f};
    o.AddComponent<tr::SpriteRenderer>();
    auto& b = o.AddComponent<BackElement>();
    b.speedLayer = layer;
    b.isDecoration = decoration;
    return b;
  }

  // Pictures named "p0".."p<n-1>".
  void GivePictures(int n) {
    // Pictures are appended, so a second call adds to the list. The name matches the index only
    // when the list was empty before.
    for (int i = 0; i < n; ++i) {
      auto s = std::make_shared<tr::Sprite>();
      s->name = "p" + std::to_string(i);
      tw.master->possibleDecorSprites.push_back(s);
    }
  }
};

TEST_F(SceneryTest, LayersScrollAtTheirShareOfTheStreet) {
  tw.master->run.streetSpeed = 0.03f;
  struct Case {
    float layer, perFrame;
  };
  // The divisors by layer are 1, 1.2, 1.8, 2.2 and 2.6. Layer 1, for example, moves 0.03 / 1.2 =
  // 0.025 a frame.
  const Case cases[] = {{0, 0.03f}, {1, 0.025f}, {2, 0.03f / 1.8f}, {3, 0.03f / 2.2f}, {4, 0.03f / 2.6f}};
  std::vector<BackElement*> pieces;
  for (const Case& c : cases) pieces.push_back(&Piece(2, c.layer, false));
  // Two frames show that the speed is applied once per frame: layer 0 goes from 2 to 1.94.
  tw.Step(2);
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(cases[i].layer);
    EXPECT_NEAR(pieces[i]->Speed(), cases[i].perFrame, 1e-6);
    EXPECT_NEAR(pieces[i]->Obj().Position().x, 2 - 2 * cases[i].perFrame, 1e-5);
    EXPECT_FLOAT_EQ(pieces[i]->Obj().Position().y, 0.4f);
    EXPECT_FLOAT_EQ(pieces[i]->Obj().Position().z, 0);
  }
}

// A piece that passes x -3.5 is moved right by a fixed distance, not set to a fixed place, so gaps
// between neighbours do not drift.
TEST_F(SceneryTest, WrapKeepsTheOvershoot) {
  GivePictures(6);
  tw.master->run.streetSpeed = 0.03f;
  BackElement& piece = Piece(-3.49f, 0, false);
  BackElement& decor = Piece(-3.49f, 0, true);
  BackElement& early = Piece(-3.45f, 0, false);  // not yet at the edge
  tw.Step(1);
  // -3.49 - 0.03 = -3.52, then + 9.6 = 6.08. A decoration jumps 12 instead and lands on 8.48. The
  // early piece only reaches -3.48 and stays.
  EXPECT_NEAR(piece.Obj().Position().x, 6.08f, 1e-4);
  EXPECT_NEAR(decor.Obj().Position().x, 8.48f, 1e-4);
  EXPECT_NEAR(early.Obj().Position().x, -3.48f, 1e-4);
  EXPECT_FALSE(decor.Locked());  // back off screen, waiting for its next picture
}

TEST_F(SceneryTest, DecorationGetsOnePicturePerPass) {
  GivePictures(6);
  tw.master->run.streetSpeed = 0.5f;
  // No picture has this index, so writing it before a step and finding it changed afterwards
  // proves that a picture was drawn.
  constexpr int kNone = -7;
  // At 0.5 a frame this one is at 4.7 after the first step, still right of 3.5, while the other is
  // at 1.5 and already in view.
  BackElement& later = Piece(5.2f, 0, true);
  BackElement& inView = Piece(2.0f, 0, true);
  tw.master->run.previousDecoration = kNone;
  tw.Step(1);
  // The one already in view is decorated in its first frame.
  EXPECT_TRUE(inView.Locked());
  EXPECT_NE(tw.master->run.previousDecoration, kNone);
  EXPECT_FALSE(later.Locked());
  // Both pieces write the same previousDecoration. Left active, this one would wrap and draw
  // again, and the checks on the other could no longer tell who drew.
  inView.Obj().SetActive(false);  // its part is done
  tw.master->run.previousDecoration = kNone;

  tw.Step(2);  // x 3.7: still right of 3.5
  EXPECT_FALSE(later.Locked());
  EXPECT_EQ(tw.master->run.previousDecoration, kNone);
  tw.Step(1);  // x 3.2
  EXPECT_TRUE(later.Locked());
  ASSERT_NE(tw.master->run.previousDecoration, kNone);
  // No second picture for the rest of the pass.
  tw.master->run.previousDecoration = kNone;
  // 3.2 - 13 * 0.5 = -3.3, just short of the wrap, so nearly the whole pass is covered.
  tw.Step(13);  // x -3.3
  EXPECT_EQ(tw.master->run.previousDecoration, kNone);
  tw.Step(1);  // x -3.8 wraps to 8.2
  EXPECT_NEAR(later.Obj().Position().x, 8.2f, 1e-3);
  EXPECT_FALSE(later.Locked());
  tw.master->run.previousDecoration = kNone;
  // 8.2 - 9 * 0.5 = 3.7. The lock was released by the wrap, yet no picture may come until the
  // piece is left of 3.5 again.
  tw.Step(9);  // x 3.7
  EXPECT_EQ(tw.master->run.previousDecoration, kNone);
  tw.Step(1);  // x 3.2: the next pass's picture
  EXPECT_TRUE(later.Locked());
  EXPECT_NE(tw.master->run.previousDecoration, kNone);
}

TEST_F(SceneryTest, NoPictureFollowsItselfExceptOneAndFive) {
  GivePictures(6);
  // A fixed seed makes the 1800 draws the same in every run, so the check for at least one repeat
  // cannot fail by chance.
  tr::Random::Seed(42);
  // x 5 is right of 3.5, so the piece does not pick a picture of its own before the calls below.
  BackElement& decor = Piece(5, 0, true);
  tw.Step(1);  // finds its renderer
  auto* sr = decor.Obj().GetComponent<tr::SpriteRenderer>();
  for (int prev = 0; prev < 6; ++prev) {
    SCOPED_TRACE(prev);
    int repeats = 0;
    for (int i = 0; i < 300; ++i) {
      // Set again before each draw, because RandomizeSprite overwrites it with the index it
      // picked.
      tw.master->run.previousDecoration = prev;
      decor.RandomizeSprite();
      const int d = tw.master->run.previousDecoration;
      ASSERT_GE(d, 0);
      ASSERT_LT(d, 6);
      ASSERT_EQ(sr->sprite, tw.master->possibleDecorSprites[static_cast<size_t>(d)]);
      if (d == prev) ++repeats;
    }
    // Checked from both sides: 1 and 5 must repeat at least once in 300 draws, while 0, 2, 3 and 4
    // must not repeat at all.
    if (prev == 1 || prev == 5)
      EXPECT_GT(repeats, 0);
    else
      EXPECT_EQ(repeats, 0);
  }
}

// Drawing again until the picture differs could not end with a single picture, and an empty list
// has no index to draw. Both must return, and the empty list leaves picture and index as they
// were.
TEST_F(SceneryTest, SinglePictureOrNoneNeverHangs) {
  BackElement& decor = Piece(5, 0, true);
  tw.Step(1);
  auto* sr = decor.Obj().GetComponent<tr::SpriteRenderer>();
  tw.master->run.previousDecoration = 0;
  decor.RandomizeSprite();  // no pictures: nothing happens
  EXPECT_EQ(sr->sprite, nullptr);
  EXPECT_EQ(tw.master->run.previousDecoration, 0);

  GivePictures(1);
  decor.RandomizeSprite();  // the only picture, even though it was the last one
  EXPECT_EQ(sr->sprite, tw.master->possibleDecorSprites[0]);
  EXPECT_EQ(tw.master->run.previousDecoration, 0);
}

TEST_F(SceneryTest, ColorRotatorTurnsTheHue) {
  tr::SceneObject& o = tw.world.CreateObject("Rainbow");
  auto& sr = o.AddComponent<tr::SpriteRenderer>();
  auto& img = o.AddComponent<tr::UiImage>();
  auto& rot = o.AddComponent<ColorRotator>();
  rot.spriteRenderer = sr.RefTo(&sr);
  rot.uiImage = img.RefTo(&img);
  // Half a turn of the hue each second, so 60 frames lead from red to the opposite colour, cyan,
  // and 120 back to red.
  rot.changeSpeed = 0.5f;
  rot.saturation = 1;
  rot.brightness = 1;
  auto expectColour = [&](tr::Color want, const char* when) {
    SCOPED_TRACE(when);
    // The list copies both colours at the time of the call, so each call sees the present state of
    // the sprite and the image.
    for (const tr::Color& c : {sr.color, img.color}) {
      EXPECT_NEAR(c.r, want.r, 0.01);
      EXPECT_NEAR(c.g, want.g, 0.01);
      EXPECT_NEAR(c.b, want.b, 0.01);
      EXPECT_FLOAT_EQ(c.a, 1);
    }
  };
  // The first frame must show the starting hue. One frame's turn is 0.5 / 60 = 0.0083, about 0.05
  // of green, which the tolerance of 0.01 would reject.
  tw.Step(1);
  expectColour({1, 0, 0, 1}, "start: red");
  tw.Step(60);
  expectColour({0, 1, 1, 1}, "after 1 s: cyan");
  tw.Step(60);
  expectColour({1, 0, 0, 1}, "after 2 s: red again");
  // After a full turn the hue has to be back within 0 to 1 instead of growing on.
  EXPECT_GE(rot.Hue(), 0);
  EXPECT_LE(rot.Hue(), 1);

  // Without targets only the hue moves.
  rot.spriteRenderer.reset();
  rot.uiImage.reset();
  // Black is a colour the rotator does not produce at full brightness, so any write to the sprite
  // would show.
  sr.color = img.color = {0, 0, 0, 1};
  const float before = rot.Hue();
  tw.Step(6);
  EXPECT_EQ(sr.color, (tr::Color{0, 0, 0, 1}));
  EXPECT_NE(rot.Hue(), before);
}

}  // namespace
