// Every screen's buttons can be hit by a thumb: each touch area at least 44 pt (88 canvas units)
// each way, and neighbours' areas at least 16 units apart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/App.h"
#include "game/Master.h"
#include "game/PauseMenu.h"
#include "hud/Statdrawer.h"
#include "minigames/MinigameMaster.h"
#include "platform/Ui.h"
#include "title/Title.h"

namespace {

constexpr std::int64_t kFrameNs = 16666667;
constexpr float kGap = 16;

struct Target {
  std::string name;
  tr::UiRect::Box box;
};

// What a finger can press now: live buttons with something to do (a blocker does nothing) and
// text fields. A paused world's frozen buttons take no touch.
std::vector<Target> Targets(const tr::World& w, float& k) {
  std::vector<Target> out;
  k = 1;
  for (tr::Component* c : w.AllComponents()) {
    tr::UiRect::Box box;
    if (auto* b = dynamic_cast<tr::UiButton*>(c)) {
      if (!b->interactable || !b->IsActiveAndEnabled() || !(b->onClick || b->onPress || b->onRelease)) continue;
      if (w.Paused() && !w.RunsObject(b->Obj())) continue;
      box = b->TouchBox();
    } else if (auto* in = dynamic_cast<tr::UiInput*>(c)) {
      if (!in->interactable || !in->IsActiveAndEnabled()) continue;
      box = in->TouchBox();
    } else {
      continue;
    }
    if (const auto* cv = c->Obj().GetComponentInParent<tr::Canvas>()) k = cv->scaleFactor;
    const tr::Vec3 s = c->Obj().localScale;
    if (box.w <= 0 || box.h <= 0 || s.x == 0 || s.y == 0) continue;  // shrunk away: nothing to touch
    // Only what lies on the screen can be touched.
    const float x0 = std::max(box.x, 0.0f), y0 = std::max(box.y, 0.0f);
    const float x1 = std::min(box.x + box.w, tr::kCanvasWidth * k), y1 = std::min(box.y + box.h, tr::kCanvasHeight * k);
    box = {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    out.push_back({c->Obj().name, box});
  }
  return out;
}

// The figures a screen breaks, one line for each.
std::string Faults(const tr::World& w, const std::string& screen) {
  float k = 1;
  const std::vector<Target> ts = Targets(w, k);
  std::string faults;
  const float least = tr::kLeastTouch.x * k - 0.01f, gap = kGap * k - 0.01f;
  for (size_t i = 0; i < ts.size(); ++i) {
    const auto& a = ts[i].box;
    if (a.w < least || a.h < least)
      faults += screen + ": " + ts[i].name + " touch area " + std::to_string(a.w / k) + "x" + std::to_string(a.h / k) + "\n";
    for (size_t j = i + 1; j < ts.size(); ++j) {
      const auto& b = ts[j].box;
      // One inside the other is a dialog over its backdrop, not two neighbours.
      const bool aInB = a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
      const bool bInA = b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
      if (aInB || bInA) continue;
      const float dx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
      const float dy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
      if (std::max(dx, dy) < gap)
        faults +=
            screen + ": " + ts[i].name + " and " + ts[j].name + " stand " + std::to_string(std::max(dx, dy) / k) + " apart\n";
    }
  }
  return faults;
}

void Step(tr::World& w, int frames) {
  for (int i = 0; i < frames; ++i) w.Frame(kFrameNs);
}

void Push(tr::World& w, tr::InputEvent e) {
  w.PushInput(std::move(e));
  Step(w, 1);
}

tr::InputEvent Click(const char* button) {
  tr::InputEvent e;
  e.kind = tr::InputEvent::Kind::Button;
  e.name = button;
  e.action = "click";
  return e;
}

tr::InputEvent Key(const char* key, bool down) {
  tr::InputEvent e;
  e.kind = tr::InputEvent::Kind::Key;
  e.name = key;
  e.down = down;
  return e;
}

class TouchTargetsTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = ::testing::TempDir() + "touch-targets-" + std::to_string(::getpid()); }
  // The title with everything it can offer: the secret code's button, the score tabs.
  void Title(tr::World& w) const {
    app::Prepare(w, dir_);
    w.LoadScene("Scene_title");
    Master::instance->title.secretWinner = true;
    Step(w, 90);
    if (auto* t = w.FindFirst<::Title>())
      for (const auto& c : t->scoresControls)
        if (c) c->SetActive(true);
  }
  std::string dir_;
  int screens_ = 0;
  std::string faults_;
  void Check(const tr::World& w, const std::string& screen) {
    float k = 1;
    EXPECT_FALSE(Targets(w, k).empty()) << screen << " has nothing to press";
    faults_ += Faults(w, screen);
    ++screens_;
  }
};

TEST_F(TouchTargetsTest, EveryScreenHasThumbSizedTargetsApart) {
  {
    tr::World w;
    Title(w);
    Check(w, "title");
  }
  for (const char* page : {"ButtonMenu1", "ButtonMenu2", "ButtonMenu3", "ButtonMenu4"}) {
    tr::World w;
    Title(w);
    Push(w, Click(page));
    Step(w, 90);
    Check(w, std::string("title page of ") + page);
  }
  {
    tr::World w;
    Title(w);
    Master::instance->run.stage = 4;
    w.LoadScene("Scene_run");
    Step(w, 30);
    Check(w, "run");
    Push(w, Key("escape", true));
    Push(w, Key("escape", false));
    Step(w, 10);
    ASSERT_TRUE(PauseMenu::instance && PauseMenu::instance->paused);
    Check(w, "pause menu");
    Push(w, Click("ButtonGiveUp"));
    Step(w, 10);
    Check(w, "pause menu's question");
  }
  {
    tr::World w;
    Title(w);
    w.LoadScene("Scene_run");
    Step(w, 2);
    auto* hud = w.FindFirst<Statdrawer>();
    ASSERT_TRUE(hud);
    hud->GameOver(false);
    Step(w, 60);
    Check(w, "continue offer");
    hud->GameOver(true);
    Step(w, 210);
    Check(w, "final statistics");
    if (hud->CanSubmit()) {
      Push(w, Click("ButtonOk"));
      Step(w, 30);
      Check(w, "score entry");
    }
  }
  for (int n = 0; n < kMinigameCount; ++n) {
    tr::World w;
    Title(w);
    Master::instance->run.allMinigames = {n};
    w.LoadScene("Scene_minigame");
    Step(w, 200);  // past its ready count
    Check(w, "minigame " + std::to_string(n));
  }
  EXPECT_EQ(screens_, 11 + kMinigameCount);
  EXPECT_EQ(faults_, "");
}

}  // namespace
