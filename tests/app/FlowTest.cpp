// Whole games through the simulator: the scene cycle, the continue, the final score and the best.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/Sim.h"

namespace {

// A failed run is recorded with its arguments, but the output is still returned, so the caller
// goes on and may then fail again while parsing it.
std::string SimOut(const std::string& args) {
  const trtest::SimResult r = trtest::RunSim(args);
  EXPECT_EQ(r.status, 0) << args;
  return r.out;
}

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders.
    dir = (std::filesystem::temp_directory_path() /
           ("tr-flow-" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    // Process ids come round again, so a folder left by a killed run is emptied first; a best
    // score stored in it would change what the tests read.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Writing the same name again replaces the file. The stream is closed on return, so the whole
  // script is on disk before a simulator is started with the path.
  std::string Script(const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = dir + "/" + name;
    std::ofstream out(path);
    for (auto& l : lines) out << l << "\n";
    return path;
  }
  std::string dir;
};

TEST_F(FlowTest, FromTheTitleToLevelThreeThroughComicsAndMinigames) {
  std::vector<std::string> lines = {R"({"frame": 5, "click": "ButtonGo"})"};
  // The loop stops where the run does, at frame 3600: the last tap begins at 3590 and ends at
  // 3591.
  for (int f = 30; f < 3600; f += 20) {
    // Taps read the comics on; level timers are cut short so each level ends quickly.
    lines.push_back(R"({"frame": )" + std::to_string(f) + R"(, "touch": [{"id": 0, "phase": "began", "x": 0.5, "y": 0.9}]})");
    // Each touch ends one frame after it began, so the next one, 19 frames later, is a new tap and
    // not a held finger.
    lines.push_back(R"({"frame": )" + std::to_string(f + 1) + R"(, "touch": [{"id": 0, "phase": "ended", "x": 0.5, "y": 0.9}]})");
    // f takes the values 30, 50, 70 and so on, so this holds at 110, 310, 510: every tenth pass.
    // The fields are set again each time because one setting would not end the later levels.
    if (f % 200 == 110)
      lines.push_back(R"({"frame": )" + std::to_string(f) + R"(, "set": {"Master.endTimer": 0.0, "Player.inviFrames": 100000}})");
  }
  const std::string s = Script("flow.jsonl", lines);
  // The order of the traced names fixes the columns split below: frame, scene, stage, beam.
  const std::string out = SimOut("--data-dir " + dir + " --frames 3600 --trace Master.stage,Master.beamUnlocked --script " + s);
  std::vector<std::pair<std::string, int>> seen;
  bool beamAtThree = false;
  std::istringstream in(out);
  std::string line;
  // The first line is dropped unread, as the loop needs a number in the third column for stoi.
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream ls(line);
    std::string frame, scene, stage, beam;
    std::getline(ls, frame, ',');
    std::getline(ls, scene, ',');
    std::getline(ls, stage, ',');
    std::getline(ls, beam, ',');
    const int st = std::stoi(stage);
    // Rows of one scene in a row fold into one entry, which keeps the stage of the scene's first
    // row. A stage that changes later within the scene leaves no entry.
    if (seen.empty() || seen.back().first != scene) seen.emplace_back(scene, st);
    // Each stage 3 row overwrites the last, so the final one decides.
    if (scene == "Scene_run" && st == 3) beamAtThree = beam == "true";
  }
  const std::vector<std::pair<std::string, int>> expected = {{"Scene_title", 1},    {"Scene_cutscene", 1}, {"Scene_run", 1},
                                                             {"Scene_minigame", 2}, {"Scene_run", 2},      {"Scene_minigame", 3},
                                                             {"Scene_cutscene", 3}, {"Scene_run", 3}};
  // The loop below indexes seen by expected's size, so a shorter list has to stop the test here. A
  // longer one is fine, since the game plays on until the frames run out.
  ASSERT_GE(seen.size(), expected.size()) << out.substr(0, 200);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(seen[i], expected[i]) << "scene " << i;
  EXPECT_TRUE(beamAtThree);
}

// A game over, a watched advertisement, a second game over: the final score is the score plus the
// four bonuses, and the best is stored once, only when beaten, and survives a restart.
// The hurts are real ones: the frames they happen in are found by tracing first.
using trtest::FirstFrameWhere;

TEST_F(FlowTest, ContinueThenFinalScoreAndPersonalBest) {
  std::vector<std::string> lines = {
      R"({"frame": 2, "set": {"Master.hp": 1, "Master.items": 3, "Master.enemiesDefeated": 4, "Master.bestCombo": 8, "AdStandIn.rewardedReady": true}})"};
  // This ends in the script option, so the script's path must be the next thing appended.
  const std::string base = "--data-dir " + dir + " --set Master.stage=7 --set Master.score=1000 --scene Scene_run --script ";
  std::string s = Script("over.jsonl", lines);
  // The script is replayed from frame 1 in every run, so a frame found in one run is valid in the
  // next as long as new steps are added only after it.
  const int firstOver = FirstFrameWhere(SimOut(base + s + " --frames 1500 --trace Master.gameOver"), "true", 0);
  ASSERT_GT(firstOver, 0);
  lines.push_back(R"({"frame": )" + std::to_string(firstOver + 90) + R"(, "click": "ButtonAdButton"})");
  lines.push_back(R"({"frame": )" + std::to_string(firstOver + 120) + R"(, "ad": "finished"})");
  s = Script("over.jsonl", lines);
  // Ten frames after the advertisement finishes, the effects of the continue can be read.
  auto st = nlohmann::json::parse(SimOut(base + s + " --state --frames " + std::to_string(firstOver + 130)));
  EXPECT_EQ(st["Master"]["hp"], 1);  // the continue gave one point of health
  EXPECT_EQ(st["Master"]["respawnAdWatched"], true);
  EXPECT_EQ(st["Master"]["gameOver"], false);
  // The search starts past the first game over, whose rows would otherwise match again.
  const int secondOver = FirstFrameWhere(SimOut(base + s + " --frames 4000 --trace Master.gameOver"), "true", firstOver + 130);
  ASSERT_GT(secondOver, 0);
  // The state is taken on the very frame of the game over, before the bonuses have gone into the
  // score.
  const auto at = nlohmann::json::parse(SimOut(base + s + " --state --frames " + std::to_string(secondOver)))["Master"];
  // The counts are read back because play may have raised them. Left as the script set them, 3
  // items, 4 defeats, a best combo of 8 and stage 7 would add 30 + 40 + 800 + 700 = 1570.
  const int expected = at["score"].get<int>() + at["items"].get<int>() * 10 + at["enemiesDefeated"].get<int>() * 10 +
                       at["bestCombo"].get<int>() * 100 + at["stage"].get<int>() * 100;
  st = nlohmann::json::parse(SimOut(base + s + " --state --frames " + std::to_string(secondOver + 400)));
  EXPECT_EQ(st["Master"]["score"], expected);
  std::ifstream settings(dir + "/settings.txt");
  std::string text((std::istreambuf_iterator<char>(settings)), {});
  EXPECT_NE(text.find("TamuPersonalBest=" + std::to_string(expected)), std::string::npos) << text;

  // A fresh program with the same data folder reads the best back; a lower score leaves it.
  st = nlohmann::json::parse(SimOut("--data-dir " + dir + " --frames 2 --state"));
  EXPECT_EQ(st["Master"]["prefsPreviousScore"], expected);
  // The same script, but from stage 1 and without the 1000 points given at the start.
  SimOut("--data-dir " + dir + " --set Master.stage=1 --scene Scene_run --script " + s + " --frames " +
         std::to_string(secondOver + 400));
  st = nlohmann::json::parse(SimOut("--data-dir " + dir + " --frames 2 --state"));
  EXPECT_EQ(st["Master"]["prefsPreviousScore"], expected);
}

}  // namespace
