// The tapping games: autographs (a tap on a waiting fan signs it), the phone (every tap types on,
// never ending on a space) and the music (every tap of the primary pointer, bar and disc capped).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "minigames/MinigameFan.h"
#include "minigames/MinigamePhone.h"
#include "minigames/MinigamePlaymusic.h"
#include "scenes/Content.h"
#include "support/MinigameRig.h"

namespace {

using trtest::MinigameRig;

// ---------------------------------------------------------------- autographs

struct FanRig {
  // Declared before rig, whose construction runs the lambda that fills it in. Members initialise
  // in order, so placed after rig it would be set back to null.
  MinigameFan* fan = nullptr;
  MinigameRig rig{[this](tr::World& w, MinigameMaster& mm) {
    tr::SceneObject& o = w.CreateObject("Fan");
    o.localPosition = {0.2f, -0.8f, 0};
    o.AddComponent<tr::SpriteRenderer>();
    scenes::AddAnimator(o, {"Anim_fan_in", "Anim_fan_out"});
    auto& box = o.AddComponent<tr::Collider>();
    box.size = {0.3f, 0.56f};
    // With the fan at y -0.8 the box spans y -0.8 to -0.24 and x 0.05 to 0.35, so kOn lies inside
    // it and the tap at x -0.6 lies beside it.
    box.offset = {0, 0.28f};
    fan = &o.AddComponent<MinigameFan>();
    fan->minigameMaster = mm.RefTo(&mm);
    // The order matters: the tests take face[0] as the waiting face and face[1] as the signed one.
    fan->face = {scenes::SpriteFor("mg_fan_face_wait"), scenes::SpriteFor("mg_fan_face_happy")};
    auto& face = w.CreateObject("Face", &o).AddComponent<tr::SpriteRenderer>();
    fan->faceRenderer = face.RefTo(&face);
    auto& sig = w.CreateObject("Signature", &o).AddComponent<tr::SpriteRenderer>();
    fan->signatureRenderer = sig.RefTo(&sig);
  }};
  static constexpr tr::Vec2 kOn{0.2f, -0.5f};
  // Plays until the fan's entry has made it tappable.
  void WaitForFan() {
    // The entry runs before Go, so a case can meet a waiting fan while play has not begun. The
    // limit of 120 steps turns an entry that never finishes into a failure, not an endless loop.
    for (int i = 0; i < 120 && !fan->canTap; ++i) rig.tw.Step();
    ASSERT_TRUE(fan->canTap);
  }
};

TEST(MinigameFan, OnlyATapOnTheWaitingFanWhilePlayingSignsIt) {
  struct Case {
    const char* name;
    bool playing, transition, twoFingers, signedAlready;
    tr::Vec2 at;
    int points;
  };
  const Case cases[] = {
      {"a tap on the waiting fan", true, false, false, false, FanRig::kOn, 5},
      {"a second tap on the signed fan", true, false, false, true, FanRig::kOn, 0},
      {"a tap beside the fan", true, false, false, false, {-0.6f, -0.5f}, 0},
      {"a tap with another finger down", true, false, true, false, FanRig::kOn, 0},
      {"a tap during \"READY?\"", false, false, false, false, FanRig::kOn, 0},
      {"a tap during a transition", true, true, false, false, FanRig::kOn, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FanRig r;
    r.WaitForFan();
    // Without Go the fan is already tappable, so the "READY?" case shows that the state of play
    // alone refuses the tap.
    if (c.playing) r.rig.Go();
    r.rig.tw.master->run.transitionInProgress = c.transition;
    if (c.signedAlready) {
      r.rig.Tap(FanRig::kOn);
      ASSERT_EQ(r.rig.Score(), 5);
      // Takes back the first autograph's 5, so that the points checked below come from the second
      // tap alone.
      r.rig.tw.master->run.score = 0;
    }
    // This finger is never lifted, so the tap under test arrives as the second one down.
    if (c.twoFingers) r.rig.Finger(7, tr::TouchPhase::Began, {100, 100});
    r.rig.Tap(c.at);
    EXPECT_EQ(r.rig.Score(), c.points);
    const bool signedNow = c.points > 0;
    // Tappable afterwards only if neither this tap nor an earlier one signed the fan; a refused
    // tap must leave it waiting.
    EXPECT_EQ(r.fan->canTap, !signedNow && !c.signedAlready);
    // The first tap already left the signature and the happy face, which signedNow, false here,
    // would deny.
    if (c.signedAlready) continue;
    EXPECT_EQ(r.fan->signatureRenderer->Enabled(), signedNow);
    EXPECT_EQ(r.fan->faceRenderer->sprite == r.fan->face[1], signedNow);
  }
}

TEST(MinigameFan, TheExitTurnsTheFanIntoTheNextOneAndBringsItBack) {
  FanRig r;
  r.WaitForFan();
  r.rig.Go();
  r.rig.Tap(FanRig::kOn);
  ASSERT_EQ(r.rig.Score(), 5);
  auto* anim = r.fan->Obj().GetComponent<tr::SpriteAnimator>();
  EXPECT_EQ(anim->CurrentState(), MinigameFan::kAnimOut);
  // ResetSelf comes before BecomeTappable: the next fan arrives unsigned, with the waiting face.
  bool reset = false;
  // The tap left the happy face on, so the first frame with the waiting face marks the reset.
  // Checking canTap in that same frame proves that the reset comes first.
  for (int i = 0; i < 120 && !r.fan->canTap; ++i) {
    r.rig.tw.Step();
    if (!reset && r.fan->faceRenderer->sprite == r.fan->face[0]) {
      reset = true;
      EXPECT_FALSE(r.fan->signatureRenderer->Enabled());
      EXPECT_FALSE(r.fan->canTap);
    }
  }
  EXPECT_TRUE(reset);
  ASSERT_TRUE(r.fan->canTap);
  r.rig.Tap(FanRig::kOn);
  EXPECT_EQ(r.rig.Score(), 10);
}

// ---------------------------------------------------------------- phone

struct PhoneRig {
  MinigamePhone* phone = nullptr;
  tr::UiText* text = nullptr;
  tr::SceneObject* hand = nullptr;
  // As in FanRig, the pointers above come first because building the rig fills them in.
  MinigameRig rig{[this](tr::World& w, MinigameMaster& mm) {
    tr::SceneObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<tr::Canvas>();
    tr::SceneObject& t = w.CreateObject("PhoneText", &canvas);
    t.AddComponent<tr::UiRect>();
    text = &t.AddComponent<tr::UiText>();
    // Stale text on purpose: the first check of the typing test then proves that the phone clears
    // it, not that it began empty.
    text->text = "left over from the scene";
    hand = &w.CreateObject("Hand");
    hand->localPosition = {0.1f, -1.1f, 0};
    tr::SceneObject& o = w.CreateObject("Phone");
    phone = &o.AddComponent<MinigamePhone>();
    phone->minigameMaster = mm.RefTo(&mm);
    phone->phoneText = text->RefTo(text);
    phone->hand = hand->RefTo();
  }};
};

TEST(MinigamePhone, TapsTypeTheMessageNeverEndingOnASpace) {
  PhoneRig r;
  EXPECT_EQ(r.text->text, "");
  r.rig.Go();
  // Pins the message, so that the strings expected below are known.
  r.phone->blurpIndex = 0;  // "I'm on my way, ..."
  const char* const afterEachTap[] = {"I", "I'", "I'm", "I'm o", "I'm on", "I'm on m", "I'm on my"};
  // Counts the characters of the message used up, spaces included: the fourth tap takes the space
  // and the "o" together, so the index goes from 3 to 5.
  const int letterIndex[] = {1, 2, 3, 5, 6, 8, 9};
  for (size_t i = 0; i < std::size(afterEachTap); ++i) {
    r.rig.Tap({0, 0});
    EXPECT_EQ(r.text->text, afterEachTap[i]);
    EXPECT_EQ(r.phone->letterIndex, letterIndex[i]);
    EXPECT_EQ(r.rig.Score(), 5 * static_cast<int>(i + 1));
  }
  // The hand hops to a key within the key pad.
  EXPECT_GE(r.phone->xdest, -0.18f);
  EXPECT_LE(r.phone->xdest, 0.48f);
  EXPECT_GE(r.phone->ydest, -1.25f);
  EXPECT_LE(r.phone->ydest, -1.043f);
}

// Each message starts one letter short of its end: the first tap completes it and three more find
// nothing left to type, yet all four score, 4 * 5 = 20.
TEST(MinigamePhone, TapsAfterTheWholeMessageStillScoreAndTypeNothing) {
  for (int m = 0; m < 5; ++m) {
    SCOPED_TRACE(m);
    const std::string& message = MinigamePhone::Messages()[static_cast<size_t>(m)];
    ASSERT_NE(message.back(), ' ');  // the typing rule relies on it
    PhoneRig r;
    r.rig.Go();
    r.phone->blurpIndex = m;
    r.phone->letterIndex = static_cast<int>(message.size()) - 1;
    r.rig.Tap({0, 0});
    // Only the last letter shows, because a tap adds to the text on screen and does not rebuild it
    // from letterIndex.
    EXPECT_EQ(r.text->text, std::string(1, message.back()));
    for (int i = 0; i < 3; ++i) r.rig.Tap({0, 0});
    EXPECT_EQ(r.text->text, std::string(1, message.back()));
    EXPECT_EQ(r.phone->letterIndex, static_cast<int>(message.size()));
    EXPECT_EQ(r.rig.Score(), 20);
  }
}

TEST(MinigamePhone, TapsDuringReadyOrATransitionOrWithTwoFingersTypeNothing) {
  // Case 0 stays in "READY?", case 1 is in play during a transition, and case 2 is in play with
  // another finger held, so each has a single reason to refuse the tap.
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    PhoneRig r;
    if (c > 0) r.rig.Go();
    r.rig.tw.master->run.transitionInProgress = c == 1;
    if (c == 2) r.rig.Finger(5, tr::TouchPhase::Began, {10, 10});
    r.rig.Tap({0, 0});
    EXPECT_EQ(r.text->text, "");
    EXPECT_EQ(r.phone->letterIndex, 0);
    EXPECT_EQ(r.rig.Score(), 0);
  }
}

// ---------------------------------------------------------------- music

struct MusicRig {
  MinigamePlaymusic* music = nullptr;
  tr::SpriteRenderer* bar = nullptr;
  tr::SceneObject* disc = nullptr;
  tr::SceneObject* machine = nullptr;
  MinigameRig rig{[this](tr::World& w, MinigameMaster& mm) {
    machine = &w.CreateObject("Machine");
    // The height at rest: a tap lifts the machine to -0.075, and the end of the capping test
    // expects it back near -0.1.
    machine->localPosition = {0, -0.1f, 0};
    disc = &w.CreateObject("Disc", machine);
    tr::SceneObject& b = w.CreateObject("Bar");
    bar = &b.AddComponent<tr::SpriteRenderer>();
    bar->sprite = scenes::SpriteFor("mg_dj_bar");
    tr::SceneObject& hand = w.CreateObject("Hand");
    hand.AddComponent<tr::SpriteRenderer>();
    auto& anim = scenes::AddAnimator(hand, {"Anim_dj_hand_idle", MinigamePlaymusic::kAnimHand});
    tr::SceneObject& o = w.CreateObject("Music");
    music = &o.AddComponent<MinigamePlaymusic>();
    music->minigameMaster = mm.RefTo(&mm);
    music->volumeBar = bar->RefTo(bar);
    music->disc = disc->RefTo();
    music->machine = machine->RefTo();
    music->hand1 = anim.RefTo(&anim);
  }};
};

TEST(MinigamePlaymusic, TenQuickTapsCapTheBarAndTheDiscNeverTurnsFasterThanTwenty) {
  MusicRig r;
  r.rig.Go();
  float turned = r.disc->localRotation;
  // Each round is two frames, finger down and finger up. The turn is measured over each frame
  // separately, so the limit of 20 holds on the release as well as on the tap.
  for (int i = 0; i < 10; ++i) {
    r.rig.Finger(0, tr::TouchPhase::Began, {900, 100});
    r.rig.tw.Step();
    EXPECT_EQ(r.music->hand1->CurrentState(), MinigamePlaymusic::kAnimHand);
    EXPECT_FLOAT_EQ(r.machine->Position().y, -0.075f);
    EXPECT_LE(r.disc->localRotation - turned, 20.0f);
    turned = r.disc->localRotation;
    r.rig.Finger(0, tr::TouchPhase::Ended, {900, 100});
    r.rig.tw.Step();
    EXPECT_LE(r.disc->localRotation - turned, 20.0f);
    turned = r.disc->localRotation;
  }
  // The tenth tap's frame: decayed by one step, then raised to the cap.
  r.rig.Finger(0, tr::TouchPhase::Began, {900, 100});
  r.rig.tw.Step();
  EXPECT_FLOAT_EQ(r.music->volume, MinigamePlaymusic::kVolumeMax);
  // Ten taps in the loop and the one after it: 11 * 5 = 55. Taps keep scoring with the bar at its
  // cap.
  EXPECT_EQ(r.rig.Score(), 55);
  // Left alone, everything runs down and the machine settles.
  r.rig.tw.Step(240);
  // Exact zeros: the run-down has to stop at 0, neither passing below it nor leaving a remainder,
  // and the bar is hidden once there is no volume.
  EXPECT_EQ(r.music->volume, 0);
  EXPECT_EQ(r.music->discSpeed, 0);
  EXPECT_FALSE(r.bar->Enabled());
  EXPECT_LE(r.machine->Position().y, -0.1f + 1e-6f);
  // The machine may come to rest slightly below its starting height, by less than 0.01.
  EXPECT_GT(r.machine->Position().y, -0.11f);
}

TEST(MinigamePlaymusic, ATapDuringReadyMovesNothingAndScoresNothing) {
  MusicRig r;
  // Go is never called, so all five taps fall within "READY?".
  for (int i = 0; i < 5; ++i) r.rig.Tap({0, 0});
  EXPECT_EQ(r.music->volume, 0);
  EXPECT_EQ(r.music->discSpeed, 0);
  EXPECT_EQ(r.disc->localRotation, 0);
  EXPECT_NE(r.music->hand1->CurrentState(), MinigamePlaymusic::kAnimHand);
  EXPECT_EQ(r.rig.Score(), 0);
}

}  // namespace
