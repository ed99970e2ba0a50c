// The boss: its entrance and bar, the damage of a hit by stage, its attack rhythm, its death chain,
// and the cannonballs and falling pieces it leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "boss/BossFlash.h"
#include "boss/BossRig.h"
#include "platform/Random.h"

namespace {

using bosstest::BossRig;
using bosstest::kBossY;

// The walk covers 0.01 a frame down to x = 1.2, and the bar gains the distance walked, capped at
// 1. From 1.5 with 0.2 it walks 0.3 and ends at 0.5; from 1.7 with 0.8 the sum of 1.3 is cut to 1.
TEST(BossTest, TheEntranceWalksInAtPointSixAndFillsTheBarByAsMuch) {
  struct Case {
    float startX, hpBefore, hpAfter;
  };
  // One unit or more to walk fills the bar whatever it held; less adds what was walked.
  const Case cases[] = {{3.0f, 0, 1}, {2.2f, 0.3f, 1}, {2.2f, 0, 1}, {1.7f, 0, 0.5f}, {1.7f, 0.8f, 1}, {1.5f, 0.2f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.startX << " with " << c.hpBefore);
    BossRig rig(c.startX);
    rig.master().run.bossHp = c.hpBefore;
    rig.boss->Activate();
    EXPECT_TRUE(rig.boss->Obj().ActiveSelf());
    rig.Step();
    EXPECT_EQ(rig.Sounds(), 1);  // the roar, in the first frame
    EXPECT_NEAR(rig.X(), c.startX - 0.01f, 1e-5f);
    float walkTime = 0;
    while (rig.boss->move) {
      // Read before each step, so after the loop it holds the stride one frame before the boss
      // turned.
      walkTime = rig.boss->animator->NormalizedTime();
      rig.Step();
    }
    // The walk ends on the first frame at or below 1.2, so it overshoots by less than one step of
    // 0.01.
    EXPECT_LE(rig.X(), 1.2f);
    EXPECT_GT(rig.X(), 1.19f);
    // The tolerance is just over one frame of walking, for the same overshoot.
    EXPECT_NEAR(rig.master().run.bossHp, c.hpAfter, 0.011f);
    EXPECT_EQ(rig.Sounds(), 1);  // roared once
    // The turn keeps the stride; the bar is (hp x 181, 9).
    EXPECT_EQ(rig.boss->animator->CurrentState(), "Anim_boss_back");
    // One frame of 1/60 second in a cycle of 0.8 seconds is about 0.021. A walk restarted from
    // zero would usually miss this.
    EXPECT_NEAR(rig.boss->animator->NormalizedTime(), walkTime + 1.0f / 60 / 0.8f, 0.03f);
    EXPECT_NEAR(rig.fill->Obj().GetComponent<tr::UiRect>()->sizeDelta.x, rig.master().run.bossHp * 181, 1e-3f);
    EXPECT_EQ(rig.fill->Obj().GetComponent<tr::UiRect>()->sizeDelta.y, 9);
  }
}

TEST(BossTest, HitsWhileItWalksInOrOnceItIsBeatenOnlyMakeTheSound) {
  BossRig rig;
  rig.boss->Activate();
  // After ten frames the boss has come only from 3.0 to 2.9, so it is still walking in.
  rig.Step(10);
  const float hp = rig.master().run.bossHp;
  const int sounds = rig.Sounds();
  rig.boss->GetHurt();
  EXPECT_EQ(rig.master().run.bossHp, hp);
  EXPECT_EQ(rig.Sounds(), sounds + 1);

  // The 1.8 units of the walk take about 180 frames, so 300 more are ample.
  rig.Step(300);
  ASSERT_FALSE(rig.boss->move);
  // Less than the 0.15 of one hit at stage 10, so the next hit is fatal.
  rig.master().run.bossHp = 0.01f;
  rig.boss->GetHurt();
  ASSERT_TRUE(rig.boss->dead);
  rig.master().run.bossHp = 0.5f;  // whatever it holds, a beaten boss takes nothing
  rig.boss->GetHurt();
  EXPECT_EQ(rig.master().run.bossHp, 0.5f);
}

TEST(BossTest, HitsFromAFullBarByStageInSinglePrecision) {
  struct Case {
    int stage, hits;
  };
  // At stage 10 six hits of 0.15 leave 0.1 and the seventh empties the bar. At stage 100 sixteen
  // hits of 0.06 leave 0.04, so it takes seventeen.
  const Case cases[] = {{1, 7},   {10, 7},  {20, 8},  {30, 8},  {40, 9},   {50, 10}, {60, 10},
                        {70, 12}, {80, 13}, {90, 15}, {99, 17}, {100, 17}, {120, 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    BossRig rig(1.2f);
    rig.master().run.stage = c.stage;
    rig.Arrive();
    // Filled after the arrival, because the entrance changes the bar itself.
    rig.master().run.bossHp = 1;
    int hits = 0;
    while (!rig.boss->dead && hits < 50) rig.boss->GetHurt(), ++hits;
    EXPECT_EQ(hits, c.hits);
    // The bar stops at exactly zero: seven hits of 0.15 add up to 1.05, but it does not go
    // negative.
    EXPECT_EQ(rig.master().run.bossHp, 0);
  }
  EXPECT_FLOAT_EQ(Boss::Damage(10), 0.15f);
  EXPECT_FLOAT_EQ(Boss::Damage(100), 0.06f);
}

TEST(BossTest, ItFiresABallEveryTwoAndAHalfSecondsAfterACharge) {
  // A fixed seed makes the run of jump speeds the same every time, so the check that all three
  // turn up cannot fail by chance.
  tr::Random::Seed(7);
  BossRig rig(1.2f);
  rig.master().run.bossHp = 1;
  rig.Arrive();  // arrives at once
  std::vector<int> fired;
  std::set<float> speeds;
  int particles = 0;
  // One second of calm and then twelve cycles of 150 frames, twice the six shots asked for below.
  for (int f = 1; f <= 60 + 12 * 150; ++f) {
    // Counted before the step, so a rise afterwards marks the frame in which a ball was fired.
    const size_t balls = rig.Named("Ball").size();
    rig.Step();
    if (f == 58) {
      EXPECT_TRUE(rig.Named("Particle").empty()) << "a second of calm first";
    }
    if (rig.Named("Ball").size() > balls) {
      fired.push_back(f);
      tr::SceneObject* ball = rig.Named("Ball").back();
      const Cannonball* cb = ball->GetComponentInChildren<Cannonball>(true);
      speeds.insert(cb->jumpspeed);
      if (fired.size() == 1) {
        particles = static_cast<int>(rig.Named("Particle").size());
        // The ball starts 0.2 to the left of the boss and 0.05 below it.
        EXPECT_NEAR(ball->Position().x, rig.X() - 0.2f, 1e-5f);
        EXPECT_NEAR(ball->Position().y, kBossY - 0.05f, 1e-5f);
      }
    }
  }
  // Counted in the frame of the first shot, so these are the particles of a single charge.
  EXPECT_EQ(particles, 30);
  ASSERT_GE(fired.size(), 6u);
  for (size_t i = 1; i < fired.size(); ++i) EXPECT_EQ(fired[i] - fired[i - 1], 150);
  // The speeds are compared exactly, which works because they are set from these values and not
  // computed.
  EXPECT_EQ(speeds, (std::set<float>{0.02f, 0.032f, 0.06f}));

  // With the bar emptied outside a hit, the cycle under way ends and no other begins.
  rig.master().run.bossHp = 0;
  const size_t now = rig.Named("Ball").size();
  // Longer than two cycles of 150 frames, so a second ball would show if another cycle had begun.
  rig.Step(400);
  EXPECT_LE(rig.Named("Ball").size(), now + 1);
  EXPECT_FALSE(rig.boss->SequenceRunning("AttackPattern"));
}

// The first explosion comes with the hit itself and the others every 6 frames, the thirtieth at
// frame 174. The blast follows at frame 180, three seconds after the hit.
TEST(BossTest, TheFatalHitStartsThirtyExplosionsThenTheBlastThePiecesAndTheEndOfTheBossPhase) {
  BossRig rig(1.2f);
  Master& m = rig.master();
  m.run.boss = true;
  m.run.endTimer = 1;
  m.run.score = 0;
  m.run.enemiesDefeated = 5;
  rig.Arrive();
  // Past the 60 frames of calm and before the first shot, so the fatal hit has a charge to
  // interrupt.
  rig.Step(70);  // charging
  m.run.bossHp = 0.1f;
  const size_t balls = rig.Named("Ball").size();
  rig.boss->GetHurt();
  ASSERT_TRUE(rig.boss->dead);
  EXPECT_EQ(rig.Named("Explo").size(), 1u);
  const size_t particlesBefore = rig.Named("Particle").size();

  // 29 more explosions at 6 frames each, added to the one already there, make 30. At 10 points
  // each the score is then 300.
  rig.Step(6 * 29);
  EXPECT_EQ(rig.Named("Explo").size(), 30u);
  EXPECT_EQ(m.run.score, 300);
  EXPECT_TRUE(m.run.boss);
  // The blast adds 100 points, one defeated enemy and 10 particles, and in the same frame ends the
  // boss phase and cuts the end timer from 1 to 0.1.
  rig.Step(6);
  EXPECT_EQ(m.run.score, 400);
  EXPECT_EQ(m.run.enemiesDefeated, 6);
  EXPECT_FALSE(m.run.boss);
  EXPECT_FLOAT_EQ(m.run.endTimer, 0.1f);
  EXPECT_EQ(rig.Named("Particle").size(), particlesBefore + 10);
  EXPECT_EQ(rig.Named("Ball").size(), balls) << "the attack stopped with the fatal hit";
  EXPECT_FALSE(rig.boss->Obj().ActiveSelf());
  EXPECT_EQ(rig.fill->Obj().GetComponent<tr::UiRect>()->sizeDelta.x, 0);
  EXPECT_EQ(m.sound.asoMusic->Volume(), 0) << "the music faded with the fatal hit";

  const auto pieces = rig.Named("Piece");
  ASSERT_EQ(pieces.size(), 5u);
  struct Want {
    float dx, dy, yspeed;
    const char* sprite;
  };
  // Offsets are from the boss's own position, in the order in which the pieces are created: body,
  // two arms, two legs.
  const Want want[] = {{0, 0.72f, 0.1f, "body"},
                       {-0.4f, 0.686f, 0.05f, "arm"},
                       {0.4f, 0.686f, 0.04f, "arm"},
                       {-0.1f, -0.2f, 0.01f, "leg"},
                       {0.1f, -0.2f, 0.009f, "leg"}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const BossDead* d = pieces[i]->GetComponent<BossDead>();
    EXPECT_NEAR(pieces[i]->Position().x, rig.X() + want[i].dx, 1e-5f);
    EXPECT_NEAR(pieces[i]->Position().y, kBossY + want[i].dy, 1e-5f);
    // A piece loses 0.002 of its speed each frame, so this holds only in the frame of the blast,
    // before the pieces have moved.
    EXPECT_FLOAT_EQ(d->yspeed, want[i].yspeed);
    EXPECT_EQ(pieces[i]->GetComponent<tr::SpriteRenderer>()->sprite->name, want[i].sprite);
  }
}

// With fewer flashes one blast in three is drawn; the chain's score, timing and randomness are untouched.
TEST(BossTest, WithFewerFlashesEveryThirdExplosionOfTheSameChainIsDrawn) {
  std::vector<std::pair<float, float>> seen[2];
  int score[2] = {};
  for (int fewer : {0, 1}) {
    // Both runs start from the same seed. If a hidden explosion skipped a random draw, the later
    // positions would differ and the last check would fail.
    tr::Random::Seed(7);
    BossRig rig(1.2f);
    Master& m = rig.master();
    m.options.optionsFewerFlashes = fewer;
    // The rig's own explosion has no renderer; this one starts opaque, so its alpha tells whether
    // it was hidden.
    rig.boss->prefabExplo = BossRig::Counted("Explo", [](tr::SceneObject& o) {
      o.AddComponent<tr::SpriteRenderer>().color = {1, 1, 1, 1};
    });
    m.run.boss = true;
    m.run.score = 0;
    rig.Arrive();
    m.run.bossHp = 0.1f;
    rig.boss->GetHurt();
    // 186 frames, just past the blast at 180, so its points are in both scores.
    rig.Step(6 * 31);
    const auto explo = rig.Named("Explo");
    // Hidden explosions are still created, so the count stays 30 and only the visible ones drop to
    // 10.
    ASSERT_EQ(explo.size(), 30u);
    int visible = 0;
    for (tr::SceneObject* e : explo) {
      seen[fewer].emplace_back(e->Position().x, e->Position().y);
      if (e->GetComponent<tr::SpriteRenderer>()->color.a > 0) ++visible;
    }
    EXPECT_EQ(visible, fewer ? 10 : 30);
    score[fewer] = m.run.score;
  }
  EXPECT_EQ(score[0], score[1]);
  EXPECT_EQ(seen[0], seen[1]);
}

// A ball on its own, its ground at -0.4 and its shadow there.
struct BallRig {
  BossRig rig;
  Cannonball* ball = nullptr;
  tr::SceneObject* shadow = nullptr;
  explicit BallRig(float jumpspeed, float x = 0) {
    tr::World& w = rig.tw.world;
    shadow = &w.CreateObject("Shadow");
    shadow->localPosition = {x, -0.45f, 0};
    tr::SceneObject& o = w.CreateObject("Cannonball");
    // The height given here becomes the ball's ground: after the first step ystart is -0.4.
    o.localPosition = {x, -0.4f, 0};
    ball = &o.AddComponent<Cannonball>();
    ball->jumpspeed = jumpspeed;
    ball->shadow = shadow->RefTo();
    ball->prefabDustEffect = BossRig::Counted("Dust", {});
    ball->sndBounce = bosstest::Clip("bounce");
  }
  [[nodiscard]] float Y() const { return ball->Obj().Position().y; }
};

TEST(CannonballTest, ItDropsFromHalfAUnitThenBouncesForEverToTheSameHeight) {
  struct Case {
    float jumpspeed, height;
  };
  // Heights are measured above the ground, so a peak at y = 0.54 is the 0.94 of the fastest ball.
  const Case cases[] = {{0.02f, 0.12f}, {0.032f, 0.28f}, {0.06f, 0.94f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jumpspeed);
    BallRig b(c.jumpspeed);
    b.rig.Step();
    EXPECT_FLOAT_EQ(b.ball->ystart, -0.4f);
    std::vector<float> peaks;
    float top = b.Y(), last = b.Y();
    bool rising = false;
    for (int f = 0; f < 600; ++f) {
      b.rig.Step();
      const float y = b.Y();
      EXPECT_GE(y, -0.4f - c.jumpspeed - 1e-4f) << "below its ground for one frame at most";
      if (y > last) rising = true;
      // The first frame lower than the last one ends a rise, and top still holds the height before
      // it. The opening drop is not a peak, because nothing has risen yet.
      if (rising && y < last) peaks.push_back(top), rising = false;
      top = y;
      last = y;
    }
    ASSERT_GE(peaks.size(), 3u);
    for (float p : peaks) EXPECT_NEAR(p + 0.4f, c.height, 0.03f);
    // Comparing the second bounce with the last shows that no height is lost on the way.
    EXPECT_NEAR(peaks[1], peaks.back(), 2e-3f);
    // Every landing puffs and thuds.
    EXPECT_EQ(b.rig.Named("Dust").size(), static_cast<size_t>(b.rig.Sounds()));
    // Each recorded peak rose from a landing, so there are at least as many puffs as peaks.
    EXPECT_GE(b.rig.Named("Dust").size(), peaks.size());
  }
}

TEST(CannonballTest, ItBouncesSilentlyLeftOfMinusTwoOrOnceTheGameIsOver) {
  struct Case {
    float x;
    bool gameOver, heard;
  };
  // The limit itself is silent: -1.99 is heard and -2.0 is not.
  const Case cases[] = {{0, false, true}, {-1.99f, false, true}, {-2.0f, false, false}, {-2.5f, false, false}, {0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << (c.gameOver ? " after the game" : ""));
    BallRig b(0.06f, c.x);
    b.rig.master().run.gameOver = c.gameOver;
    b.rig.Step(40);  // the first landing
    // The dust appears whether or not the bounce is heard; only the sound depends on place and
    // game over.
    EXPECT_EQ(b.rig.Named("Dust").size(), 1u);
    EXPECT_EQ(b.rig.Sounds(), c.heard ? 1 : 0);
  }
}

TEST(CannonballTest, TheShadowFollowsAndShrinksWithHeight) {
  BallRig b(0.06f, 0.3f);
  b.rig.Step(2);
  // Placed by hand exactly one unit above the shadow at -0.45, which gives a scale of 1 - 1 x 0.5
  // = 0.5.
  b.ball->Obj().SetPosition(tr::Vec3{0.7f, 0.55f, 0});
  b.rig.Step();
  EXPECT_FLOAT_EQ(b.shadow->Position().x, 0.7f);
  EXPECT_FLOAT_EQ(b.shadow->Position().y, -0.45f);
  EXPECT_NEAR(b.shadow->localScale.x, 1 - (0.55f - -0.45f) * 0.5f, 1e-5f);
  EXPECT_EQ(b.shadow->localScale.x, b.shadow->localScale.y);
}

TEST(CannonballTest, ItsTemplateRollsItAtTheHeroFasterThanTheStreetAndRemovesItOffTheLeftEdge) {
  BossRig rig;
  rig.master().run.streetSpeed = 0.03f;
  tr::SceneObject& root = rig.tw.world.CreateObject("Rolling");
  root.localPosition = {-2.0f, 0, 0};
  auto& roll = root.AddComponent<CannonballRoll>();
  // The reference turns false once the object is removed, so it can still be tested when root
  // itself may no longer be used.
  const tr::Ref<tr::SceneObject> ref = root.RefTo();
  rig.Step();
  EXPECT_NEAR(root.Position().x, -2.0f - (0.03f + roll.xspeed), 1e-5f);
  // There are 1.2 units from -2.0 to -3.2. Still being there after 33 frames and gone after 35
  // pins the total speed near 0.035 a frame.
  rig.Step(32);
  EXPECT_TRUE(ref) << "still at the left edge";
  rig.Step(2);
  EXPECT_FALSE(ref) << "gone past x = -3.2";
}

TEST(BossDeadTest, APieceIsThrownUpFallsAndDriftsWithTheStreet) {
  BossRig rig;
  rig.master().run.streetSpeed = 0.03f;
  tr::SceneObject& o = rig.tw.world.CreateObject("Piece");
  o.localPosition = {1, 0, 0};
  auto& d = o.AddComponent<BossDead>();
  // The speed drops before the piece moves, so the first step is 0.048 and not 0.05. After 60
  // frames the height is 3 - 3.66 = -0.66; the other order would give -0.54, outside the
  // tolerance.
  d.yspeed = 0.05f;
  rig.Step(60);
  EXPECT_NEAR(d.yspeed, 0.05f - 0.12f, 1e-4f);
  EXPECT_NEAR(o.Position().x, 1 - 0.03f * 60, 1e-3f);
  // Up and back down: 60 frames of a speed falling by 0.002 a frame from 0.05.
  EXPECT_NEAR(o.Position().y, 60 * 0.05f - 0.002f * 60 * 61 / 2, 0.01f);
}

TEST(BossFlashTest, APictureFlushesRedForAMomentWhenTheBarFalls) {
  BossRig rig(1.2f);
  auto& flash = rig.boss->Obj().AddComponent<BossFlash>();
  const tr::SpriteRenderer* r = rig.boss->Obj().GetComponent<tr::SpriteRenderer>();
  // Full before the arrival, so the entrance has nothing to add and the picture must still be
  // white at the first check.
  rig.master().run.bossHp = 1;
  rig.Arrive();
  rig.Step();
  EXPECT_EQ(r->color.g, 1);
  rig.boss->GetHurt();
  rig.Step();
  // Green below 1 is what shows as red; the hit took the bar from 1 to 0.85.
  EXPECT_LT(r->color.g, 1);
  rig.Step(static_cast<int>(flash.seconds * 60));
  EXPECT_EQ(r->color.g, 1);
  // The hit left 0.85, so 0.9 is a rise, and only a fall may start the flash.
  rig.master().run.bossHp = 0.9f;  // the entrance refilling it is no hit
  rig.Step();
  EXPECT_EQ(r->color.g, 1);
}

}  // namespace
