// The cutscene master: which comic a stage shows, one panel per tap, the tap that leaves for the
// run, taps ignored while the transition runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/CutsceneMaster.h"
#include "game/Transition.h"
#include "platform/audio/Mixer.h"
#include "support/TestWorld.h"

namespace {

constexpr int kComics = 4;

struct CutsceneFixture {
  trtest::TestWorld tw;
  tr::audio::Mixer mixer;
  CutsceneMaster* cm = nullptr;
  std::vector<tr::SceneObject*> comics;
  // comics[c]'s panels as built, in reading order.
  std::vector<std::vector<tr::SceneObject*>> panels;

  // Comic c gets panelCounts[c] panels; the stage is set before the scene loads.
  CutsceneFixture(int stage, std::vector<int> panelCounts) {
    tr::World& w = tw.world;
    w.mixer = &mixer;
    w.RegisterScene("Scene_run", [](tr::World&) {});
    tr::SceneObject& t = w.CreateObject("Transition");
    t.AddComponent<tr::Canvas>();
    tr::SceneObject& cover = w.CreateObject("Cover", &t);
    cover.AddComponent<tr::UiRect>();
    cover.AddComponent<tr::UiImage>();
    t.AddComponent<Transition>();
    // Runs later, from LoadScene, so panelCounts is captured by copy; the pointers it stores are
    // what the tests look at.
    w.RegisterScene("Scene_cutscene", [this, panelCounts](tr::World& sw) {
      tr::SceneObject& canvas = sw.CreateObject("Canvas");
      canvas.AddComponent<tr::Canvas>();
      tr::SceneObject& o = sw.CreateObject("CutsceneMaster");
      cm = &o.AddComponent<CutsceneMaster>();
      auto clip = std::make_shared<tr::audio::SampleBuffer>();
      clip->name = "comic";
      clip->samples.assign(tr::audio::kSampleRate, 0.1f);
      cm->sndComic = clip;
      for (size_t c = 0; c < panelCounts.size(); ++c) {
        tr::SceneObject& comic = sw.CreateObject("Comic" + std::to_string(c + 1), &canvas);
        comics.push_back(&comic);
        panels.emplace_back();
        for (int p = 0; p < panelCounts[c]; ++p) {
          tr::SceneObject& panel = sw.CreateObject("Panel" + std::to_string(p + 1), &comic);
          panel.AddComponent<tr::UiImage>();
          // Words inside a panel are not panels.
          sw.CreateObject("Caption", &panel).AddComponent<tr::UiText>();
          panels.back().push_back(&panel);
        }
        cm->allCutscenes.push_back(comic.RefTo());
      }
    });
    tw.master->run.stage = stage;
    tw.master->options.optionsSounds = 1;
    w.LoadScene("Scene_cutscene");
    tw.Step(1);  // first activation
  }

  // Press and release come in separate frames, so a tap takes two frames, time in which a
  // transition it starts already moves on.
  void Tap() {
    tr::InputEvent down;
    down.phase = tr::TouchPhase::Began;
    down.position = {640, 360};
    tw.world.PushInput(down);
    tw.Step(1);
    tr::InputEvent up = down;
    up.phase = tr::TouchPhase::Ended;
    tw.world.PushInput(up);
    tw.Step(1);
  }

