// Items: the kind chosen by stage, health and the once-per-level limits; collecting; motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "run/Effect.h"
#include "run/Item.h"
#include "support/TestWorld.h"

namespace {

// Items are built from a template in a small test world, stepped once so that each picks its kind,
// then collected or followed as they move. ItemRig seeds the random numbers, sets the stage and
// health, and records the effects and sparkles that collecting builds. The order matters: the
// run's flags must be set before the step in which an item chooses, and a test that wants a
// certain kind overwrites it after that step.
struct ItemRig {
  trtest::TestWorld tw;
  std::map<std::string, int> effects;  // built, by template name
  std::vector<Effect*> sparkles;

  // The builder keeps a pointer to the rig to count under its name, so the rig must stay where it
  // was constructed. It adds no component, since the count is what the tests read.
  tr::TemplateRef Logged(const std::string& name) {
    return std::make_shared<const tr::Template>(tr::Template{name, [this, name](tr::SceneObject&) { ++effects[name]; }});
  }
  tr::TemplateRef sparkle = std::make_shared<const tr::Template>(
      tr::Template{"sparkle", [this](tr::SceneObject& root) { sparkles.push_back(&root.AddComponent<Effect>()); }});
  tr::TemplateRef item = std::make_shared<const tr::Template>(
      tr::Template{"item", [this](tr::SceneObject& root) {
                     root.tag = "Collectible";
                     root.AddComponent<tr::SpriteRenderer>();
                     auto& a = root.AddComponent<tr::SpriteAnimator>();
                     for (const char* n : {"Anim_item_disc", "Anim_item_disc2", "Anim_item_hp", "Anim_item_headphones"}) {
                       auto s = std::make_shared<tr::AnimState>();
                       s->name = n;
                       s->frames.resize(2);
                       a.states.push_back(s);
                     }
                     a.startState = "Anim_item_disc";
                     root.AddComponent<tr::Collider>();
                     auto& it = root.AddComponent<Item>();
                     it.prefabEffect = Logged("effect");
                     it.prefabEffectGold = Logged("effectGold");
                     it.prefabEffectHp = Logged("effectHp");
                     it.prefabSparkle = sparkle;
                   }});

