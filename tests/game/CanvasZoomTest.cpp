// The persistent canvas and the pinch zoom: one MainCanvas across scene loads; two fingers (or
// Ctrl + wheel) change a canvas's scale by ratio, within bounds; other touch counts change nothing.
#include <gtest/gtest.h>

#include "game/CanvasZoom.h"
#include "game/GameClasses.h"
#include "game/MainCanvas.h"
#include "platform/ClassRegistry.h"
#include "platform/draw/Image.h"
#include "support/TestWorld.h"

namespace {

// A page's panel (600 x 400 in the middle of the screen) with a zoomable canvas spread over it and
// a marker on the canvas 100 units right of the middle.
struct Zoom {
  trtest::TestWorld tw{"Scene_test", [](tr::World& w) {
                         tr::SceneObject& root = w.CreateObject("Root");
                         root.AddComponent<tr::Canvas>();
                         tr::SceneObject& panel = w.CreateObject("Panel", &root);
                         auto& pr = panel.AddComponent<tr::UiRect>();
                         pr.sizeDelta = {600, 400};
                         tr::SceneObject& o = w.CreateObject("Zoomed", &panel);
                         // With anchors at opposite corners and no extra size, the canvas's box
                         // follows the panel's, x from 340 to 940 on the screen, and the marker's
                         // middle starts at 640 + 100 = 740.
                         auto& r = o.AddComponent<tr::UiRect>();
                         r.anchorMin = {0, 0};
                         r.anchorMax = {1, 1};
                         r.sizeDelta = {0, 0};
                         auto& cv = o.AddComponent<tr::Canvas>();
                         o.AddComponent<CanvasZoom>().canvas = cv.RefTo(&cv);
                         tr::SceneObject& mark = w.CreateObject("Mark", &o);
                         auto& mr = mark.AddComponent<tr::UiRect>();
                         mr.anchoredPosition = {100, 0};
                         mr.sizeDelta = {10, 10};
                       }};
  // Members are initialised in declaration order, so tw has built the scene before this looks up
  // Zoomed; it has to stay below tw.
  tr::Canvas& canvas = *tw.world.Find("Zoomed")->GetComponent<tr::Canvas>();

  void Touch(int id, tr::TouchPhase phase, tr::Vec2 at) {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Touch;
    e.id = id;
    e.phase = phase;
    e.position = at;
    tw.world.PushInput(e);
  }
  // Takes two frames: one in which both fingers land and so fix the starting distance, one in
  // which both move. The fingers stay down afterwards until Lift.
  void Pinch(tr::Vec2 a0, tr::Vec2 b0, tr::Vec2 a1, tr::Vec2 b1) {
    Touch(0, tr::TouchPhase::Began, a0);
    Touch(1, tr::TouchPhase::Began, b0);
    tw.Step();
    Touch(0, tr::TouchPhase::Moved, a1);
    Touch(1, tr::TouchPhase::Moved, b1);
    tw.Step();
  }
  void Lift() {
    Touch(0, tr::TouchPhase::Ended, {0, 0});
    Touch(1, tr::TouchPhase::Ended, {0, 0});
    tw.Step();
  }
  void Wheel(float notches, bool ctrl) {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Wheel;
    e.wheel = notches;
    // For a wheel event, down carries the state of the Ctrl key.
    e.down = ctrl;
    tw.world.PushInput(e);
    tw.Step();
  }
  // Uses the box on the screen, after the canvas's scale and shift, so a change to either shows up
  // here. The marker's own growth does not move its middle.
  [[nodiscard]] tr::Vec2 Mark() const {
    const auto b = tw.world.Find("Mark")->GetComponent<tr::UiRect>()->ScreenBox();
    return {b.x + b.w / 2, b.y + b.h / 2};
  }
};

TEST(CanvasZoom, ThePinchScalesByTheRatioOfTheFingersAndKeepsWhatIsUnderThem) {
  Zoom z;
  // The fingers start on the marker (740, 360) and its left; spreading them to twice the
  // distance doubles the scale, and the marker stays under the first finger.
  z.Pinch({740, 360}, {640, 360}, {760, 380}, {560, 380});
  // The distance goes from 100 to 200. The fingers' midpoint moves from (690, 360) to (660, 380),
  // and the marker, 50 right of it, ends 2 x 50 = 100 right of it, at (760, 380).
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, 2);
  EXPECT_NEAR(z.Mark().x, 760, 0.5f);
  EXPECT_NEAR(z.Mark().y, 380, 0.5f);
  z.tw.Step();  // fingers held still: no change
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, 2);
  z.Lift();
}