  // Tests the hierarchy, not the panel's own flag, so panels of a comic that is switched off count
  // as hidden.
  [[nodiscard]] int Shown(int comic) const {
    int n = 0;
    for (tr::SceneObject* p : panels[comic]) n += p->ActiveInHierarchy() ? 1 : 0;
    return n;
  }
  // Counts voices still playing. That equals the sounds started only as long as none has ended,
  // which the clip's length of kSampleRate samples allows for the few two-frame taps here.
  [[nodiscard]] int Sounds() const { return mixer.ActiveVoices(); }
  [[nodiscard]] bool Leaving() const { return tw.master->run.transitionInProgress; }
};

TEST(CutsceneMaster, StageChoosesTheComic) {
  struct Case {
    int stage;
    int comic;
    bool beam;
  };
  // In these cases stages 1, 3, 6 and 10 show comics 0 to 3; for the others the index is -1, which
  // matches no i below, so every comic must be off.
  for (const Case& c :
       {Case{1, 0, false}, Case{3, 1, true}, Case{6, 2, false}, Case{10, 3, false}, Case{2, -1, false}, Case{20, -1, false}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    CutsceneFixture f(c.stage, {3, 3, 3, 3});
    EXPECT_EQ(f.cm->ComicIndex(), c.comic);
    // The beam comes with the level 3 comic at once, before any tap.
    EXPECT_EQ(f.tw.master->run.beamUnlocked, c.beam);
    for (int i = 0; i < kComics; ++i) {
      EXPECT_EQ(f.comics[i]->ActiveSelf(), i == c.comic) << "comic " << i;
      if (i == c.comic) {
        EXPECT_EQ(f.Shown(i), 2);
        EXPECT_EQ(f.cm->PanelCount(), 3);
      }
    }
  }
}

TEST(CutsceneMaster, OneTapPerPanelThenOneToLeave) {
  for (int n : {2, 4, 5, 6}) {
    SCOPED_TRACE(std::to_string(n) + " panels");
    CutsceneFixture f(1, {n, 2, 2, 2});
    ASSERT_EQ(f.cm->PanelCount(), n);
    // Two panels are up from the start, so n panels need n - 2 taps to show the rest. With n = 4,
    // taps 1 and 2 show panels[0][2] and panels[0][3] and the third leaves, making 3 sounds; with
    // n = 2 the loop is skipped and the first tap leaves.
    for (int tap = 1; tap <= n - 2; ++tap) {
      f.Tap();
      EXPECT_EQ(f.Shown(0), 2 + tap);
      EXPECT_TRUE(f.panels[0][1 + tap]->ActiveInHierarchy());
      EXPECT_EQ(f.Sounds(), tap);
      EXPECT_FALSE(f.Leaving());
    }
    f.Tap();
    EXPECT_TRUE(f.Leaving());
    EXPECT_EQ(f.Sounds(), n - 1);
    EXPECT_EQ(f.Shown(0), n);
    f.tw.Step(60);
    EXPECT_EQ(f.tw.world.SceneName(), "Scene_run");
  }
}

TEST(CutsceneMaster, TapsDuringTheTransitionDoNothing) {
  CutsceneFixture f(6, {2, 2, 4, 2});
  // The flag is set by hand, with no transition running behind it, so it stays set until the test
  // clears it below.
  f.tw.master->run.transitionInProgress = true;  // still uncovering the cutscene
  f.Tap();
  EXPECT_EQ(f.Shown(2), 2);
  EXPECT_EQ(f.Sounds(), 0);
  f.tw.master->run.transitionInProgress = false;

  f.Tap();
  f.Tap();
  f.Tap();  // leaves, with its sound
  ASSERT_TRUE(f.Leaving());
  EXPECT_EQ(f.Sounds(), 3);
  f.Tap();
  EXPECT_EQ(f.Sounds(), 3);
  EXPECT_EQ(f.cm->CurrentPanel(), 3);
}

TEST(CutsceneMaster, StageWithoutAComicGoesStraightToTheRun) {
  CutsceneFixture f(4, {3, 3, 3, 3});
  for (int i = 0; i < kComics; ++i) EXPECT_FALSE(f.comics[i]->ActiveSelf());
  EXPECT_EQ(f.cm->PanelCount(), 0);
  // There is no panel left to show, so the first tap already leaves, with one sound like the last
  // tap of a comic.
  f.Tap();
  EXPECT_TRUE(f.Leaving());
  EXPECT_EQ(f.Sounds(), 1);
}

TEST(CutsceneMaster, PanelsAreActiveImagesInHierarchyOrder) {
  // Comic 1: panel A holding a nested image, a words-only child, a disabled and an inactive image.
  CutsceneFixture f(2, {1, 1, 1, 1});
  // Stage 2 has no comic, so the fixture's own master does not collect the children added here.
  tr::World& w = f.tw.world;
  tr::SceneObject& comic = *f.comics[0];
  tr::SceneObject& nested = w.CreateObject("Nested", f.panels[0][0]);
  nested.AddComponent<tr::UiImage>();
  w.CreateObject("Words", &comic).AddComponent<tr::UiText>();
  tr::SceneObject& off = w.CreateObject("Off", &comic);
  // A disabled image component and, below, an inactive object are two separate ways to be left
  // out, so both are tried.
  off.AddComponent<tr::UiImage>().SetEnabled(false);
  tr::SceneObject& hidden = w.CreateObject("Hidden", &comic);
  hidden.AddComponent<tr::UiImage>();
  hidden.SetActive(false);
  tr::SceneObject& last = w.CreateObject("Last", &comic);
  last.AddComponent<tr::UiImage>();

  // Replay the first activation on a fresh master for stage 1.
  f.tw.master->run.stage = 1;
  CutsceneMaster& cm = w.CreateObject("Again").AddComponent<CutsceneMaster>();
  // Has to be filled before the Step below, in which the new master is activated and picks its
  // comic; stage 1 needs only the entry at index 0.
  cm.allCutscenes.push_back(comic.RefTo());
  f.tw.Step(1);
  ASSERT_EQ(cm.PanelCount(), 3);  // Panel1, Nested, Last
  EXPECT_TRUE(f.panels[0][0]->ActiveSelf());
  EXPECT_TRUE(nested.ActiveSelf());
  // Third in order, behind the two panels that show at once, so it waits for a tap.
  EXPECT_FALSE(last.ActiveSelf());
}

}  // namespace
