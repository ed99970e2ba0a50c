// The persistent canvas and the pinch zoom: one MainCanvas across scene loads; two fingers (or
// Ctrl + wheel) change a canvas's scale, never below 0.1; other touch counts change nothing.
#include <gtest/gtest.h>

#include "game/CanvasZoom.h"
#include "game/GameClasses.h"
#include "game/MainCanvas.h"
#include "platform/ClassRegistry.h"
#include "support/TestWorld.h"

namespace {

struct Zoom {
  trtest::TestWorld tw{"Scene_test", [](tr::World& w) {
                         tr::SceneObject& o = w.CreateObject("Zoomed");
                         auto& cv = o.AddComponent<tr::Canvas>();
                         o.AddComponent<CanvasZoom>().canvas = cv.RefTo(&cv);
                       }};
  tr::Canvas& canvas = *tw.world.FindFirst<tr::Canvas>();

  void Touch(int id, tr::TouchPhase phase, tr::Vec2 at) {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Touch;
    e.id = id;
    e.phase = phase;
    e.position = at;
    tw.world.PushInput(e);
  }
  void Wheel(float notches, bool ctrl) {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Wheel;
    e.wheel = notches;
    e.down = ctrl;
    tw.world.PushInput(e);
    tw.Step();
  }
};

TEST(CanvasZoom, TwoFingersSpreadingByTenPixelsRaiseTheScaleByFive) {
  Zoom z;
  z.Touch(0, tr::TouchPhase::Began, {600, 360});
  z.Touch(1, tr::TouchPhase::Began, {700, 360});
  z.tw.Step();
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, 1);
  z.Touch(0, tr::TouchPhase::Moved, {595, 360});
  z.Touch(1, tr::TouchPhase::Moved, {705, 360});
  z.tw.Step();
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, 6);
  z.tw.Step();  // fingers held still: no change
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, 6);
  // Pinching far together stops at the floor.
  z.Touch(0, tr::TouchPhase::Moved, {649, 360});
  z.Touch(1, tr::TouchPhase::Moved, {651, 360});
  z.tw.Step();
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, CanvasZoom::kMinScale);
}

TEST(CanvasZoom, OneOrThreeFingersChangeNothing) {
  Zoom z;
  z.Touch(0, tr::TouchPhase::Began, {600, 360});
  z.tw.Step();
  z.Touch(0, tr::TouchPhase::Moved, {500, 300});
  z.tw.Step();
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, 1);
  z.Touch(1, tr::TouchPhase::Began, {700, 360});
  z.Touch(2, tr::TouchPhase::Began, {800, 360});
  z.tw.Step();
  z.Touch(1, tr::TouchPhase::Moved, {900, 360});
  z.tw.Step();
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, 1);
}

TEST(CanvasZoom, CtrlWheelZoomsAndAPlainWheelDoesNot) {
  Zoom z;
  z.Wheel(1, false);
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, 1);
  z.Wheel(1, true);
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, 1 + CanvasZoom::kWheelNotchPixels * 0.5f);
  z.Wheel(-100, true);
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, CanvasZoom::kMinScale);
  // A wheel from a window backend is not bounded as a script's is: the page stays, zoomed in at most.
  z.Wheel(1e30f, true);
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, CanvasZoom::kMaxScale);
  z.Wheel(-1e30f, true);
  EXPECT_FLOAT_EQ(z.canvas.scaleFactor, CanvasZoom::kMinScale);
}

TEST(MainCanvas, ASecondCopyInALaterSceneRemovesItself) {
  trtest::TestWorld tw;
  auto build = [](tr::World& w) { w.CreateObject("Cover").AddComponent<MainCanvas>(); };
  tw.world.RegisterScene("Scene_a", build);
  tw.world.LoadScene("Scene_a");
  MainCanvas* first = MainCanvas::instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Obj().Persistent());
  tw.world.LoadScene("Scene_a");
  tw.Step();
  int copies = 0;
  for (tr::Component* c : tw.world.AllComponents()) copies += dynamic_cast<MainCanvas*>(c) != nullptr;
  EXPECT_EQ(copies, 1);
  EXPECT_TRUE(MainCanvas::instance.Is(first));
}

TEST(InertBehaviours, AreRegisteredWithTheirFields) {
  RegisterGameClasses();
  for (const char* name : {"DataTest", "DrawFPS", "MasterFB", "EditCustomFontScript", "MainCanvas", "CanvasZoom"})
    EXPECT_NE(tr::MakeProbe(name), nullptr) << name;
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
