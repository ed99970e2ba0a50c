/*
 * Presses and releases the jump button, steps frames and measures what the hero makes of it: the
 * curve of his height, his timers, his shadow, his transparency and his animation states. Most
 * checks run at 60 frames a second, where the speeds are distances per frame and the timers drop
 * by one; the last test doubles the frame length to show which quantities scale with time and
 * which count frames. Input is given between frames, so a press made after frame n first shows in
 * the motion of frame n + 1. Expected heights follow from a speed that shrinks by about 0.003 a
 * frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "run/PlayerTestRig.h"

using playertest::kGroundY;
using playertest::kHeroX;
using playertest::Rig;

namespace {

// A jump reduced to numbers: its first step, its highest point and how many frames went up, stood
// still or went down. The landing frame is in none of the counts.
struct Profile {
  float firstRise = 0;
  int riseFrames = 0;
  int hoverFrames = 0;
  int fallFrames = 0;
  float peak = 0;  // above the ground height
};

// Jumps from the ground and classifies each frame by the change of height until the landing.
// releaseAfter: frames stepped before the button is let go (-1: held throughout).
Profile JumpProfile(Rig& r, int releaseAfter) {
  Profile pr;
  r.p->JumpPressed();
  // Handled before the loop, which starts at frame 1 and so would never match a release after 0
  // frames.
  if (releaseAfter == 0) r.p->JumpReleased();
  float prev = r.Y();
  for (int f = 1; f <= 200; ++f) {
    r.Step();
    // Both conditions are needed: a hero who has just been given jump speed may still count as
    // standing on the ground, and only zero speed marks the end of the jump.
    if (r.p->onGround && r.p->yspeed == 0) break;  // the landing frame only snaps to the ground
    const float y = r.Y();
    const float d = y - prev;
    if (f == 1) pr.firstRise = d;
    // Changes within a millionth count as hovering, so that rounding does not turn a still frame
    // into a rise or a fall.
    if (d > 1e-6f)
      ++pr.riseFrames;
    else if (d < -1e-6f)
      ++pr.fallFrames;
    else
      ++pr.hoverFrames;
    pr.peak = std::max(pr.peak, y - kGroundY);
    prev = y;
    // Comes after the frame was measured, so frame `releaseAfter` still belongs to the held part.
    if (f == releaseAfter) r.p->JumpReleased();
  }
  return pr;
}

}  // namespace

// A held jump rises by 0.06, 0.057 and so on down to 0.003, which is 20 frames and 0.63 in all. A
// tap starts at 0.03 and gets 10 such steps, together 0.165: half the speed gives about a quarter
// of the height. Letting go after frame 22 leaves the two hover frames already spent, then the
// fall begins.
TEST(PlayerJump, HeightAndTimingOfHeldTapAndCutJumps) {
  struct Case {
    const char* name;
    int releaseAfter;
    float firstRise;
    int rise, hoverMin, hoverMax, fall;
    float peak;
  };
  const Case cases[] = {
      {"held: rise, float, fall", -1, 0.06f, 20, 10, 11, 20, 0.63f},
      {"tap released at once: half speed", 0, 0.03f, 10, 0, 1, 10, 0.165f},
      {"released while hovering: falls at once", 22, 0.06f, 20, 2, 2, 20, 0.63f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    const Profile pr = JumpProfile(r, c.releaseAfter);
    EXPECT_NEAR(pr.firstRise, c.firstRise, 1e-4f);
    // One frame either way is allowed, since rounding can move the turning point across the border
    // of a frame.
    EXPECT_NEAR(pr.riseFrames, c.rise, 1);
    EXPECT_GE(pr.hoverFrames, c.hoverMin);
    EXPECT_LE(pr.hoverFrames, c.hoverMax);
    EXPECT_NEAR(pr.fallFrames, c.fall, 1);
    EXPECT_NEAR(pr.peak, c.peak, 0.01f);
    // Landed: back on the ground line, running, double jump restored.
    EXPECT_FLOAT_EQ(r.Y(), kGroundY);
    EXPECT_EQ(r.anim->CurrentState(), "Anim_tamu_run");
    EXPECT_TRUE(r.p->doubleJump);
  }
}

TEST(PlayerJump, DoubleJumpFromTheTopNeverFloatsAndIsUsedUp) {
  Rig r;
  r.p->JumpPressed();
  r.Step(22);  // hovering at the top, speed held at 0
  ASSERT_EQ(r.p->yspeed, 0.0f);
  // Letting go ends the float of the first jump, so that what follows is a new press and not the
  // old one still held.
  r.p->JumpReleased();
  const float top = r.Y();
  r.p->JumpPressed();
  // The second jump is weaker than the first: 0.06 / 1.1 = 0.0545.
  EXPECT_NEAR(r.p->yspeed, 0.0545f, 1e-4f);
  EXPECT_FALSE(r.p->doubleJump);
  EXPECT_EQ(r.p->floatTimer, 0.0f);
  EXPECT_EQ(r.anim->CurrentState(), "Anim_tamu_jump");
  auto puffs = r.Named("JumpPuff");
  ASSERT_EQ(puffs.size(), 1u);
  EXPECT_NEAR(puffs[0]->Position().y, top - 0.01f, 1e-5f);

  // Held, yet it rises about 0.5 and never hovers.
  float peak = top;
  int still = 0;
  // Thirty frames are enough to hold the peak: 0.0545 is used up after about 18 frames, with a
  // rise of about 0.47.
  for (int f = 0; f < 30; ++f) {
    const float before = r.Y();
    r.Step();
    peak = std::max(peak, r.Y());
    if (r.Y() == before) ++still;
  }
  EXPECT_NEAR(peak - top, 0.47f, 0.03f);
  // One frame without movement is accepted at the turning point; more would mean that the jump
  // floats.
  EXPECT_LE(still, 1);

  // A further press in the air only holds the button.
  r.p->JumpReleased();
  const float ys = r.p->yspeed;
  r.p->JumpPressed();
  EXPECT_EQ(r.p->yspeed, ys);
  EXPECT_EQ(r.Named("JumpPuff").size(), 1u);
}

TEST(PlayerJump, PressInTheAirDoubleJumpsOnlyWhenNotRisingAndAvailable) {
  struct Case {
    const char* name;
    float yspeed;
    bool doubleJump;
    bool expectDouble;
  };
  const Case cases[] = {
      {"rising", 0.02f, true, false},
      {"hovering", 0.0f, true, true},
      {"falling", -0.01f, true, true},
      {"falling, used", -0.01f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    // Half a unit above the ground, and no frame is stepped before the checks, so the speed read
    // below comes from the press alone.
    r.Airborne(0.0f, c.yspeed);
    r.p->doubleJump = c.doubleJump;
    r.p->JumpPressed();
    EXPECT_TRUE(r.p->jumpHeld);
    // Noted for any press in the air, whether or not it became a double jump, so that the landing
    // can still make use of it.
    EXPECT_TRUE(r.p->jumpHelp);
    if (c.expectDouble)
      EXPECT_NEAR(r.p->yspeed, 0.06f / 1.1f, 1e-6f);
    else
      EXPECT_EQ(r.p->yspeed, c.yspeed);
    // A press while rising is refused without using up the double jump, which stays available for
    // later in the same flight.
    EXPECT_EQ(r.p->doubleJump, c.doubleJump && !c.expectDouble);
  }
}

TEST(PlayerJump, JumpHelpWindowCatchesAHeldPressJustBeforeLanding) {
  // Falls from 1.0 above the ground with the double jump used.
  auto setUp = [](Rig& r) {
    r.Airborne(kGroundY + 1.0f, 0);
    // With the double jump spent, a press in the air cannot change the fall, so every case lands
    // on the frame that the dry run found.
    r.p->doubleJump = false;
  };
  int landing = 0;
  {
    Rig dry;
    setUp(dry);
    // The fall is measured and not assumed, so the press times below stay right if the gravity
    // changes. It must last more than 20 frames, since the earliest press comes 20 frames before
    // the landing.
    landing = dry.StepUntilLanded();
    ASSERT_GT(landing, 20);
  }
  struct Case {
    const char* name;
    int framesBefore;  // press after landing - framesBefore frames
    bool release;      // let go two frames later, still in the air
    bool expectJump;
  };
  const Case cases[] = {
      {"held, 4 frames before", 4, false, true},
      {"held, 0.2 s before", 12, false, true},
      {"released before landing", 4, true, false},
      {"held, 20 frames before: window closed", 20, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    setUp(r);
    const int pressAt = landing - c.framesBefore;
    for (int f = 1; f <= landing; ++f) {
      // Pressed before the step, so exactly `pressAt` frames have passed. For a landing on frame
      // 26 and a press 4 frames before, that is between frames 22 and 23, and a release would
      // follow between 24 and 25.
      if (f == pressAt + 1) r.p->JumpPressed();
      if (c.release && f == pressAt + 3) r.p->JumpReleased();
      ASSERT_FALSE(r.p->onGround) << "landed early at frame " << f;
      r.Step();
    }
    ASSERT_TRUE(r.p->onGround);
    EXPECT_FLOAT_EQ(r.Y(), kGroundY);
    // On the landing frame the remembered press already gives him jump speed while he still counts
    // as standing on the ground. He leaves it in the next frame, which is why that one is stepped
    // separately.
    EXPECT_EQ(r.p->yspeed, c.expectJump ? r.p->jumpSpeed : 0.0f);
    if (c.expectJump) {
      EXPECT_EQ(r.anim->CurrentState(), "Anim_tamu_jump");
      r.Step();
      EXPECT_FALSE(r.p->onGround);
      EXPECT_GT(r.Y(), kGroundY);
    }
  }
}

TEST(PlayerJump, QuickPressesFindTheHiddenBonusOnlyAtStageEight) {
  struct Case {
    int stage;
    int presses;
    int gap;  // frames between presses
    bool expectBonus;
  };
  // Twenty presses with 19 frames between them are enough. One press fewer, a gap of 20 frames, or
  // the stage before or after gives nothing.
  const Case cases[] = {
      {8, 20, 19, true}, {8, 19, 5, false}, {8, 20, 20, false}, {7, 20, 5, false}, {9, 20, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stage " << c.stage << ", " << c.presses << " presses " << c.gap << " frames apart");
    Rig r;
    r.master().run.stage = c.stage;
    for (int i = 0; i < c.presses; ++i) {
      // No wait before the first press, so 20 presses have 19 gaps.
      if (i > 0) r.Step(c.gap);
      r.p->JumpPressed();
      r.p->JumpReleased();
    }
    EXPECT_EQ(r.master().run.bonus, c.expectBonus);
  }
}

TEST(PlayerJump, QuickSeriesCountRestartsAfterTwentyFrames) {
  Rig r;
  r.p->JumpPressed();
  r.p->JumpReleased();
  r.Step(19);
  EXPECT_EQ(r.p->clickTimes, 1);
  // A press sets this to 20 and it drops by one a frame. At 1 another press would still continue
  // the series; on reaching 0 the count is forgotten.
  EXPECT_EQ(r.p->clickTimer, 1);
  r.Step();
  EXPECT_EQ(r.p->clickTimes, 0);
  EXPECT_EQ(r.p->clickTimer, 0);
}

TEST(PlayerFrame, RunningAnimationSpeedFollowsTheStreet) {
  // The last two pairs fit 1 + 10 x street speed, but 0.03 gives plain 1.0 and not 1.3, so the
  // speed-up sets in with a jump somewhere above 0.03.
  const std::pair<float, float> cases[] = {{0.0f, 1.0f}, {0.03f, 1.0f}, {0.04f, 1.4f}, {0.05f, 1.5f}};
  for (auto [street, speed] : cases) {
    SCOPED_TRACE(street);
    Rig r;
    r.master().run.streetSpeed = street;
    r.Step();
    EXPECT_FLOAT_EQ(r.anim->speed, speed);
  }
}

TEST(PlayerFrame, ShadowFollowsAlongTheGroundAndShrinksWithHeight) {
  struct Case {
    float heroY;
    float scale;  // 1 - 0.5 x height above the shadow (at -0.62)
  };
  const Case cases[] = {{kGroundY, 0.94f}, {-0.22f, 0.8f}, {0.38f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heroY);
    Rig r;
    // The ground case is left standing, because placing him with this helper would turn him into a
    // falling hero.
    if (c.heroY != kGroundY) r.Airborne(c.heroY, 0);
    r.Step();
    // The tolerance is finer than one frame of falling, so the scale must come from the height
    // before this frame's movement. At 0.38 he is 1.0 above the shadow, which gives 1 - 0.5 = 0.5.
    EXPECT_NEAR(r.shadow->localScale.x, c.scale, 1e-5f);
    EXPECT_NEAR(r.shadow->localScale.y, c.scale, 1e-5f);
    EXPECT_FLOAT_EQ(r.shadow->Position().x, kHeroX - 0.02f);
    EXPECT_FLOAT_EQ(r.shadow->Position().y, playertest::kShadowY);
  }
}

TEST(PlayerFrame, BlinksFiveFramesShownFiveDimmedThenStaysOpaque) {
  Rig r;
  r.p->inviFrames = 100;
  for (int f = 1; f <= 110; ++f) {
    r.Step();
    // Frames 5 to 9 are dimmed, 10 to 14 shown, and so on; frames 95 to 99 are the last dimmed
    // ones. Without the limit at 100 the formula would ask for dimming again from frame 105, when
    // the counter has run out.
    const bool dimmed = f < 100 && (f / 5) % 2 == 1;
    ASSERT_EQ(r.sr->color.a, dimmed ? 0.5f : 1.0f) << "frame " << f;
  }
  EXPECT_LE(r.p->inviFrames, 0.0f);

  // A value beyond any int still blinks by its whole part (a multiple of 5 here).
  r.p->inviFrames = 1e10f;
  // At this size neighbouring floats are 1024 apart, so taking one frame off changes nothing and
  // the value remains a multiple of 5.
  r.Step();
  EXPECT_EQ(r.sr->color.a, 0.5f);
}

TEST(PlayerFrame, LevelEndRunsOffRightAtTheOldStreetSpeedAlsoWhileJumping) {
  Rig r;
  r.master().run.streetSpeed = 0.03f;
  // Must come before the street is stopped, because it stores the current street speed as the
  // hero's own. Called after that, it would store 0 and he would stay where he is.
  r.p->LevelEnd();
  r.master().run.streetSpeed = 0;
  EXPECT_FLOAT_EQ(r.p->finalspd, 0.03f);
  r.Step(10);
  EXPECT_NEAR(r.X(), kHeroX + 0.3f, 1e-4f);
  r.p->JumpPressed();
  r.Step(10);
  EXPECT_NEAR(r.X(), kHeroX + 0.6f, 1e-4f);
  EXPECT_GT(r.Y(), kGroundY);
  EXPECT_NEAR(r.shadow->Position().x, kHeroX + 0.6f - 0.03f - 0.02f, 1e-4f);  // one frame behind
}

TEST(PlayerAnim, PlayAnimPicksTheGoldTwinAndNeverInterruptsShooting) {
  Rig r;
  r.p->invincibility = true;
  r.p->PlayAnim("Anim_tamu_jump");
  EXPECT_EQ(r.anim->CurrentState(), "Anim_tamu_jumpG");
  // Shooting blocks the change completely: not even the gold twin of the fall is chosen, and the
  // jump picture stays.
  r.p->shooting = true;
  r.p->PlayAnim("Anim_tamu_fall");
  EXPECT_EQ(r.anim->CurrentState(), "Anim_tamu_jumpG");
}

TEST(PlayerAnim, SwitchAnimGoldSwapsTwinsAtTheSamePointOfTheMotion) {
  struct Case {
    const char* from;
    bool toGold;
    const char* to;
  };
  // The hurt state stays as it is although the rig holds a state with the gold suffix for it.
  // States that are already on the wanted side stay too.
  const Case cases[] = {
      {"Anim_tamu_run", true, "Anim_tamu_runG"},     {"Anim_tamu_runG", false, "Anim_tamu_run"},
      {"Anim_tamu_fallG", false, "Anim_tamu_fall"},  {"Anim_tamu_jump", true, "Anim_tamu_jumpG"},
      {"Anim_tamu_shoot", true, "Anim_tamu_shootG"}, {"Anim_tamu_hurt", true, "Anim_tamu_hurt"},
      {"Anim_tamu_runG", true, "Anim_tamu_runG"},    {"Anim_tamu_fall", false, "Anim_tamu_fall"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << (c.toGold ? " to gold" : " to plain"));
    Rig r;
    r.p->shooting = true;  // works while shooting too
    r.anim->Play(c.from, 1.4f);
    r.p->SwitchAnimGold(c.toGold);
    EXPECT_EQ(r.anim->CurrentState(), c.to);
    // The whole loops are kept along with the fraction: 1.4 is 40 percent into the second round,
    // and the twin goes on from there.
    EXPECT_NEAR(r.anim->NormalizedTime(), 1.4f, 1e-5f);
  }
}

TEST(PlayerAnim, GoldEndingInTheAirSwitchesTheFallAndKeepsBlinking) {
  Rig r;
  r.Airborne(kGroundY + 1.0f, -0.001f);
  r.p->invincibility = true;
  // The counter goes 3, 2, 1, 0 over three frames, and the gold ends only in the fourth.
  r.p->inviFrames = 3;
  r.Step();
  ASSERT_EQ(r.anim->CurrentState(), "Anim_tamu_fallG");
  r.Step(2);  // inviFrames reaches 0
  ASSERT_TRUE(r.p->invincibility);
  const float before = r.anim->NormalizedTime();
  r.Step();
  EXPECT_FALSE(r.p->invincibility);
  EXPECT_EQ(r.p->inviFrames, 100.0f);
  EXPECT_EQ(r.anim->CurrentState(), "Anim_tamu_fall");
  // Continued from where the gold fall was, plus this frame's advance (one frame of 0.1 s).
  EXPECT_NEAR(r.anim->NormalizedTime(), before + (1.0f / 60.0f) / 0.1f, 1e-3f);
  // Five frames bring the counter from 100 to 95, where the first dimmed stretch begins.
  r.Step(5);
  EXPECT_EQ(r.sr->color.a, 0.5f);  // ordinary blinking goes on
}

TEST(PlayerFrame, AtThirtyFramesPerSecondTimersScaleButTheGroundTestAndSeriesDoNot) {
  constexpr std::int64_t kFrame30 = 33333333;
  Rig r;
  r.Airborne(kGroundY + 0.05f, -0.03f);
  r.p->doubleJump = false;
  r.p->inviFrames = 10;
  r.p->JumpPressed();  // double jump used: only starts the quick series
  // Let go at once, so that the press is not remembered as a jump for the landing that follows.
  r.p->JumpReleased();
  r.world().Frame(kFrame30);
  // The test looked one sixtieth ahead (still above), the motion took two: below the line.
  EXPECT_FALSE(r.p->onGround);
  // Two sixtieths take 0.006 off the speed and move him twice by 0.036, from -0.45 to -0.522. The
  // look ahead by one sixtieth reached only about -0.48, so this frame ends below the line and the
  // next one puts him back on it.
  EXPECT_NEAR(r.Y(), kGroundY - 0.022f, 1e-5f);
  EXPECT_NEAR(r.p->inviFrames, 8.0f, 1e-4f);
  // Counts frames and not time, so at this rate a series of quick presses may have pauses twice as
  // long in seconds.
  EXPECT_EQ(r.p->clickTimer, 19);
  r.world().Frame(kFrame30);
  EXPECT_TRUE(r.p->onGround);
  EXPECT_FLOAT_EQ(r.Y(), kGroundY);
}
