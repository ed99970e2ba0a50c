// A whole boss level played by a scripted player who only presses the jump and beam buttons: it
// watches the screen (positions and speeds, as a person sees them), jumps the cannonballs it
// would otherwise run into and fires when no ball is in the shot's way. Its presses are written
// down as a simulator script, and the simulator, replaying them, must reach the minigame of
// level 11.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "boss/Boss.h"
#include "boss/Cannonball.h"
#include "boss/CannonballRoll.h"
#include "game/Master.h"
#include "platform/Random.h"
#include "platform/headless/HeadlessBackend.h"
#include "run/Player.h"
#include "session/Fields.h"
#include "session/Script.h"

namespace {

constexpr float kDt = 16666667 / 1e9f;  // the simulator's frame at 60 per second
constexpr float kHeroHalfW = 0.11f, kHeroHalfH = 0.23f, kHeroBoxLift = 0.25f;
constexpr float kBallR = 0.095f;
constexpr float kBossHalfW = 0.31f;

// What the player sees of a ball, and how it will move.
struct BallView {
  float x, y, yspeed, ystart, jumpspeed, roll;
  bool onGround;
  void Step(float street) {
    if (!onGround) yspeed -= 0.12f * kDt;
    if (y > ystart) {
      onGround = false;
    } else if (!onGround) {
      y = ystart + 0.01f;
      yspeed = jumpspeed;
    }
    y += yspeed * 60 * kDt;
    x -= (street + roll) * 60 * kDt;
  }
};

// The hero's own jump, as the player knows it from playing: press, hold for a while, release.
struct HeroMotion {
  float y, yspeed, ystart, floatTimer;
  bool onGround, held;
  void Press() {
    if (!onGround) return;
    yspeed = 0.06f;
    floatTimer = 30;
    held = true;
  }
  void Release() {
    held = false;
    floatTimer = 0;
    if (yspeed > 0) yspeed /= 2;
  }
  void Step() {
    if (!onGround) {
      if (held && floatTimer > 0) {
        yspeed = std::clamp(yspeed - 0.18f * kDt, 0.0f, 1.0f);
        floatTimer -= 60 * kDt;
      } else {
        yspeed -= 0.18f * kDt;
      }
    }
    if (y + yspeed > ystart) {
      onGround = false;
    } else if (!onGround) {
      onGround = true;
      y = ystart;
      yspeed = 0;
    }
    y += yspeed * 60 * kDt;
  }
};

bool Touches(float heroX, float heroY, const BallView& b) {
  const float cx = std::clamp(b.x, heroX - kHeroHalfW, heroX + kHeroHalfW);
  const float cy = std::clamp(b.y, heroY + kHeroBoxLift - kHeroHalfH, heroY + kHeroBoxLift + kHeroHalfH);
  return (b.x - cx) * (b.x - cx) + (b.y - cy) * (b.y - cy) <= kBallR * kBallR * 1.6f;  // a margin for safety
}

struct ScriptedPlayer {
  tr::World& w;
  std::vector<std::string> lines;
  int holdLeft = -1;  // frames until the jump button is let go
  int beamRelease = -1;

  std::vector<BallView> Balls() const {
    std::vector<BallView> out;
    for (tr::Component* c : w.AllComponents())
      if (auto* b = dynamic_cast<Cannonball*>(c); b && b->Obj().ActiveInHierarchy()) {
        const tr::Vec3 p = b->Obj().Position();
        auto* roll = b->Obj().GetComponentInParent<CannonballRoll>();
        BallView v{p.x, p.y, b->yspeed, b->ystart, b->jumpspeed, roll ? roll->xspeed : 0, b->onGround};
        if (b->ystart == 0) {  // just fired: it starts 0.5 above where it is
          v.ystart = p.y;
          v.y = p.y + 0.5f;
        }
        out.push_back(v);
      }
    return out;
  }

  // Frames until the hero is hit, doing `plan` (hold frames; -1: stay on the ground), up to `horizon`.
  int FirstHit(const Player& p, std::vector<BallView> balls, float street, int hold, int horizon) const {
    HeroMotion h{p.Obj().Position().y, p.yspeed, p.ystart, p.floatTimer, p.onGround, p.jumpHeld};
    const float x = p.Obj().Position().x;
    if (hold >= 0) h.Press();
    for (int f = 1; f <= horizon; ++f) {
      if (hold >= 0 && f == hold + 1) h.Release();
      h.Step();
      for (BallView& b : balls) {
        b.Step(street);
        if (Touches(x, h.y, b)) return f;
      }
    }
    return horizon + 1;
  }

  // The shot leaves 15 frames after the press from where the hero then is; is its way clear?
  bool ShotClear(const Player& p, std::vector<BallView> balls, float street, float bossX) const {
    const float x0 = p.Obj().Position().x + 0.16f, y = p.Obj().Position().y + 0.16f;
    for (int f = 1; f <= 15; ++f)
      for (BallView& b : balls) b.Step(street);
    for (float head = x0; head < bossX - kBossHalfW; head += 0.1f) {
      for (BallView& b : balls) {
        b.Step(street);
        if (std::fabs(b.x - (head - 0.08f)) < 0.1f + kBallR + 0.05f && std::fabs(b.y - y) < 0.06f + kBallR + 0.05f) return false;
      }
    }
    return true;
  }

