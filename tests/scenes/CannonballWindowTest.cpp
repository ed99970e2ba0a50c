// How long a player has to read a cannonball and act on it, at every boss level. A bot that knows
// the ball's kind finds, in the whole game, the last frame at which the right answer (a jump, or
// staying on the ground) still saves the hero; the time from the ball's launch, when its look
// already tells its kind, to that frame is the player's window. It must be 0.35 s at least.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/App.h"
#include "boss/Boss.h"
#include "boss/Cannonball.h"
#include "game/Master.h"
#include "hud/Statdrawer.h"
#include "platform/Random.h"
#include "run/Player.h"

namespace {

constexpr std::int64_t kFrameNs = 16666667;
constexpr int kHolds[] = {1, 12, 40};  // a hop, a jump, a full float
constexpr int kNoJump = -1;
constexpr int kMinWindowFrames = 21;  // 0.35 s at 60 frames per second

struct Outcome {
  bool hurt = false;
  int at = 0;  // frames after the launch: the hit, or the ball gone past
};

class Trial {
 public:
  explicit Trial(const std::string& dir) : dir_(dir) {}

  // The first ball of a fight at `level`, of `kind`; the hero presses jump `jumpAt` frames after
  // its launch (kNoJump: never) and holds it `hold` frames.
  Outcome Run(int level, int kind, int jumpAt, int hold) const {
    tr::World w;
    app::Prepare(w, dir_);
    tr::Random::Seed(5);
    w.LoadScene("Scene_title");
    Master* m = Master::instance.get();
    m->run.stage = level;
    m->options.optionsSounds = m->options.optionsMusic = 0;
    w.LoadScene("Scene_run");
    w.Frame(kFrameNs);
    // Straight to the fight: the boss at its place with a full bar.
    auto* hud = w.FindFirst<Statdrawer>();
    hud->StopSequence("BossIntro");
    auto* boss = dynamic_cast<Boss*>(hud->bossItself.get());
    m->run.bossHp = 1;
    boss->Obj().localPosition.x = 1.2f;
    boss->Activate();
    int launch = -1;
    const int hp = m->run.hp;
    const std::string look = boss->ballStates.at(static_cast<std::size_t>(kind));
    for (int f = 0; f < 600; ++f) {
      const bool charging = boss->nextBall >= 0;
      if (charging) boss->nextBall = kind;
      if (launch >= 0 && jumpAt != kNoJump) {
        if (f == launch + jumpAt) Push(w, "press");
        if (f == launch + jumpAt + hold) Push(w, "release");
      }
      w.Frame(kFrameNs);
      // Through the charge, the coming kind shows in the cannon's mouth.
      if (charging && boss->nextBall >= 0) {
        EXPECT_TRUE(boss->chargeBall->IsInState(look)) << f;
      }
      if (m->run.hp < hp) return {true, f - launch};
      Cannonball* ball = w.FindFirst<Cannonball>();
      if (launch < 0 && ball) {
        launch = f;
        EXPECT_TRUE(ball->Obj().GetComponent<tr::SpriteAnimator>()->IsInState(look)) << "a ball shows its kind from its launch";
        EXPECT_FALSE(boss->chargeBall->Obj().ActiveSelf());
      }
      auto* hero = dynamic_cast<Player*>(m->currentPlayer.get());
      if (launch >= 0 && (!ball || ball->Obj().Position().x < hero->Obj().Position().x - 0.6f)) return {false, f - launch};
    }
    ADD_FAILURE() << "no ball came at level " << level;
    return {};
  }

 private:
  static void Push(tr::World& w, const char* action) {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Button;
    e.name = "ButtonJump";
    e.action = action;
    w.PushInput(e);
  }
  std::string dir_;
};

TEST(CannonballWindow, EveryKindCanBeReadAndAnsweredInTimeAtEveryBossLevel) {
  const std::string dir = (std::filesystem::temp_directory_path() / ("tr-balls-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(dir);
  const Trial trial(dir);
  std::printf("level  kind  answer  last-frame  window-from-launch  from-charge\n");
  for (int level = 10; level <= 100; level += 10) {
    for (int kind = 0; kind < 3; ++kind) {
      const Outcome stand = trial.Run(level, kind, kNoJump, 0);
      int last = 0;
      if (!stand.hurt) {
        // Standing saves: the player must know before the last frame at which a jump still hurts.
        for (int t = stand.at; t >= 1 && last == 0; --t)
          for (int hold : kHolds)
            if (trial.Run(level, kind, t, hold).hurt) last = t;
      } else {
        // A jump is needed: the last frame at which one still clears the ball.
        for (int t = stand.at; t >= 1 && last == 0; --t)
          for (int hold : kHolds)
            if (last == 0 && !trial.Run(level, kind, t, hold).hurt) last = t;
      }
      std::printf("%5d  %4d  %6s  %10d  %17.2fs  %10.2fs\n", level, kind, stand.hurt ? "jump" : "stand", last, last / 60.0,
                  (last + 30) / 60.0);
      if (stand.hurt) {
        EXPECT_GT(last, 0) << "no jump clears kind " << kind << " at level " << level;
      }
      EXPECT_GE(last, kMinWindowFrames) << "kind " << kind << " at level " << level;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
