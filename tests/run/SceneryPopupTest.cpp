// Score pop-ups (digits, rise, fall, shrink, removal) and effects that remove themselves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "run/Effect.h"
#include "run/ScorePrefab.h"
#include "support/TestWorld.h"

namespace {

// The sprite carries only a name, which is all the tests compare, so no image has to be loaded.
tr::SpriteRef Pic(const std::string& name) {
  auto s = std::make_shared<tr::Sprite>();
  s->name = name;
  return s;
}

// Built the way the scene builds the pop-up: four hidden places, eleven characters.
tr::TemplateRef PopupTemplate() {
  // Built once on the first call and shared by later templates. A digit's index is its value, 0 to
  // 9, and the minus sign sits at index 10, so the order of the pushes must stay.
  static const std::vector<tr::SpriteRef> chars = [] {
    std::vector<tr::SpriteRef> v;
    for (int d = 0; d < 10; ++d) v.push_back(Pic("d" + std::to_string(d)));
    v.push_back(Pic("minus"));
    return v;
  }();
  auto t = std::make_shared<tr::Template>();
  t->name = "ScorePopup";
  // The static characters need no capture, so the function can run long after this call has
  // returned.
  t->build = [](tr::SceneObject& root) {
    auto& sp = root.AddComponent<ScorePrefab>();
    for (int i = 0; i < 4; ++i) {
      // Each place is a child of the root, so it moves and goes with the pop-up. The places stand
      // 0.1 apart, from x 0 to 0.3.
      tr::SceneObject& place = root.GetWorld().CreateObject("Place" + std::to_string(i), &root);
      place.localPosition = {0.1f * static_cast<float>(i), 0, 0};
      auto& r = place.AddComponent<tr::SpriteRenderer>();
      // Starting hidden lets the tests tell a place that was filled from one that was left alone.
      r.SetEnabled(false);
      sp.numberPlaces.push_back(r.RefTo(&r));
    }
    sp.numberChars = chars;
  };
  return t;
}

struct PopupTest : ::testing::Test {
  trtest::TestWorld tw;
  // Number and colour are set after the object is built but before any frame runs, so a test must
  // step at least once before it looks at the digits.
  ScorePrefab* Pop(int number, tr::Color c, tr::Vec3 at = {1, 0.5f, 0}) {
    tr::SceneObject* o = tw.world.Instantiate(PopupTemplate(), at);
    auto* sp = o->GetComponent<ScorePrefab>();
    sp->number = number;
    sp->color = c;
    return sp;
  }
};

TEST_F(PopupTest, DigitsFillThePlacesFromTheLeft) {
  const tr::Color hurt{1, 0.25f, 0.25f, 1};
  struct Case {
    int number;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {0, {"d0"}},
      {5, {"d5"}},
      {128, {"d1", "d2", "d8"}},
      {-5, {"minus", "d5"}},
      {-20, {"minus", "d2", "d0"}},
      {8192, {"d8", "d1", "d9", "d2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    ScorePrefab* sp = Pop(c.number, hurt);
    tw.Step(1);
    // Places below the length of the expected text must be on with the right picture and colour,
    // the rest must stay off. For -5 places 0 and 1 are on, 2 and 3 off.
    for (size_t i = 0; i < sp->numberPlaces.size(); ++i) {
      tr::SpriteRenderer* place = sp->numberPlaces[i].get();
      if (i < c.shown.size()) {
        ASSERT_TRUE(place->Enabled()) << "place " << i;
        ASSERT_NE(place->sprite, nullptr);
        EXPECT_EQ(place->sprite->name, c.shown[i]);
        EXPECT_EQ(place->color, hurt);
      } else {
        EXPECT_FALSE(place->Enabled()) << "place " << i;
      }
    }
  }
}

TEST_F(PopupTest, MoreCharactersThanPlacesStayWithinThem) {
  // -8192 needs five characters for four places: minus, 8, 1, 9 fill them and the final 2 is
  // dropped.
  ScorePrefab* sp = Pop(-8192, {1, 1, 1, 1});
  tw.Step(1);
  ASSERT_EQ(sp->numberPlaces.size(), 4u);
  EXPECT_EQ(sp->numberPlaces[0]->sprite->name, "minus");
  EXPECT_EQ(sp->numberPlaces[3]->sprite->name, "d9");
}

TEST_F(PopupTest, RisesFallsShrinksAndGoes) {
  ScorePrefab* sp = Pop(10, {1, 1, 1, 1}, {1, 0.5f, 0.7f});
  // The pop-up destroys itself, so its end is watched through a reference that turns false then.
  // The raw pointer must not be used after that.
  tr::Ref<tr::SceneObject> obj = sp->Obj().RefTo();
  tw.Step(1);
  // The figures fit a speed that starts at 0.038 and loses 0.002 a frame: 0.038 + 0.036 + ... + 0
  // over 20 frames gives the rise of 0.38 checked below.
  EXPECT_NEAR(sp->YSpeed(), 0.038f, 1e-6);
  EXPECT_NEAR(obj->Position().y, 0.538f, 1e-5);
  tw.Step(19);  // the top of the rise
  EXPECT_NEAR(obj->Position().y, 0.5f + 0.38f, 1e-4);
  EXPECT_FLOAT_EQ(obj->Position().x, 1);
  EXPECT_FLOAT_EQ(obj->Position().z, 0.7f);  // depth untouched
  tw.Step(8);
  EXPECT_FLOAT_EQ(obj->localScale.x, 1);  // falling, not yet shrinking
  // The frames stepped so far: 1 + 19 + 8. The bound of 60 ends the loop if the pop-up never goes,
  // and the check after it then fails.
  int frames = 28;
  while (obj && frames < 60) {
    tw.Step(1);
    ++frames;
  }
  EXPECT_FALSE(obj);
  // One frame of slack on either side of 40 allows for rounding in the summed speed and scale.
  EXPECT_GE(frames, 39);
  EXPECT_LE(frames, 41);
}

// Both pop-ups are made in the same frame, so they begin to shrink together and one loop on the
// first serves for both.
TEST_F(PopupTest, ScaleReachingExactlyZeroRemovesItThatFrame) {
  ScorePrefab* a = Pop(1, {1, 1, 1, 1});
  ScorePrefab* b = Pop(2, {1, 1, 1, 1});
  tr::Ref<tr::SceneObject> ao = a->Obj().RefTo(), bo = b->Obj().RefTo();
  while (ao->localScale.x == 1) tw.Step(1);  // shrinking has begun
  // One frame's shrink, 6 / 60 = 0.1. The first pop-up lands on exactly 0 and must go at once; the
  // second keeps 0.001, survives that frame and goes in the next.
  const float step = 6 * tw.world.DeltaTime();
  ao->localScale.x = step;
  bo->localScale.x = step + 0.001f;
  tw.Step(1);
  EXPECT_FALSE(ao);
  ASSERT_TRUE(bo);
  tw.Step(1);
  EXPECT_FALSE(bo);
}

// ---------------------------------------------------------------- effects

tr::TemplateRef PuffTemplate(bool withStreet) {
  // One animation state shared by all puffs. At 10 pictures a second, pictures 0, 1 and 2 begin at
  // 0, 0.1 and 0.2 s, and the event is tied to picture 2.
  static const auto puff = [] {
    auto s = std::make_shared<tr::AnimState>();
    s->name = "Anim_puff";
    s->frames = {Pic("puff0"), Pic("puff1"), Pic("puff2")};
    s->fps = 10;
    s->loop = false;
    s->events = {{2, "DeleteSelf"}};
    return std::shared_ptr<const tr::AnimState>(s);
  }();
  auto t = std::make_shared<tr::Template>();
  t->name = "Puff";
  // The flag is captured by value because the template outlives this call.
  t->build = [withStreet](tr::SceneObject& root) {
    root.AddComponent<tr::SpriteRenderer>();
    auto& a = root.AddComponent<tr::SpriteAnimator>();
    a.states = {puff};
    auto& e = root.AddComponent<Effect>();
    // Must match the name of the state above, or the effect has nothing to play.
    e.whichAnim = "Anim_puff";
    e.moveWithStreet = withStreet;
  };
  return t;
}

TEST_F(PopupTest, EffectPlaysDriftsAndRemovesItselfOnItsLastFrame) {
  tw.master->run.streetSpeed = 0.03f;
  tr::SceneObject* carried = tw.world.Instantiate(PuffTemplate(true), {2, 1, 0});
  tr::SceneObject* free = tw.world.Instantiate(PuffTemplate(false), {2, 1, 0});
  // Playing from creation, before the creator sets the speeds.
  EXPECT_EQ(carried->GetComponent<tr::SpriteAnimator>()->CurrentState(), "Anim_puff");
  for (tr::SceneObject* o : {carried, free}) {
    auto* e = o->GetComponent<Effect>();
    e->xspeed = 0.01f;
    e->yspeed = 0.02f;
  }
  // References, since both objects are gone by the end of the test.
  tr::Ref<tr::SceneObject> c = carried->RefTo(), f = free->RefTo();
  tw.Step(5);
  // The street's speed is taken off only for the carried one: 2 + 5 * (0.01 - 0.03) = 1.9, against
  // 2.05 for the free one.
  EXPECT_NEAR(c->Position().x, 2 + 5 * (0.01f - 0.03f), 1e-4);
  EXPECT_NEAR(f->Position().x, 2 + 5 * 0.01f, 1e-4);
  EXPECT_NEAR(f->Position().y, 1 + 5 * 0.02f, 1e-4);
  tw.Step(5);  // 1/6 s: second frame
  ASSERT_TRUE(c);
  ASSERT_TRUE(f);
  tw.Step(3);  // past 0.2 s: the last frame fires DeleteSelf
  EXPECT_FALSE(c);
  EXPECT_FALSE(f);
}

}  // namespace
