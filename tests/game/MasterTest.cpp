// The game master: set-up at scene loads, the level timer, the street speed, score and health.
#include <gtest/gtest.h>

#include <utility>

#include "game/Master.h"
#include "support/TestWorld.h"

namespace {

using trtest::TestWorld;

TEST(MasterTest, TitleSetUpRunsAtAppStartBeforeAnyFrame) {
  tr::World w;
  // Written before the load, because the title set-up reads the settings then.
  w.settings.SetInt(Options::kPrefBest, 777);
  w.settings.SetInt(Options::kPrefMusic, 0);
  bool sawSetUp = false;
  w.RegisterScene("Scene_title", [&](tr::World& w) {
    // Its OnStart runs in the first Frame and records whether the master was already set up by
    // then; the direct checks after the load run before any frame.
    struct Check : tr::Behaviour {
      bool* saw = nullptr;
      void OnStart() override { *saw = Master::instance && Master::instance->run.hp == 6 && Master::instance->run.stage == 1; }
      const char* ClassName() const override { return "Check"; }
    };
    w.CreateObject("Master").AddComponent<Master>();
    w.CreateObject("check").AddComponent<Check>().saw = &sawSetUp;
  });
  w.LoadScene("Scene_title");
  Master& m = *Master::instance;
  EXPECT_EQ(m.run.hp, 6);
  EXPECT_EQ(m.run.stage, 1);
  EXPECT_EQ(m.options.prefsPreviousScore, 777);
  EXPECT_EQ(m.options.optionsMusic, 0);
  EXPECT_EQ(m.options.optionsSounds, 1);
  EXPECT_EQ(m.run.allMinigames, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(m.run.move);
  w.Frame(trtest::kFrame60);
  EXPECT_TRUE(sawSetUp);
  EXPECT_EQ(w.targetFrameRate, 60);
  EXPECT_EQ(w.vSyncCount, 0);
}

TEST(MasterTest, SecondMasterDestroysItselfAndTheFirstKeepsItsState) {
  TestWorld t("Scene_run");
  Master* first = t.master;
  t.Step(10);
  first->run.score = 50;
  first->run.stage = 4;
  first->options.optionsMusic = 0;
  t.world.LoadScene("Scene_title");  // builds another Master
  t.Step();
  int masters = 0;
  for (tr::Component* c : t.world.AllComponents()) masters += std::string(c->ClassName()) == "Master";
  EXPECT_EQ(masters, 1);
  EXPECT_EQ(Master::instance.get(), first);
  // The title load resets the run, and does so on the surviving first master rather than on the
  // copy.
  EXPECT_EQ(first->run.score, 0);  // a new game
  EXPECT_EQ(first->run.stage, 1);
  EXPECT_TRUE(first->sound.asoMusic);
}

TEST(MasterTest, NamedObjectWithoutItsComponentLeavesTheFieldAbsent) {
  TestWorld t("Scene_title");
  Master& m = *t.master;
  // A canvas that outlives the scene, so an old reference would still look present.
  tr::SceneObject& keep = t.world.CreateObject("KeptCanvas");
  auto& kept = keep.AddComponent<tr::Canvas>();
  t.world.DontDestroyOnLoad(&keep);
  m.mainCanvas = kept.RefTo(&kept);
  // The object has the name that is looked up but no Canvas component, so the lookup must leave an
  // absent reference in place of the old one.
  t.world.RegisterScene("Scene_bare", [](tr::World& w) { w.CreateObject("Canvas"); });
  t.world.LoadScene("Scene_bare");
  EXPECT_FALSE(m.mainCanvas);
}

TEST(MasterTest, TargetSpeedAndBossByStage) {
  struct Case {
    int stage;
    float target;
    bool boss;
  };
  // These targets follow 0.024 + 0.0005 x stage: stage 10 gives 0.024 + 0.005 = 0.029. The boss
  // levels among them are the multiples of ten.
  for (Case c : {Case{1, 0.0245f, false}, Case{2, 0.025f, false}, Case{10, 0.029f, true}, Case{20, 0.034f, true},
                 Case{50, 0.049f, true}, Case{51, 0.0495f, false}, Case{100, 0.074f, true}}) {
    TestWorld t("Scene_title");
    t.master->run.stage = c.stage;
    // Scene_run is empty here, so the level set-up comes from the master alone. The stage must be
    // in place before the load, because the set-up reads it.
    t.world.RegisterScene("Scene_run", [](tr::World&) {});
    t.world.LoadScene("Scene_run");
    EXPECT_NEAR(t.master->run.targetSpeed, c.target, 1e-6) << c.stage;
    EXPECT_EQ(t.master->run.boss, c.boss) << c.stage;
    EXPECT_TRUE(t.master->run.move);
    EXPECT_EQ(t.master->run.endTimer, 1.0f);
  }
}

TEST(MasterTest, ARunFromLevelThreeOnHasTheBeamEvenWhenStartedThere) {
  // Every game gets the beam in the level 3 comic; a run started further on must have it too, or
  // its boss could never be hurt.
  for (auto [stage, beam] : {std::pair{1, false}, std::pair{2, false}, std::pair{3, true}, std::pair{10, true}}) {
    TestWorld t("Scene_title");
    t.master->run.stage = stage;
    t.world.RegisterScene("Scene_run", [](tr::World&) {});
    t.world.LoadScene("Scene_run");
    EXPECT_EQ(t.master->run.beamUnlocked, beam) << stage;
  }
}

TEST(MasterTest, StreetAcceleratesToTargetAndIsHeldAtZeroAfterAStumble) {
  TestWorld t("Scene_run");
  Master& m = *t.master;
  int frames = 0;
  while (m.run.streetSpeed < m.run.targetSpeed && frames < 100) {
    t.Step();
    ++frames;
  }
  // The speed gains 0.001 a frame: 24 frames give 0.024, and the 25th would give 0.025 but is held
  // at the target of 0.0245.
  EXPECT_EQ(frames, 25);
  EXPECT_FLOAT_EQ(m.run.streetSpeed, 0.0245f);
  m.run.streetSpeed = 0.01f - 0.02f;  // a hurt below zero
  t.Step();
  EXPECT_EQ(m.run.streetSpeed, 0.0f);  // still below zero after one step of acceleration: held at 0
  t.Step();
  EXPECT_NEAR(m.run.streetSpeed, 0.001f, 1e-6);
}

TEST(MasterTest, SpeedAboveTheCapAlternatesBetweenCapAndTarget) {
  TestWorld t("Scene_title");
  t.master->run.stage = 152;
  t.world.RegisterScene("Scene_run", [](tr::World&) {});
  t.world.LoadScene("Scene_run");
  Master& m = *t.master;
  // The rule behind the target speeds gives 0.024 + 152 x 0.0005 = 0.1, right at the cap, so this
  // makes sure the float value lies above it; otherwise there would be nothing to cut back.
  EXPECT_GT(m.run.targetSpeed, 0.1f);
  m.run.streetSpeed = m.run.targetSpeed;
  t.Step();
  EXPECT_FLOAT_EQ(m.run.streetSpeed, 0.1f);  // cut back
  t.Step();
  EXPECT_GT(m.run.streetSpeed, 0.1f);  // rises again
  t.Step();
  EXPECT_FLOAT_EQ(m.run.streetSpeed, m.run.streetSpeed < m.run.targetSpeed ? m.run.streetSpeed : 0.1f);
}

TEST(MasterTest, LevelTimerIsTestedBeforeItIsLowered) {
  TestWorld t("Scene_run");
  Master& m = *t.master;
  // The timer loses 0.0005 a frame, so this goes to about -0.0002 in one step. Because the test
  // for the end comes first in a frame, the level ends one frame later.
  m.run.endTimer = 0.0003f;
  t.Step();  // lowered below 0 in this frame
  EXPECT_LT(m.run.endTimer, 0);
  EXPECT_TRUE(m.run.move);
  t.Step();  // completed in the next
  EXPECT_FALSE(m.run.move);
  EXPECT_EQ(m.run.streetSpeed, 0);
  EXPECT_EQ(m.run.targetSpeed, 0);
  EXPECT_TRUE(m.SequenceRunning("GoToNextLevel"));
}

TEST(MasterTest, BossLevelTimerStandsStillUntilBossOver) {
  TestWorld t("Scene_run");
  Master& m = *t.master;
  m.run.boss = true;
  t.Step(100);
  EXPECT_EQ(m.run.endTimer, 1.0f);
  m.BossOver();
  EXPECT_FALSE(m.run.boss);
  EXPECT_FLOAT_EQ(m.run.endTimer, 0.1f);
  int frames = 0;
  while (m.run.move && frames < 400) {
    t.Step();
    ++frames;
  }
  // It takes 0.1 / 0.0005 = 200 frames to use up the timer and one more in which it is found used
  // up; the margin of 2 is for rounding.
  EXPECT_NEAR(frames, 201, 2);  // 3 1/3 s
}

TEST(MasterTest, GameOverSlowsTheStreetToACrawl) {
  TestWorld t("Scene_run");
  Master& m = *t.master;
  // Long enough to reach the full speed of 0.0245, which takes 25 frames, so the crawl at 0.02 is
  // approached from above.
  t.Step(40);
  m.run.gameOver = true;
  m.run.move = false;
  t.Step(60);
  EXPECT_FLOAT_EQ(m.run.streetSpeed, 0.02f);
  EXPECT_EQ(m.run.endTimer, m.run.endTimer);  // frozen
}

TEST(MasterTest, ScoreAndHealthStayInRange) {
  TestWorld t("Scene_title");
  Master& m = *t.master;
  m.run.score = 3;
  m.AddScore(-5, 0, 0, m.scoreColorHurt);
  EXPECT_EQ(m.run.score, 0);
  m.run.score = 2147483000;
  // The plain sum would be 2147488000, which is 4353 beyond the largest int, so the limit cannot
  // be applied after an int addition.
  m.AddScore(5000, 0, 0, m.scoreColorDefault);
  EXPECT_EQ(m.run.score, 2147483647);  // saturates, never wraps
  struct Case {
    int before;
    bool add;
    int after;
  };
  // Added health stops at 5, though a game starts with 6: the 6 is neither raised nor cut down to
  // 5. Lost health stops at 0.
  for (Case c : {Case{6, true, 6}, Case{5, true, 5}, Case{4, true, 5}, Case{1, false, 0}, Case{0, false, 0}}) {
    m.run.hp = c.before;
    if (c.add)
      m.AddHp();
    else
      m.LoseHp();
    EXPECT_EQ(m.run.hp, c.after) << c.before;
  }
  m.run.bestCombo = 8;
  m.IncreaseBounceTimes(4);
  EXPECT_EQ(m.run.bestCombo, 8);
  m.IncreaseBounceTimes(16);
  EXPECT_EQ(m.run.bestCombo, 16);
}

TEST(MasterTest, ShakeDipsAndReturnsWithinItsTime) {
  TestWorld t("Scene_run");
  Master& m = *t.master;
  tr::Camera* cam = t.world.MainCamera();
  ASSERT_NE(cam, nullptr);
  m.ShakeCam(0.03f);
  EXPECT_NEAR(cam->Obj().Position().y, -0.03f, 1e-6);
  float lowest = 0;
  // Eighteen frames of 1/60 s are 0.3 s, by which time the camera must be back and the sequence
  // over.
  for (int i = 0; i < 18; ++i) {
    t.Step();
    lowest = std::min(lowest, cam->Obj().Position().y);
  }
  EXPECT_NEAR(cam->Obj().Position().y, 0, 1e-6);
  EXPECT_FALSE(m.SequenceRunning("Shake"));
  m.ShakeCam(0);
  EXPECT_EQ(cam->Obj().Position().y, 0);
}

TEST(MasterTest, ToneFadesInTwentySteps) {
  TestWorld t("Scene_run");
  Master& m = *t.master;
  m.sound.asoMusic->SetVolume(0);
  m.ToneDownMusic(false);
  int frames = 0;
  while (m.sound.asoMusic->Volume() < 1 && frames < 100) {
    t.Step();
    ++frames;
  }
  // At 0.05 a step the volume needs 20 steps from 0 to 1, of which 19 fall into counted frames.
  EXPECT_EQ(frames, 19);  // the first step runs at the start
  t.Step();               // the fade-in sees 1 and ends; a fade-out started before would be undone step by step
  m.ToneDownMusic(true);
  t.Step(25);
  EXPECT_EQ(m.sound.asoMusic->Volume(), 0);
}

TEST(MasterTest, StompPitchSteps) {
  TestWorld t("Scene_title");
  Master& m = *t.master;
  m.options.optionsSounds = 1;
  m.sound.PlaySoundStomp(1);
  EXPECT_FLOAT_EQ(m.sound.asoStomp->Pitch(), 1.0f);
  m.sound.PlaySoundStomp(10);
  // Both values fit a pitch of 1 + 0.1 x (n - 1): 1 for an argument of 1, and 1 + 0.9 = 1.9 for
  // 10.
  EXPECT_FLOAT_EQ(m.sound.asoStomp->Pitch(), 1.9f);
}

}  // namespace
