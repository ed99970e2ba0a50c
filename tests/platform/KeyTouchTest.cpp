// Keys that act as fingers: the touches a hold, a tap and a swipe make, frame by frame, at the
// key's object, and the keys a button takes first.
#include <gtest/gtest.h>

#include <vector>

#include "platform/KeyTouch.h"
#include "platform/World.h"

namespace {

constexpr std::int64_t kFrame = 16666667;

struct KeyRig {
  tr::World w;
  tr::KeyTouch* key = nullptr;
  KeyRig(tr::KeyTouch::Gesture g, tr::Vec2 swipe = {}) {
    w.CreateObject("Main Camera").AddComponent<tr::Camera>();
    tr::SceneObject& o = w.CreateObject("Keys");
    o.localPosition = {-1, 0.5f, 0};
    key = &o.AddComponent<tr::KeyTouch>();
    key->key = "left";
    key->gesture = g;
    key->swipe = swipe;
  }
  void Key(bool down, const char* name = "left") {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Key;
    e.name = name;
    e.down = down;
    w.PushInput(e);
  }
  // The one touch after a frame, or none.
  struct Seen {
    bool down = false;
    tr::TouchPhase phase{};
    tr::Vec2 at{};
  };
  Seen Frame() {
    w.Frame(kFrame);
    if (w.Touches().empty()) return {};
    EXPECT_EQ(w.Touches().size(), 1u);
    EXPECT_GE(w.Touches().front().id, tr::KeyTouch::kFirstId);
    return {true, w.Touches().front().phase, w.Touches().front().position};
  }
};

TEST(KeyTouch, AHeldKeyIsAFingerDownUntilTheKeyIsLetGo) {
  KeyRig r(tr::KeyTouch::Gesture::Hold);
  const tr::Vec2 at = r.w.WorldToScreen({-1, 0.5f});
  r.Key(true);
  KeyRig::Seen s = r.Frame();
  ASSERT_TRUE(s.down);
  EXPECT_EQ(s.phase, tr::TouchPhase::Began);
  EXPECT_EQ(s.at.x, at.x);
  EXPECT_EQ(s.at.y, at.y);
  EXPECT_TRUE(r.w.Tap());  // the only finger is the primary pointer
  r.Key(true);             // the key's repeat changes nothing
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.Frame().phase, tr::TouchPhase::Stationary);
  r.Key(false);
  EXPECT_EQ(r.Frame().phase, tr::TouchPhase::Ended);
  EXPECT_FALSE(r.Frame().down);
}

TEST(KeyTouch, ATapAndASwipeMakeTheirWholeGestureFromOnePress) {
  struct Case {
    tr::KeyTouch::Gesture gesture;
    std::vector<tr::TouchPhase> phases;
    float movedX;  // world units the finger ends away from the object
  };
  using P = tr::TouchPhase;
  const Case cases[] = {
      {tr::KeyTouch::Gesture::Tap, {P::Began, P::Ended}, 0},
      {tr::KeyTouch::Gesture::Swipe, {P::Began, P::Moved, P::Ended}, -1},
  };
  for (const Case& c : cases) {
    KeyRig r(c.gesture, {c.movedX, 0});
    r.Key(true);
    r.Key(false);  // let go at once: the gesture still plays out
    KeyRig::Seen last;
    for (P phase : c.phases) {
      last = r.Frame();
      ASSERT_TRUE(last.down);
      EXPECT_EQ(last.phase, phase);
    }
    EXPECT_FLOAT_EQ(last.at.x, r.w.WorldToScreen({-1 + c.movedX, 0.5f}).x);
    EXPECT_FALSE(r.Frame().down);
  }
}

TEST(KeyTouch, AButtonTakesTheKeyFirstAndAnInactiveKeyMakesNoFinger) {
  KeyRig r(tr::KeyTouch::Gesture::Tap);
  tr::SceneObject& canvas = r.w.CreateObject("Canvas");
  canvas.AddComponent<tr::Canvas>();
  tr::SceneObject& bo = r.w.CreateObject("ButtonBack", &canvas);
  bo.AddComponent<tr::UiRect>();
  int presses = 0;
  bo.AddComponent<tr::UiButton>().onPress = [&] { ++presses; };
  r.w.BindKey("left", {"ButtonBack"});
  r.Key(true);
  EXPECT_FALSE(r.Frame().down);
  EXPECT_EQ(presses, 1);
  r.Key(false);
  r.Frame();
  bo.SetActive(false);
  r.key->Obj().SetActive(false);
  r.Key(true);
  EXPECT_FALSE(r.Frame().down);
  r.Key(false);
  r.key->Obj().SetActive(true);
  r.Frame();
  r.Key(true, "right");  // not its key
  EXPECT_FALSE(r.Frame().down);
}

}  // namespace
