// A canvas inside another canvas is drawn once, inside its ancestor's tree, with its own scale.
#include <gtest/gtest.h>

#include "platform/World.h"
#include "platform/draw/Image.h"

TEST(NestedCanvas, IsDrawnOnceAtItsOwnScale) {
  tr::World w;
  tr::SceneObject& root = w.CreateObject("Canvas");
  root.AddComponent<tr::Canvas>();
  tr::SceneObject& inner = w.CreateObject("Inner", &root);
  auto& cv = inner.AddComponent<tr::Canvas>();
  cv.scaleFactor = 2;
  tr::SceneObject& box = w.CreateObject("Box", &inner);
  auto& r = box.AddComponent<tr::UiRect>();
  r.sizeDelta = {100, 100};  // 200 x 200 screen pixels about the middle at scale 2
  box.AddComponent<tr::UiImage>().color = {1, 1, 1, 0.5f};
  tr::draw::Image out;
  w.Render(out);
  // Half-transparent white once over the black background, not twice.
  const tr::Rgba mid = out.At(640, 360);
  EXPECT_NEAR(mid.r, 128, 2);
  EXPECT_EQ(out.At(640 + 95, 360).r, mid.r);
  EXPECT_NE(out.At(640 + 105, 360).r, mid.r);
}