  // A fixed seed makes the random choices repeat from run to run, and it has to be set before the
  // items choose. Health 5 is full, so a test needs a lower hp to see a health item appear.
  ItemRig(int stage, int hp, std::uint64_t seed = 5) {
    tr::Random::Seed(seed);
    tw.master->run.stage = stage;
    tw.master->run.hp = hp;
  }
  Item& Make(float x, float y) { return *tw.world.Instantiate(item, {x, y, 0})->GetComponent<Item>(); }
  // `n` items made in one frame choose their kinds one after the other, as a level's items do.
  std::vector<Item*> Choose(int n) {
    std::vector<Item*> out;
    for (int i = 0; i < n; ++i) out.push_back(&Make(2, 0.2f));
    tw.Step();
    return out;
  }
};

int CountType(const std::vector<Item*>& items, int type) {
  return static_cast<int>(std::count_if(items.begin(), items.end(), [type](Item* i) { return i->type == type; }));
}

TEST(ItemTest, KindsByStageWithHealthAndHeadphonesOncePerLevel) {
  struct Case {
    const char* what;
    int stage, hp;
    bool hpUsed, inviUsed;
    int health, headphones;  // how many of 250 items
    bool headphonesFirstNonHealth;
  };
  for (const Case& c : {
           Case{"stage 5, full health", 5, 5, false, false, 0, 0, false},
           Case{"stage 6: headphones first", 6, 5, false, false, 0, 1, true},
           Case{"stage 6 hurt: health may come first", 6, 4, false, false, 1, 1, true},
           Case{"stage 7: once, by chance", 7, 5, false, false, 0, 1, false},
           Case{"hurt: one health item", 1, 4, false, false, 1, 0, false},
           Case{"hp 0 still counts as hurt", 2, 0, false, false, 1, 0, false},
           Case{"both used up this level", 9, 2, true, true, 0, 0, false},
       }) {
    SCOPED_TRACE(c.what);
    ItemRig rig(c.stage, c.hp);
    rig.tw.master->run.hpWasInLevel = c.hpUsed;
    rig.tw.master->run.inviWasInLevel = c.inviUsed;
    const auto items = rig.Choose(250);
    EXPECT_EQ(CountType(items, Item::kHealth), c.health);
    EXPECT_EQ(CountType(items, Item::kHeadphones), c.headphones);
    // A flag already set stays set, and the first item of that kind sets it; this is what holds
    // back the later ones of the 250.
    EXPECT_EQ(rig.tw.master->run.hpWasInLevel, c.hpUsed || c.health > 0);
    EXPECT_EQ(rig.tw.master->run.inviWasInLevel, c.inviUsed || c.headphones > 0);
    const int gold = CountType(items, Item::kGoldDisc);  // 1 in 21
    // 250 / 21 is about 12 gold discs, with a standard deviation near 3.4, so 3 to 25 leaves room
    // for chance.
    EXPECT_GE(gold, 3);
    EXPECT_LE(gold, 25);
    if (c.headphonesFirstNonHealth) {
      // Health items are skipped because a hurt hero may get one before the headphones; of the
      // rest, the first made must be the headphones.
      auto first = std::find_if(items.begin(), items.end(), [](Item* i) { return i->type != Item::kHealth; });
      ASSERT_NE(first, items.end());
      EXPECT_EQ((*first)->type, Item::kHeadphones);
    }
    rig.tw.Step();  // the animators have run: each kind shows its picture
    const std::map<int, std::string> anim = {
        {0, "Anim_item_disc"}, {1, "Anim_item_hp"}, {2, "Anim_item_disc2"}, {3, "Anim_item_headphones"}};
    for (Item* i : items) ASSERT_EQ(i->animator->CurrentState(), anim.at(i->type));
  }
}

TEST(ItemTest, HealthItemChanceIsOneInEleven) {
  ItemRig rig(1, 4);
  int health = 0;
  for (int i = 0; i < 1100; ++i) {
    // Without this reset the first health item would block those after it, and the count would
    // stop at 1.
    rig.tw.master->run.hpWasInLevel = false;  // a new level each time
    Item* it = rig.Choose(1)[0];
    health += it->type == Item::kHealth;
    rig.tw.world.Destroy(&it->Obj());
  }
  // 1100 / 11 = 100 are expected, with a standard deviation of about 9.5, so 30 either way is
  // roughly three of them.
  EXPECT_NEAR(health, 100, 30);
}

TEST(ItemTest, CollectingGivesPointsCountsItemsAndShowsEffects) {
  ItemRig rig(1, 5);
  rig.tw.master->run.score = 0;
  const std::vector<int> types = {0, 0, 2, 0, 0};
  std::vector<Item*> items;
  for (size_t k = 0; k < types.size(); ++k) items.push_back(&rig.Make(1, 0.3f));
  rig.tw.Step();
  std::vector<tr::Ref<tr::SceneObject>> refs;
  for (size_t k = 0; k < items.size(); ++k) {
    // The step above has already chosen a kind, so the value set here is the one that counts: four
    // plain discs and one gold.
    items[k]->type = types[k];
    refs.push_back(items[k]->Obj().RefTo());
    EXPECT_EQ(items[k]->Collected(), types[k]);
  }
  rig.tw.Step();
  EXPECT_EQ(rig.tw.master->run.score, 70);
  EXPECT_EQ(rig.tw.master->run.items, 5);
  for (auto& r : refs) EXPECT_FALSE(r);
  EXPECT_EQ(rig.effects["effect"], 4);
  EXPECT_EQ(rig.effects["effectGold"], 1);
  ASSERT_EQ(rig.sparkles.size(), 10u);
  std::set<float> speeds;
  for (Effect* e : rig.sparkles) {
    for (float s : {e->xspeed, e->yspeed}) {
      EXPECT_GE(s, -0.05f);
      EXPECT_LE(s, 0.05f);
      speeds.insert(s);
    }
  }
  // Ten sparkles with two speeds each give 20 values. One shared pair would leave 2 in the set,
  // and one value used for both axes at most 10, so more than 15 means separate draws.
  EXPECT_GT(speeds.size(), 15u);  // each sparkle drifts its own way
}

TEST(ItemTest, HeadphonesAndHealthWhenCollected) {
  struct Case {
    int type, hpBefore, hpAfter, points;
    const char* effect;
    size_t sparkles;
  };
  for (const Case& c : {Case{Item::kHeadphones, 5, 5, 30, "effectGold", 10}, Case{Item::kHealth, 4, 5, 0, "effectHp", 0},
                        Case{Item::kHealth, 5, 5, 0, "effectHp", 0}}) {
    SCOPED_TRACE(c.type);
    ItemRig rig(1, 5);
    Item& i = rig.Make(1, 0.3f);
    rig.tw.Step();
    // Set after the item has chosen, so that hp here affects the collecting alone. Health takes 4
    // to 5 but leaves 5 at 5.
    rig.tw.master->run.hp = c.hpBefore;
    i.type = c.type;
    EXPECT_EQ(i.Collected(), c.type);
    EXPECT_EQ(rig.tw.master->run.hp, c.hpAfter);
    EXPECT_EQ(rig.tw.master->run.score, c.points);
    EXPECT_EQ(rig.tw.master->run.items, 1);
    EXPECT_EQ(rig.effects[c.effect], 1);
    EXPECT_EQ(rig.sparkles.size(), c.sparkles);
  }
}

TEST(ItemTest, HeadphonesFloatBetweenHalfAndMinusHalf) {
  ItemRig rig(6, 5);  // the first item at stage 6 is the headphones
  Item& i = rig.Make(2, 0.3f);
  rig.tw.Step();
  ASSERT_EQ(i.type, Item::kHeadphones);
  float y = i.Obj().Position().y;
  int frames = 1;
  while (i.ydir > 0 && frames < 200) {
    rig.tw.Step();
    ++frames;
    EXPECT_GE(i.Obj().Position().y, y);  // rising, easing in
    y = i.Obj().Position().y;
  }
  EXPECT_NEAR(y, 0.5f, 0.001f);
  int leg = 0;
  // The way down is a whole leg, from 0.5 to -0.5, so its length can be checked: about 66 frames,
  // just over a second. The rise began at 0.3 and covered only part of a leg.
  while (i.ydir < 0 && leg < 200) {
    rig.tw.Step();
    ++leg;
    EXPECT_LE(i.Obj().Position().y, y);
    y = i.Obj().Position().y;
  }
  EXPECT_NEAR(y, -0.5f, 0.001f);
  EXPECT_NEAR(leg, 66, 2);
}

TEST(ItemTest, DriftsWithTheStreetAndGoesAtMinusFour) {
  ItemRig rig(1, 5);
  rig.tw.master->run.streetSpeed = 0.03f;
  // The limit is tested before the move: -3.99 is still above -4, so this item drifts to -4.02 and
  // lasts until the next step, while the one at exactly -4 goes in the first.
  Item& near = rig.Make(-3.99f, 0.2f);
  Item& edge = rig.Make(-4, 0.2f);
  tr::Ref<tr::SceneObject> nearRef = near.Obj().RefTo(), edgeRef = edge.Obj().RefTo();
  rig.tw.Step();
  EXPECT_FALSE(edgeRef);
  ASSERT_TRUE(nearRef);
  EXPECT_NEAR(near.Obj().Position().x, -3.99f - 0.03f, 1e-5);
  EXPECT_NEAR(near.Obj().Position().y, 0.2f, 1e-6);
  rig.tw.Step();
  EXPECT_FALSE(nearRef);
}

}  // namespace
