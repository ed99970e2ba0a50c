// Watching a stored run: it plays as it was played, to its listed score, on settings of its own,
// and then the leaderboard page comes back; a run of another version is not played at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "session/Script.h"
#include "support/Sim.h"

namespace {

class WatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() /
           ("tr-watch-" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/data");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
    return dir + "/" + name;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // A short game: GO, comics tapped away, no jumping, no continue; it ends at level 1.
  std::string RecordGame() {
    std::string s = "{\"frame\": 1, \"ticket\": {\"id\": \"t\", \"seed\": 9}}\n{\"frame\": 5, \"click\": \"ButtonGo\"}\n";
    for (int f = 30; f < 700; f += 20)
      s += "{\"frame\": " + std::to_string(f) + ", \"touch\": [{\"id\": 0, \"phase\": \"began\", \"x\": 0.5, \"y\": 0.9}]}\n" +
           "{\"frame\": " + std::to_string(f + 1) + ", \"touch\": [{\"id\": 0, \"phase\": \"ended\", \"x\": 0.5, \"y\": 0.9}]}\n";
    // Enter turns the continue down once the hero is out of health.
    for (int f = 800; f < 3000; f += 150)
      s += "{\"frame\": " + std::to_string(f) + ", \"key\": \"return\", \"down\": true}\n{\"frame\": " + std::to_string(f + 2) +
           ", \"key\": \"return\", \"down\": false}\n";
    const auto r = trtest::RunSim("--data-dir " + dir + "/play --script " + Write("game.jsonl", s) +
                                  " --frames 5000 --state --game-record " + dir + "/game.rec");
    EXPECT_EQ(r.status, 0);
    score = nlohmann::json::parse(r.out.substr(r.out.rfind("{\"Master\"")))["Master"]["score"];
    return dir + "/game.rec";
  }
  std::string dir;
  int score = 0;
};

TEST_F(WatchTest, AStoredRunPlaysToItsScoreAndLeavesThePlayersBestAlone) {
  const std::string rec = RecordGame();
  ASSERT_GT(score, 0);
  const std::string settings = "TamuPersonalBest=7\nTamuOptionsSounds=0\nend\n";
  Write("data/settings.txt", settings);
  const std::string script =
      Write("watch.jsonl", "{\"frame\": 10, \"watch\": {\"file\": \"" + rec + "\", \"name\": \"TAMU\", \"score\": 1}}\n");
  const auto r = trtest::RunSim("--data-dir " + dir + "/data --script " + script +
                                " --frames 5000 --trace Master.score,Master.prefsPreviousScore --state");
  ASSERT_EQ(r.status, 0);
  // The run reached its score, then the title came back with the player's own best.
  EXPECT_NE(r.out.find("Scene_run," + std::to_string(score) + ","), std::string::npos);
  const auto st = nlohmann::json::parse(r.out.substr(r.out.rfind("{\"Master\"")));
  EXPECT_EQ(st["scene"], "Scene_title");
  EXPECT_EQ(st["Master"]["prefsPreviousScore"], 7);
  EXPECT_EQ(st["Master"]["optionsSounds"], 0);
  EXPECT_EQ(Read(dir + "/data/settings.txt"), settings);

  // Esc leaves at once; the leaderboard page is up again.
  const std::string esc = Write("esc.jsonl", "{\"frame\": 10, \"watch\": {\"file\": \"" + rec +
                                                 "\", \"name\": \"TAMU\", \"score\": 1}}\n{\"frame\": 200, \"key\": \"escape\", "
                                                 "\"down\": true}\n");
  const auto e =
      trtest::RunSim("--data-dir " + dir + "/data --script " + esc + " --frames 230 --list-objects --trace Master.score");
  ASSERT_EQ(e.status, 0);
  EXPECT_NE(e.out.find("230,Scene_title,0"), std::string::npos);
  EXPECT_NE(e.out.find("ButtonSwitchScores"), std::string::npos) << e.out.substr(e.out.size() - 400);
}

// The Right key (or the 4X button) plays four frames of the run per frame; it ends four times as soon.
TEST_F(WatchTest, FastForwardPlaysFourFramesAFrame) {
  const std::string rec = RecordGame();
  app::Script parsed;
  ASSERT_EQ(app::ParseScript(Read(rec), parsed), "");
  const int frames = static_cast<int>(parsed.closing->frames);
  const std::string script = Write("fast.jsonl", "{\"frame\": 10, \"watch\": {\"file\": \"" + rec +
                                                     "\", \"name\": \"TAMU\", \"score\": 1}}\n{\"frame\": 12, \"key\": "
                                                     "\"right\", \"down\": true}\n");
  const auto r =
      trtest::RunSim("--data-dir " + dir + "/data --script " + script + " --state --frames " + std::to_string(frames / 4 + 200));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["scene"], "Scene_title");
}

TEST_F(WatchTest, ARunOfAnotherVersionIsNotPlayedBack) {
  std::string text = Read(RecordGame());
  const std::string body = text.substr(0, text.rfind("{\"end\""));
  std::string old = body;
  old.replace(old.find("\"1.0.0\""), 7, "\"0.9.0\"");
  old += "{\"end\":{\"checksum\":\"" + app::RecordingChecksum(old) +
         "\",\"frames\":" + text.substr(text.rfind("\"frames\":") + 9, text.rfind('}') - text.rfind("\"frames\":") - 10) + "}}\n";
  const std::string rec = Write("old.rec", old);
  const std::string script =
      Write("watch.jsonl", "{\"frame\": 10, \"watch\": {\"file\": \"" + rec + "\", \"name\": \"TAMU\", \"score\": 1}}\n");
  const auto r = trtest::RunSim("--data-dir " + dir + "/data --script " + script + " --frames 20", true);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("cannot be played back"), std::string::npos) << r.out;
}

}  // namespace
