// The minigame scene as built: each number the frame draws plays its row of the scene's table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "game/Master.h"
#include "minigames/MinigameMaster.h"
#include "scenes/MinigameParts.h"
#include "support/TestWorld.h"

namespace {

// The real scene: each number drawn from the rotation plays its row of the table, its behaviour
// under its root and its title on the ribbon.
TEST(MinigameScene, EachNumberPlaysItsRowOfTheTable) {
  const std::string dir = ::testing::TempDir() + "minigame-scene-" + std::to_string(::getpid());
  for (int n = 0; n < kMinigameCount; ++n) {
    const scenes::minigame::Game& row = scenes::minigame::kGames[static_cast<size_t>(n)];
    tr::World w;
    app::Prepare(w, dir);
    w.LoadScene("Scene_title");
    Master::instance->run.allMinigames = {n};
    w.LoadScene("Scene_minigame");
    w.Frame(trtest::kFrame60);
    const MinigameMaster* mm = w.FindFirst<MinigameMaster>();
    ASSERT_TRUE(mm);
    ASSERT_EQ(mm->whichGame, n);
    const tr::SceneObject* root = w.Find(row.behaviour);
    ASSERT_TRUE(root) << row.behaviour;
    EXPECT_TRUE(root->ActiveSelf());
    std::vector<tr::Behaviour*> parts;
    root->GetComponentsInChildren(parts, true);
    EXPECT_TRUE(std::ranges::any_of(parts, [&](const tr::Behaviour* b) { return std::string(b->ClassName()) == row.behaviour; }))
        << row.behaviour;
    EXPECT_EQ(mm->title->text, row.title);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