TEST(CanvasZoom, ScaleStaysWithinHalfAndThreeTimesTheNormalSizeAndAPageOpensAtItsNormalSize) {
  struct Case {
    const char* what;
    tr::Vec2 a0, b0, a1, b1;
    float scale;
  };
  // Distances of 80 to 280 give 3.5, held at 3; 80 to 2 give 0.025, held at 0.5; 100 to 80 give
  // 0.8, which is within the bounds and is left alone.
  for (Case c : {Case{"a 200-pixel spread", {600, 360}, {680, 360}, {500, 360}, {780, 360}, 3},
                 Case{"pinched nearly shut", {600, 360}, {680, 360}, {639, 360}, {641, 360}, 0.5f},
                 Case{"a little together", {600, 360}, {700, 360}, {610, 360}, {690, 360}, 0.8f}}) {
    SCOPED_TRACE(c.what);
    Zoom z;
    z.Pinch(c.a0, c.b0, c.a1, c.b1);
    EXPECT_NEAR(z.canvas.scaleFactor, c.scale, 1e-4f);
    z.Lift();
    tr::SceneObject& panel = *z.tw.world.Find("Panel");
    // The parent panel is switched, not the canvas object itself, so the reset has to follow
    // activity in the hierarchy.
    panel.SetActive(false);
    panel.SetActive(true);
    z.tw.Step();
    EXPECT_FLOAT_EQ(z.canvas.scaleFactor, 1);
    // The third pinch is centred on 650 rather than 640 and so also shifts the canvas; the marker
    // back at 740 shows that the shift is undone with the scale.
    EXPECT_NEAR(z.Mark().x, 740, 0.5f);
  }
}

TEST(CanvasZoom, OneOrThreeFingersChangeNothing) {
  Zoom z;
  z.Touch(0, tr::TouchPhase::Began, {600, 360});
  z.tw.Step();
  z.Touch(0, tr::TouchPhase::Moved, {500, 300});
  z.tw.Step();
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, 1);
  // Finger 0 is still down, so these two make three. They land in the same frame, because a frame
  // with just two fingers down could start a pinch.
  z.Touch(1, tr::TouchPhase::Began, {700, 360});
  z.Touch(2, tr::TouchPhase::Began, {800, 360});
  z.tw.Step();
  z.Touch(1, tr::TouchPhase::Moved, {900, 360});
  z.tw.Step();
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, 1);
}

TEST(CanvasZoom, CtrlWheelZoomsWithinTheSameBoundsAndAPlainWheelDoesNot) {
  Zoom z;
  z.Wheel(1, false);
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, 1);
  z.Wheel(1, true);
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, CanvasZoom::kWheelStep);
  EXPECT_NEAR(z.Mark().x, 640 + 100 * CanvasZoom::kWheelStep, 0.5f) << "about the panel's middle";
  z.Wheel(100, true);
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, CanvasZoom::kMaxZoom);
  z.Wheel(-100, true);
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, CanvasZoom::kMinZoom);
}

TEST(CanvasZoom, ZoomedContentIsDrawnOnlyInsideItsPanel) {
  Zoom z;
  auto& img = z.tw.world.Find("Mark")->AddComponent<tr::UiImage>();
  img.color = {1, 0, 0, 1};
  z.tw.world.Find("Mark")->GetComponent<tr::UiRect>()->sizeDelta = {300, 10};
  z.Wheel(100, true);  // three times: the bar runs from 640 + 3 x (100 - 150) to 640 + 3 x 250
  tr::draw::Image out;
  z.tw.world.Render(out);
  EXPECT_EQ(out.At(900, 360).r, 255) << "inside the panel";
  // The bar, which runs from 490 to 1390, covers this point too, so it can only differ from red if
  // the panel's edge cuts the drawing off.
  EXPECT_NE(out.At(1000, 360).r, 255) << "beyond the panel's right edge at 940";
}

TEST(MainCanvas, ASecondCopyInALaterSceneRemovesItself) {
  trtest::TestWorld tw;
  auto build = [](tr::World& w) { w.CreateObject("Cover").AddComponent<MainCanvas>(); };
  tw.world.RegisterScene("Scene_a", build);
  tw.world.LoadScene("Scene_a");
  MainCanvas* first = MainCanvas::instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Obj().Persistent());
  // The same builder runs on both loads, so this one makes a new MainCanvas while the first, kept
  // across loads, is still there.
  tw.world.LoadScene("Scene_a");
  tw.Step();
  int copies = 0;
  for (tr::Component* c : tw.world.AllComponents()) copies += dynamic_cast<MainCanvas*>(c) != nullptr;
  EXPECT_EQ(copies, 1);
  EXPECT_TRUE(MainCanvas::instance.Is(first));
}

TEST(InertBehaviours, AreRegisteredWithTheirFields) {
  // Must come before MakeProbe, which finds classes by their registered names.
  RegisterGameClasses();
  for (const char* name : {"DataTest", "DrawFPS", "MasterFB", "EditCustomFontScript", "MainCanvas", "CanvasZoom"})
    EXPECT_NE(tr::MakeProbe(name), nullptr) << name;
  // Each overload only records the name, so fields of different types end up in one list in the
  // order Reflect visits them; the comparison below depends on that order.
  struct Names : tr::FieldVisitor {
    std::vector<std::string> seen;
    void Field(std::string_view n, int&) override { seen.emplace_back(n); }
    void Field(std::string_view n, float&) override { seen.emplace_back(n); }
    void Field(std::string_view n, bool&) override { seen.emplace_back(n); }
    void Field(std::string_view n, std::string&) override { seen.emplace_back(n); }
    void Field(std::string_view n, tr::Color&) override { seen.emplace_back(n); }
    void Field(std::string_view n, std::vector<int>&) override { seen.emplace_back(n); }
    void Label(std::string_view n, const std::string&) override { seen.emplace_back(n); }
  } names;
  tr::MakeProbe("EditCustomFontScript")->Reflect(names);
  EXPECT_EQ(names.seen, (std::vector<std::string>{"fontAsset", "rows", "columns", "charWidth", "charHeight", "advance"}));
}

}  // namespace
