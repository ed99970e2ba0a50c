// The HUD's image animator: frames at the state's rate on the UiImage, loops, events.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/UiImageAnimator.h"
#include "support/TestWorld.h"

namespace {

// Plays a three-picture looping state and compares picture, event count and normalized time at
// chosen frames, with a probe on the same object that counts the Blink operations the animator
// calls.
class EventProbe : public tr::Behaviour {
 public:
  int blinks = 0;
  bool CallOperation(std::string_view op) override {
    if (op != "Blink") return false;
    ++blinks;
    return true;
  }
  [[nodiscard]] const char* ClassName() const override { return "EventProbe"; }
};

TEST(UiImageAnimatorTest, LoopsOverTheImageAndFiresEventsOncePerLap) {
  trtest::TestWorld tw;
  tr::SceneObject& o = tw.world.CreateObject("Icon");
  auto& img = o.AddComponent<tr::UiImage>();
  auto& probe = o.AddComponent<EventProbe>();
  auto& anim = o.AddComponent<UiImageAnimator>();
  auto state = std::make_shared<tr::AnimState>();
  state->name = "Anim_icon_spin";
  for (int i = 0; i < 3; ++i) {
    auto s = std::make_shared<tr::Sprite>();
    s->name = "f" + std::to_string(i);
    state->frames.push_back(s);
  }
  state->fps = 10;  // six 60 fps frames per picture
  state->loop = true;
  // The event belongs to picture 1, so it fires when that picture comes up, at frame 6 and again
  // at frame 24, not at the start of a lap.
  state->events = {{1, "Blink"}};
  anim.states = {state};

  anim.Play("Anim_nothing");  // unknown: ignored
  EXPECT_EQ(anim.CurrentState(), "");
  anim.Play("Anim_icon_spin");
  EXPECT_EQ(img.sprite->name, "f0");
  tw.Step(5);
  EXPECT_EQ(img.sprite->name, "f0");
  EXPECT_EQ(probe.blinks, 0);
  tw.Step(1);
  EXPECT_EQ(img.sprite->name, "f1");
  EXPECT_EQ(probe.blinks, 1);
  // Frame 18 is the end of the first lap, 3 pictures of 6 frames.
  tw.Step(12);  // wraps to f0
  EXPECT_EQ(img.sprite->name, "f0");
  EXPECT_EQ(probe.blinks, 1);
  tw.Step(6);
  EXPECT_EQ(probe.blinks, 2);
  // 24 frames over an 18-frame lap give about 1.33: the value runs on past 1 and is not wrapped by
  // the loop.
  EXPECT_NEAR(anim.NormalizedTime(), 24.0f / 18.0f, 1e-3);
}

}  // namespace