  void Act(int frame, const std::string& action, const std::string& button) {
    lines.push_back(R"({"frame": )" + std::to_string(frame) + R"(, ")" + action + R"(": ")" + button + R"("})");
    app::Script s;
    ASSERT_EQ(app::ParseScriptLine(lines.back(), static_cast<int>(lines.size()), s), "");
    ASSERT_EQ(app::ApplyStep(w, s.steps.front()), "");
  }

  void Decide(int frame) {
    Master* m = Master::instance.get();
    auto* p = m ? dynamic_cast<Player*>(m->currentPlayer.get()) : nullptr;
    if (!p || !p->Obj().ActiveInHierarchy()) return;
    if (holdLeft > 0 && --holdLeft == 0) Act(frame, "release", "ButtonJump");
    if (beamRelease == frame) Act(frame, "release", "ButtonBeam");
    const float street = m->run.streetSpeed;
    const std::vector<BallView> balls = Balls();

    if (p->onGround && holdLeft <= 0) {
      constexpr int kHorizon = 70;
      const int stay = FirstHit(*p, balls, street, -1, kHorizon);
      if (stay <= kHorizon) {
        // Jump now only if that is safe, trying a full float, a jump and a hop; else wait.
        int best = -1, bestHit = stay;
        for (int hold : {40, 14, 6, 1}) {
          const int hit = FirstHit(*p, balls, street, hold, kHorizon);
          if (hit > bestHit) best = hold, bestHit = hit;
        }
        if (best >= 0 && (bestHit > kHorizon || stay <= 3)) {
          Act(frame, "press", "ButtonJump");
          holdLeft = best;
        }
      }
    }

    Boss* boss = nullptr;
    for (tr::Component* c : w.AllComponents())
      if (auto* b = dynamic_cast<Boss*>(c)) boss = b;
    const bool fighting = boss && boss->Obj().ActiveInHierarchy() && !boss->move && !boss->dead;
    if (fighting && m->run.beamCooldown <= 0 && !p->shooting && p->inviFrames < 50 && p->onGround && holdLeft <= 0 &&
        FirstHit(*p, balls, street, -1, 20) > 20 && ShotClear(*p, balls, street, boss->Obj().Position().x)) {
      Act(frame, "press", "ButtonBeam");
      beamRelease = frame + 2;
    }
  }
};

std::string Sim(const std::string& args) {
  const std::string cmd = std::string(TR_TAMURUN_EXE) + " sim " + args + " 2>&1";
  std::string out;
  FILE* f = ::popen(cmd.c_str(), "r");
  if (!f) return out;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
  EXPECT_EQ(::pclose(f), 0) << cmd << "\n" << out.substr(0, 400);
  return out;
}

TEST(BossFight, APlayerWhoJumpsTheBallsAndShootsBetweenThemBeatsLevelTenAndGoesOnToTheMinigame) {
  const std::string dir = (std::filesystem::temp_directory_path() / ("tr-bossfight-" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);

  // Booted as `tamurun sim --set Master.stage=10 --scene Scene_run` boots.
  tr::World world;
  app::Prepare(world, dir);
  tr::Random::Seed(1);
  world.LoadScene("Scene_title");
  app::FieldSets sets;
  ASSERT_EQ(app::ParseSets({{"Master.stage", "10"}}, sets), "");
  ASSERT_EQ(app::ApplySets(world, sets), "");
  world.LoadScene("Scene_run");
  tr::headless::HeadlessBackend backend(60);

  ScriptedPlayer player{world, {}};
  int frames = 0, hits = 0, bossOver = 0, completed = 0;
  float lastHp = 0;
  for (int f = 1; f <= 4000 && world.SceneName() != "Scene_minigame"; ++f) {
    player.Decide(f);
    backend.Step(world);
    frames = f;
    const Master& m = *Master::instance;
    if (m.run.bossHp < lastHp - 0.001f) ++hits;
    lastHp = m.run.bossHp;
    if (!bossOver && !m.run.boss) bossOver = f;
    if (!completed && world.SceneName() == "Scene_run" && !m.run.move && !m.run.gameOver) completed = f;
  }
  ASSERT_EQ(world.SceneName(), "Scene_minigame") << "the boss still stands after " << frames << " frames";
  EXPECT_EQ(Master::instance->run.stage, 11);
  EXPECT_EQ(hits, 7);
  EXPECT_EQ(Master::instance->run.enemiesDefeated, 1);
  // 400 from the death chain, less 5 for each hit the hero took.
  EXPECT_EQ(Master::instance->run.score, 400 - 5 * (6 - Master::instance->run.hp));
  // The level completes about 3.3 s after the final blast (the timer runs again from 0.1).
  EXPECT_NEAR(completed - bossOver, 200, 2);
  EXPECT_GT(Master::instance->run.hp, 1) << "a careful player wins with health to spare";
  const int inProcessHp = Master::instance->run.hp;

  const std::string script = dir + "/fight.jsonl";
  {
    std::ofstream out(script);
    for (const std::string& l : player.lines) out << l << "\n";
  }
  const std::string trace = Sim("--data-dir " + dir + " --set Master.stage=10 --scene Scene_run --frames " +
                                std::to_string(frames) + " --script " + script + " --trace Master.stage,Master.hp,Master.bossHp");
  std::istringstream in(trace);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  EXPECT_EQ(last, std::to_string(frames) + ",Scene_minigame,11," + std::to_string(inProcessHp) + ",0.0");
  std::filesystem::remove_all(dir);
}

}  // namespace
