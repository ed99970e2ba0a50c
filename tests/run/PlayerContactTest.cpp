/*
 * Hands hand-built colliders straight to the hero's contact handler and checks what it does to
 * score, health, flight, animation and spawned objects. The parts of an obstacle stand by default
 * three units to the right of the hero, so a test chooses which part touches him, when, and in
 * which order; one stomp test instead puts the obstacle under him and lets the frames find the
 * contact. Effects of the handler are read directly after the call, while removals, landings and
 * timers need stepped frames first. Table tests build a new rig for every case, since a contact
 * leaves marks on the hero, the obstacle and the run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "run/PlayerTestRig.h"

using playertest::kGroundY;
using playertest::kHeroX;
using playertest::kObstacleY;
using playertest::ObstacleRig;
using playertest::Rig;

namespace {
// High enough that losing five points for a hurt leaves a plain positive result, 995.
constexpr int kStartScore = 1000;

// Compares channel by channel without stopping, so one failing run names all the channels that
// differ.
void ExpectColor(const tr::Color& c, const tr::Color& want) {
  EXPECT_FLOAT_EQ(c.r, want.r);
  EXPECT_FLOAT_EQ(c.g, want.g);
  EXPECT_FLOAT_EQ(c.b, want.b);
  EXPECT_FLOAT_EQ(c.a, want.a);
}

// Falling onto the obstacle from well above it.
void FallingAbove(Rig& r) { r.Airborne(kObstacleY + 0.5f, -0.01f); }
}  // namespace

// ------------------------------------------------------------------ items and jump-overs

TEST(PlayerContact, HeadphonesStartTheGoldStateOtherItemsDoNot) {
  for (int type : {0, 1, 2, 3}) {
    SCOPED_TRACE(type);
    Rig r;
    tr::Collider* item = r.MakeItem(type);
    r.p->OnContact(*item);
    const bool gold = type == Item::kHeadphones;
    EXPECT_EQ(r.p->invincibility, gold);
    // The gold state and ordinary blinking share this one counter. 600 frames at 60 a second make
    // ten seconds, and `invincibility` tells the two uses apart.
    EXPECT_EQ(r.p->inviFrames, gold ? 600.0f : 0.0f);
    EXPECT_EQ(r.anim->CurrentState(), gold ? "Anim_tamu_runG" : "Anim_tamu_run");
    r.Step();  // the item's removal is carried out at the end of the frame
    EXPECT_TRUE(r.Named("Item").empty());
  }
}

TEST(PlayerContact, OverscoreGivesFiveOnceUnlessFreshlyHurtOrGold) {
  struct Case {
    float inviFrames;
    bool counts;
  };
  // The limit lies at exactly 50. A hurt sets the counter to 100 and it drops by one a frame, so
  // after 50 frames a jump-over still pays nothing, and one frame later, at 49, it pays.
  const Case cases[] = {{0, true}, {49.5f, true}, {50, false}, {600, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inviFrames);
    Rig r;
    r.master().run.score = kStartScore;
    ObstacleRig o = r.MakeObstacle();
    r.p->inviFrames = c.inviFrames;
    r.p->OnContact(*o.over);
    EXPECT_EQ(r.master().run.score, kStartScore + (c.counts ? 5 : 0));
    // Switching off the collider is what makes the points come only once. A refused contact leaves
    // it on, so the same obstacle can still pay later.
    EXPECT_EQ(o.over->Enabled(), !c.counts);
    ScorePrefab* pop = r.LastPopup();
    // Checks both directions: a paid jump-over must show a pop-up and a refused one must not. The
    // null test below then only skips the refused cases.
    ASSERT_EQ(pop != nullptr, c.counts);
    if (pop) {
      EXPECT_EQ(pop->number, 5);
      EXPECT_FLOAT_EQ(pop->Obj().Position().x, -0.75f);  // fixed, not the hero's x
      EXPECT_FLOAT_EQ(pop->Obj().Position().y, kGroundY + 0.16f);
      ExpectColor(pop->color, r.master().scoreColorDefault);
    }
  }
}

// ------------------------------------------------------------------ stomps

TEST(PlayerContact, StompDipsTheObstacleBouncesTheHeroAndRestoresTheDoubleJump) {
  struct Case {
    bool held;
    float yspeed;
    float floatTimer;
  };
  // The button decides the bounce at the moment of contact: held gives the speed of a full jump,
  // 0.06, with 30 frames of float; not held gives a 0.04 hop with none.
  for (const Case& c : {Case{true, 0.06f, 30}, Case{false, 0.04f, 0}}) {
    SCOPED_TRACE(c.held ? "held: full jump" : "not held: hop");
    Rig r;
    ObstacleRig o = r.MakeObstacle();
    FallingAbove(r);
    // Spent beforehand, because otherwise the later check could not tell a restored double jump
    // from one that was never used.
    r.p->doubleJump = false;
    r.p->jumpHeld = c.held;
    r.p->OnContact(*o.top);
    EXPECT_TRUE(o.obstacle->usedAlready);
    EXPECT_FLOAT_EQ(o.obstacle->yoffset, 0.05f);
    EXPECT_FLOAT_EQ(r.p->yspeed, c.yspeed);
    EXPECT_EQ(r.p->floatTimer, c.floatTimer);
    EXPECT_TRUE(r.p->doubleJump);
    EXPECT_EQ(r.anim->CurrentState(), "Anim_tamu_jump");
    auto dust = r.Named("Dust");
    ASSERT_EQ(dust.size(), 1u);
    EXPECT_FLOAT_EQ(dust[0]->Position().x, kHeroX);
    EXPECT_FLOAT_EQ(dust[0]->Position().y, r.Y() + 0.01f);
  }
}

TEST(PlayerContact, StompNeedsAFreshObstacleAFallAndClearanceAbove) {
  struct Case {
    const char* name;
    // The first two cases lie on either side of the 0.2 limit. At 0.21 the hero is at -0.8 + 0.21
    // = -0.59, below the ground line, which does no harm here because no frame is stepped after he
    // is placed.
    float heroAbove;  // hero's y above the obstacle's
    float yspeed;
    bool used;
    bool stomps;
  };
  const Case cases[] = {
      {"falling from above", 0.21f, -0.01f, false, true},   {"less than 0.2 above", 0.19f, -0.01f, false, false},
      {"rising through", 0.5f, 0.01f, false, false},        {"at the top of a jump", 0.5f, 0.0f, false, false},
      {"obstacle already used", 0.5f, -0.01f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    ObstacleRig o = r.MakeObstacle();
    o.obstacle->usedAlready = c.used;
    r.Airborne(kObstacleY + c.heroAbove, c.yspeed);
    r.p->OnContact(*o.top);
    EXPECT_EQ(r.p->bounceTimes, c.stomps ? 1 : 0);
    EXPECT_EQ(r.Named("Dust").size(), c.stomps ? 1u : 0u);
    // A refused stomp must leave the speed exactly as it was, so the hero goes on rising or
    // falling. The accepted one gives the hop of 0.04, as the button is not held.
    EXPECT_EQ(r.p->yspeed, c.stomps ? 0.04f : c.yspeed);
  }
}

// `bounceCombo` holds what the next stomp will pay, not what the last one paid. The stomps pay 1,
// 2, 4 and so on; the 14th reaches 8192 and the 15th pays 8192 again, so fifteen rounds run once
// past the cap.
TEST(PlayerContact, StompComboDoublesToTheCapRaisesPitchAndEndsOnLanding) {
  Rig r;
  ObstacleRig o = r.MakeObstacle();
  int expectPoints = 1;
  for (int k = 1; k <= 15; ++k) {
    SCOPED_TRACE(k);
    // A stomp uses up the obstacle and sends the hero upwards, and either would refuse the next
    // one. Clearing the mark and placing him in a fall again lets a single obstacle serve the
    // whole series.
    o.obstacle->usedAlready = false;
    FallingAbove(r);
    const int before = r.master().run.score;
    r.p->OnContact(*o.top);
    EXPECT_EQ(r.master().run.score - before, expectPoints);
    EXPECT_EQ(r.p->bounceTimes, k);
    // The pitch follows the number of stomps and not the points, so it keeps climbing at the cap:
    // 1.0 for the first stomp, 2.4 for the fifteenth.
    EXPECT_NEAR(r.master().sound.asoStomp->Pitch(), 0.9f + k / 10.0f, 1e-5f);
    const int doubled = std::min(2 * expectPoints, 8192);
    EXPECT_EQ(r.p->bounceCombo, doubled);
    // The best combo records the doubled value, so a single stomp that paid 1 already leaves 2
    // here.
    EXPECT_EQ(r.master().run.bestCombo, doubled);
    ScorePrefab* pop = r.LastPopup();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->number, expectPoints);
    EXPECT_FLOAT_EQ(pop->Obj().Position().x, kHeroX);
    EXPECT_FLOAT_EQ(pop->Obj().Position().y, r.Y() - 0.2f);
    // Green grows with the points and is not clamped: 0.7 for one point, but 819.8 for 8192.
    ExpectColor(pop->color, {0.44f, 0.6f + 0.1f * static_cast<float>(expectPoints), 1, 1});
    expectPoints = doubled;
  }
  // The helper returns -1 when the hero does not land within its limit, so this stops the test
  // before the resets are checked in mid-air.
  ASSERT_GT(r.StepUntilLanded(), 0);
  EXPECT_EQ(r.p->bounceCombo, 0);
  EXPECT_EQ(r.p->bounceTimes, 0);
  // Landing clears the running series but not the record of the run.
  EXPECT_EQ(r.master().run.bestCombo, 8192);

  o.obstacle->usedAlready = false;
  FallingAbove(r);
  const int before = r.master().run.score;
  r.p->OnContact(*o.top);
  EXPECT_EQ(r.master().run.score - before, 1);
  EXPECT_NEAR(r.master().sound.asoStomp->Pitch(), 1.0f, 1e-5f);
}

TEST(PlayerContact, FallingOntoAnObstacleInTheSceneStomps) {
  Rig r;
  r.master().run.score = kStartScore;
  ObstacleRig o = r.MakeObstacle(kHeroX, kObstacleY);
  r.Airborne(0.5f, 0);
  // Here the world's own frames must report the contact. The loop stops at the first bounce, and
  // its limit of 120 frames turns a stomp that never comes into a failed check instead of an
  // endless run.
  for (int f = 0; f < 120 && r.p->bounceTimes == 0; ++f) r.Step();
  EXPECT_EQ(r.p->bounceTimes, 1);
  EXPECT_TRUE(o.obstacle->usedAlready);
  // After the hop the hero comes down over the same obstacle. Full health at the end shows that
  // the used obstacle's hurting part did nothing to him on the way.
  r.StepUntilLanded();
  EXPECT_EQ(r.master().run.hp, 6);
  EXPECT_EQ(r.p->inviFrames, 0.0f);
}

// ------------------------------------------------------------------ hurts

TEST(PlayerContact, HurtCostsFivePointsAndHealthKnocksUpAndBlinks) {
  Rig r;
  r.master().run.score = kStartScore;
  ObstacleRig o = r.MakeObstacle();
  r.p->shooting = true;  // a beam being prepared is dropped
  r.p->OnContact(*o.body);
  EXPECT_EQ(r.master().run.score, kStartScore - 5);
  EXPECT_EQ(r.master().run.hp, 5);
  EXPECT_TRUE(o.obstacle->usedAlready);
  EXPECT_FLOAT_EQ(r.p->yspeed, 0.05f);
  EXPECT_FALSE(r.p->onGround);
  // The knock-up moves him 0.1 at once, in the contact itself, besides giving him upward speed. So
  // the hit effect appears from the new height, at -0.39, while the pop-up keeps the old one, at
  // -0.34.
  EXPECT_FLOAT_EQ(r.Y(), kGroundY + 0.1f);
  EXPECT_EQ(r.p->inviFrames, 100.0f);
  EXPECT_EQ(r.p->floatTimer, 0.0f);
  EXPECT_FALSE(r.p->shooting);
  EXPECT_EQ(r.anim->CurrentState(), "Anim_tamu_hurt");
  auto hit = r.Named("Hit");
  ASSERT_EQ(hit.size(), 1u);
  EXPECT_FLOAT_EQ(hit[0]->Position().y, kGroundY + 0.1f + 0.01f);
  ScorePrefab* pop = r.LastPopup();
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->number, -5);
  EXPECT_FLOAT_EQ(pop->Obj().Position().x, -0.75f);
  EXPECT_FLOAT_EQ(pop->Obj().Position().y, kGroundY + 0.16f);  // the y before the knock-up
  ExpectColor(pop->color, r.master().scoreColorHurt);

  // The hurt state is not replaced by the fall, and the hero lands running.
  r.Step(25);
  // With about 0.003 of speed lost per frame, 0.05 has turned into roughly -0.025 after 25 frames,
  // so he is well into the fall.
  EXPECT_LT(r.p->yspeed, 0);
  EXPECT_EQ(r.anim->CurrentState(), "Anim_tamu_hurt");
  r.StepUntilLanded();
  EXPECT_EQ(r.anim->CurrentState(), "Anim_tamu_run");
}

TEST(PlayerContact, HurtIsIgnoredWhileBlinkingInTransitionOrByAUsedObstacle) {
  struct Case {
    const char* name;
    float inviFrames;
    bool transition;
    bool used;
    bool tomato;  // a hurting object with no obstacle
    bool hurts;
  };
  // The blinking case uses 0.5 because any counter above zero must protect, even less than one
  // whole frame. The tomato shows that a hurt does not depend on having an obstacle to mark.
  const Case cases[] = {
      {"fresh obstacle", 0, false, false, false, true}, {"tomato", 0, false, false, true, true},
      {"blinking", 0.5f, false, false, false, false},   {"transition", 0, true, false, false, false},
      {"used obstacle", 0, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.master().run.score = kStartScore;
    r.master().run.transitionInProgress = c.transition;
    ObstacleRig o = r.MakeObstacle();
    o.obstacle->usedAlready = c.used;
    r.p->inviFrames = c.inviFrames;
    r.p->OnContact(c.tomato ? *r.MakeTomato() : *o.body);
    EXPECT_EQ(r.master().run.hp, c.hurts ? 5 : 6);
    EXPECT_EQ(r.master().run.score, kStartScore - (c.hurts ? 5 : 0));
    EXPECT_EQ(r.p->onGround, !c.hurts);
    // In the tomato case the obstacle stands untouched nearby and must stay fresh; only the
    // obstacle whose part hurt him is marked.
    EXPECT_EQ(o.obstacle->usedAlready, c.used || (c.hurts && !c.tomato));
  }
}

TEST(PlayerContact, HurtTripsTheStreetOnlyWhileItRuns) {
  for (bool move : {true, false}) {
    SCOPED_TRACE(move);
    Rig r;
    r.master().run.move = move;
    r.master().run.streetSpeed = 0.03f;
    r.p->OnContact(*r.MakeTomato());
    // A running street is slowed to 0.01. A standing one keeps its stored speed.
    EXPECT_FLOAT_EQ(r.master().run.streetSpeed, move ? 0.01f : 0.03f);
  }
}

TEST(PlayerContact, SecondHurtIsImpossibleUntilTheBlinkingEnds) {
  Rig r;
  tr::Collider* t = r.MakeTomato();
  r.p->OnContact(*t);
  // The first hurt set 100, so 99 frames leave 1 and the contact is still ignored. The next frame
  // brings 0, and the same tomato hurts again, since it is not used up.
  r.Step(99);
  r.p->OnContact(*t);
  EXPECT_EQ(r.master().run.hp, 5);
  r.Step();
  r.p->OnContact(*t);
  EXPECT_EQ(r.master().run.hp, 4);
}

TEST(PlayerContact, LastHealthPointEndsTheGameUntilRespawn) {
  Rig r;
  r.master().run.hp = 1;
  r.master().run.move = true;
  r.p->OnContact(*r.MakeTomato());
  EXPECT_EQ(r.master().run.hp, 0);
  EXPECT_TRUE(r.master().run.gameOver);
  EXPECT_FALSE(r.master().run.move);
  EXPECT_FALSE(r.p->Obj().ActiveSelf());
  EXPECT_FALSE(r.shadow->ActiveSelf());
  auto dead = r.Named("Dead");
  ASSERT_EQ(dead.size(), 1u);
  EXPECT_FLOAT_EQ(dead[0]->Position().y, r.Y());

  const float y = r.Y();
  r.Step(10);
  // The world goes on stepping, but the inactive hero gets no share in it, so the height must be
  // exactly equal.
  EXPECT_EQ(r.Y(), y);  // no frame steps while inactive

  r.master().Respawn();
  EXPECT_TRUE(r.p->Obj().ActiveSelf());
  EXPECT_TRUE(r.shadow->ActiveSelf());
  // Twice the protection of a hurt, which has to last through the fall back to the ground and some
  // way beyond.
  EXPECT_EQ(r.p->inviFrames, 200.0f);
  EXPECT_EQ(r.master().run.hp, 1);
  ASSERT_GT(r.StepUntilLanded(), 0);
  EXPECT_FLOAT_EQ(r.Y(), kGroundY);
  EXPECT_GT(r.p->inviFrames, 0.0f);  // still blinking after the fall
}

// ------------------------------------------------------------------ contacts in one frame

TEST(PlayerContact, BounceAndHurtOfOneObstacleInOneFrameFirstWins) {
  // No frame passes between the two contacts. Whichever comes first marks the obstacle as used,
  // and that mark alone makes the other ignore it, so the result is one bounce or one hurt, never
  // both.
  for (bool bounceFirst : {true, false}) {
    SCOPED_TRACE(bounceFirst ? "Bounce then Hurt" : "Hurt then Bounce");
    Rig r;
    ObstacleRig o = r.MakeObstacle();
    FallingAbove(r);
    if (bounceFirst) {
      r.p->OnContact(*o.top);
      r.p->OnContact(*o.body);
    } else {
      r.p->OnContact(*o.body);
      r.p->OnContact(*o.top);
    }
    EXPECT_TRUE(o.obstacle->usedAlready);
    EXPECT_EQ(r.p->bounceTimes, bounceFirst ? 1 : 0);
    EXPECT_EQ(r.master().run.hp, bounceFirst ? 6 : 5);
    EXPECT_FLOAT_EQ(r.p->yspeed, bounceFirst ? 0.04f : 0.05f);
  }
}

// ------------------------------------------------------------------ gold state

TEST(PlayerGold, TenSecondsOfSparklesThenOrdinaryBlinking) {
  Rig r;
  r.p->OnContact(*r.MakeItem(Item::kHeadphones));
  size_t most = 0;
  for (int f = 1; f <= 600; ++f) {
    r.Step();
    // Still gold at frame 600, when the counter has just reached 0. The state ends in the frame
    // after that, which sets the counter to 100 for ordinary blinking.
    ASSERT_TRUE(r.p->invincibility) << "frame " << f;
    auto sparkles = r.Named("Sparkle");
    most = std::max(most, sparkles.size());
    int fresh = 0;
    for (tr::SceneObject* s : sparkles) {
      if (std::abs(s->Position().x - kHeroX) > 1e-6f) continue;  // older ones have drifted left
      ++fresh;
      auto* e = s->GetComponent<Effect>();
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->xspeed, -0.04f);
      EXPECT_LE(std::abs(e->yspeed), 0.02f);
      EXPECT_GE(s->Position().y, kGroundY);
      EXPECT_LE(s->Position().y, kGroundY + 0.3f);
    }
    ASSERT_EQ(fresh, 1) << "one new sparkle every frame, frame " << f;
  }
  // At 10 pictures a second the third one begins after 0.2 s, or 12 frames, and removes the
  // sparkle. About a dozen therefore live at once, and 16 leaves a little room.
  EXPECT_LE(most, 16u);  // each removes itself when its animation ends

  r.Step();
  EXPECT_FALSE(r.p->invincibility);
  EXPECT_EQ(r.p->inviFrames, 100.0f);
  EXPECT_EQ(r.anim->CurrentState(), "Anim_tamu_run");
  // Longer than the life of the last sparkle, so one left now would mean that new ones still
  // appear.
  r.Step(20);
  EXPECT_TRUE(r.Named("Sparkle").empty());
}

TEST(PlayerGold, HurtingContactsDestroyObstaclesInsteadOfHurting) {
  Rig r;
  r.master().run.score = kStartScore;
  r.p->OnContact(*r.MakeItem(Item::kHeadphones));
  // Taken after the pick-up, so that points paid for the item itself do not count towards the
  // obstacle's ten.
  const int afterItem = r.master().run.score;

  ObstacleRig o = r.MakeObstacle();
  r.p->OnContact(*o.body);
  // The destroyed obstacle leaves the scene during this frame, so the pointers in `o` must not be
  // used afterwards.
  r.Step();
  EXPECT_TRUE(r.Named("Obstacle").empty());
  EXPECT_EQ(r.master().run.score, afterItem + 10);
  EXPECT_EQ(r.master().run.enemiesDefeated, 1);

  r.p->OnContact(*r.MakeTomato());
  EXPECT_EQ(r.master().run.hp, 6);
  EXPECT_TRUE(r.p->onGround);
  EXPECT_EQ(r.p->inviFrames, 599.0f);  // one frame of gold gone

  // Stomping still works and scores the combo.
  ObstacleRig o2 = r.MakeObstacle();
  FallingAbove(r);
  r.p->OnContact(*o2.top);
  // The gold state blocks hurts but not bounces, and the jump picture is the gold twin.
  EXPECT_EQ(r.p->bounceTimes, 1);
  EXPECT_EQ(r.anim->CurrentState(), "Anim_tamu_jumpG");
}

TEST(PlayerContact, StrayTagsWithoutTheirOwnerAreIgnored) {
  // A "Bounce" outside any obstacle and a "Collectible" without an item do nothing.
  for (const char* tag : {"Bounce", "Collectible", "Boss"}) {
    SCOPED_TRACE(tag);
    Rig r;
    tr::SceneObject& o = r.world().CreateObject("Stray");
    o.tag = tag;
    tr::Collider& c = o.AddComponent<tr::Collider>();
    // The fall and the height meet the other conditions for a stomp, so only the lack of an owning
    // obstacle can hold back the bounce.
    FallingAbove(r);
    r.p->OnContact(c);
    EXPECT_EQ(r.p->bounceTimes, 0);
    EXPECT_FALSE(r.p->invincibility);
    EXPECT_EQ(r.p->yspeed, -0.01f);
    EXPECT_EQ(r.master().run.hp, 6);
  }
}
