// The cutscene scene as the game builds it: four comics of four to six panels laid out on one
// page, pixel art at the run's scale, and words that fit their boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/CutsceneMaster.h"
#include "platform/draw/PixelFont.h"
#include "scenes/Scenes.h"
#include "support/TestWorld.h"

namespace {

constexpr float kSlack = 0.5f;

bool Inside(const tr::UiRect::Box& in, const tr::UiRect::Box& out) {
  return in.x >= out.x - kSlack && in.y >= out.y - kSlack && in.x + in.w <= out.x + out.w + kSlack &&
         in.y + in.h <= out.y + out.h + kSlack;
}

bool Overlap(const tr::UiRect::Box& a, const tr::UiRect::Box& b) {
  return a.x < b.x + b.w - kSlack && b.x < a.x + a.w - kSlack && a.y < b.y + b.h - kSlack && b.y < a.y + a.h - kSlack;
}

struct Built {
  trtest::TestWorld tw{"Scene_cutscene", scenes::BuildCutsceneScene};
  CutsceneMaster* cm = nullptr;
  explicit Built(int stage) {
    tw.master->run.stage = stage;
    tw.world.LoadScene("Scene_cutscene");
    tw.Step(1);
    cm = tw.world.FindFirst<CutsceneMaster>();
  }
};

TEST(CutsceneScene, EachStoryStageShowsItsComic) {
  for (int stage : {1, 3, 6, 10}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    Built b(stage);
    ASSERT_NE(b.cm, nullptr);
    ASSERT_EQ(b.cm->allCutscenes.size(), 4u);
    EXPECT_GE(b.cm->PanelCount(), 4);
    EXPECT_LE(b.cm->PanelCount(), 6);
    int active = 0;
    for (const auto& c : b.cm->allCutscenes) active += c->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(active, 1);
    EXPECT_EQ(b.tw.master->run.beamUnlocked, stage == 3);
  }
}

TEST(CutsceneScene, PagesAreLaidOutAndWordsFitTheirBoxes) {
  Built b(1);
  const tr::UiRect::Box screen{0, 0, tr::kScreenWidth, tr::kScreenHeight};
  for (const auto& comicRef : b.cm->allCutscenes) {
    tr::SceneObject& comic = *comicRef;
    SCOPED_TRACE(comic.name);
    comic.SetActive(true);
    std::vector<tr::UiImage*> images;
    comic.GetComponentsInChildren(images, true);
    ASSERT_GE(images.size(), 4u);
    ASSERT_LE(images.size(), 6u);
    std::vector<tr::UiRect::Box> boxes;
    std::string lastPrompt;
    for (tr::UiImage* img : images) {
      tr::SceneObject& panel = img->Obj();
      // One picture per panel, straight under the comic, so the master counts exactly the panels.
      EXPECT_EQ(panel.Parent(), &comic) << panel.name;
      panel.SetActive(true);
      const tr::UiRect::Box box = panel.GetComponent<tr::UiRect>()->ScreenBox();
      EXPECT_TRUE(Inside(box, screen)) << panel.name;
      for (const tr::UiRect::Box& other : boxes) EXPECT_FALSE(Overlap(box, other)) << panel.name;
      boxes.push_back(box);
      ASSERT_TRUE(img->sprite);
      EXPECT_FLOAT_EQ(box.w, img->sprite->image.w * scenes::kCanvasPerArtPixel) << panel.name;
      EXPECT_FLOAT_EQ(box.h, img->sprite->image.h * scenes::kCanvasPerArtPixel) << panel.name;
    }
    for (size_t i = 0; i < images.size(); ++i) {
      std::vector<tr::UiText*> words;
      images[i]->Obj().GetComponentsInChildren(words, true);
      for (tr::UiText* t : words) {
        SCOPED_TRACE(t->Obj().name + ": " + t->text);
        const tr::UiRect::Box tb = t->Obj().GetComponent<tr::UiRect>()->ScreenBox();
        tr::draw::TextStyle st;
        st.pixel = t->fontPixel;
        const tr::Vec2 size = tr::draw::MeasureText(t->text, st);
        EXPECT_LE(size.x, tb.w + kSlack);
        EXPECT_LE(size.y, tb.h + kSlack);
        // A hint sits in the slot of the panel after its own; the last panel's prompt for the
        // closing tap, and all other words, stay in their panel.
        const bool last = i + 1 == boxes.size();
        const bool hint = t->Obj().name.ends_with("_Hint");
        if (hint && last) lastPrompt = t->text;
        EXPECT_TRUE(Inside(tb, hint && !last ? boxes[i + 1] : boxes[i]));
      }
    }
    EXPECT_EQ(lastPrompt, "TAP!");
  }
}

}  // namespace
