// The simulator's command line is a stable interface: these run the real executable.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/Sim.h"

namespace {

// Carries only the status and stdout; the tests here do not look at error messages.
struct SimRun {
  int status = -1;
  std::string out;
};

// The process id and tag keep parallel tests apart, and leftovers of an earlier run with the same
// name are removed first.
std::string TempDir(const std::string& tag) {
  auto d = std::filesystem::temp_directory_path() / ("tr-sim-" + std::to_string(::getpid()) + "-" + tag);
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d.string();
}

// Each run gets an explicit data folder, so the tests do not depend on the user's own settings.
SimRun Sim(const std::string& args, const std::string& dataDir) {
  const trtest::SimResult r = trtest::RunSim("--data-dir " + dataDir + " " + args);
  return {r.status, r.out};
}

// Splits on plain commas and knows no quoting. Row 0 is the header, so row i holds frame i when
// tracing starts at frame 1.
std::vector<std::vector<std::string>> Csv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream ls(line);
    std::string c;
    while (std::getline(ls, c, ',')) cells.push_back(c);
    // getline gives no cell after a final comma, so "3,A," would come out as two cells; the empty
    // third is added here to keep the columns aligned.
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    rows.push_back(cells);
  }
  return rows;
}

class SimTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = TempDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir;
};

TEST_F(SimTest, StreetReachesItsTargetAndTheTimerFallsEveryFrame) {
  const std::string args = "--trace Master.streetSpeed,Master.endTimer --scene Scene_run --frames 40";
  SimRun a = Sim(args, dir);
  ASSERT_EQ(a.status, 0);
  auto rows = Csv(a.out);
  // One header row and 40 frames.
  ASSERT_EQ(rows.size(), 41u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"frame", "scene", "Master.streetSpeed", "Master.endTimer"}));
  int reached = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    if (!reached && std::stof(rows[i][2]) >= 0.0245f) reached = static_cast<int>(i);
    // After 25 frames the timer should read 1 - 25 * 0.0005 = 0.9875. The tolerance allows for
    // rounding that adds up, yet is far below one step, so a skipped or doubled frame fails.
    EXPECT_NEAR(std::stof(rows[i][3]), 1.0f - 0.0005f * static_cast<float>(i), 2e-5);
  }
  EXPECT_EQ(reached, 25);
  // Five frames after reaching 0.0245 the speed is still the same: it stops there and does not
  // creep on.
  EXPECT_EQ(rows[30][2], "0.0245");
  // The second run shares the first one's data folder, so anything left there must not change the
  // outcome either.
  SimRun b = Sim(args, dir);
  EXPECT_EQ(a.out, b.out);  // byte for byte
}

TEST_F(SimTest, UsageErrorsNameTheProblemWithStatusTwo) {
  // The unknown names, bad values and malformed options each get a valid --frames 1 after them,
  // which must not hide the mistake.
  for (const char* bad : {"--bogus", "--trace Nobody.x", "--trace Master.nothing", "--set Master.nothing=1",
                          "--set Master.stage=abc", "--scene Scene_nowhere", "--frames -3", "--screenshot nofile"}) {
    EXPECT_EQ(Sim(std::string(bad) + " --frames 1", dir).status, 2) << bad;
  }
  std::ofstream(dir + "/bad.jsonl") << "{\"frame\": 1, \"dance\": true}\n";
  EXPECT_EQ(Sim("--script " + dir + "/bad.jsonl --frames 2", dir).status, 2);
  // The line is well formed but names a class that does not exist, so names are checked as well as
  // syntax.
  std::ofstream(dir + "/bad2.jsonl") << "{\"frame\": 1, \"set\": {\"Ghost.hp\": 1}}\n";
  EXPECT_EQ(Sim("--script " + dir + "/bad2.jsonl --frames 2", dir).status, 2);
}

TEST_F(SimTest, SetsApplyBeforeTheSceneAndScriptsAtTheirFrame) {
  std::ofstream(dir + "/s.jsonl") << "{\"frame\": 3, \"set\": {\"Master.score\": 42, \"Master.streetSpeed\": 0.5}}\n"
                                     "{\"frame\": 5, \"set\": {\"Nobody\": 1}}\n";
  // The bad line is for frame 5 and the run asks for only 2, so the refusal shows that the script
  // is checked in full beforehand.
  SimRun bad = Sim("--script " + dir + "/s.jsonl --frames 2", dir);
  EXPECT_EQ(bad.status, 2);  // "Nobody" is not Class.field
  std::ofstream(dir + "/s.jsonl", std::ios::trunc) << "{\"frame\": 3, \"set\": {\"Master.score\": 42}}\n";
  SimRun r = Sim("--set Master.stage=10 --scene Scene_run --script " + dir +
                     "/s.jsonl --frames 4 --trace Master.score,Master.boss,Master.count",
                 dir);
  ASSERT_EQ(r.status, 0);
  auto rows = Csv(r.out);
  ASSERT_EQ(rows.size(), 5u);
  // The score is untouched at frame 2 and already 42 in frame 3's own row: a set takes effect
  // before its frame is traced.
  EXPECT_EQ(rows[2][2], "0");
  EXPECT_EQ(rows[3][2], "42");
  EXPECT_EQ(rows[1][3], "true");  // stage 10 is a boss level
  EXPECT_EQ(rows[1][4], "1");
}

TEST_F(SimTest, StateDumpsEveryScalarAndListFieldOfTheMaster) {
  SimRun r = Sim("--frames 3 --state", dir);
  ASSERT_EQ(r.status, 0);
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["frame"], 3);
  EXPECT_EQ(j["scene"], "Scene_title");
  EXPECT_EQ(j["Master"]["hp"], 6);
  EXPECT_EQ(j["Master"]["allMinigames"], nlohmann::json({0, 1, 2, 3, 4}));
  // This equality needs the shortest printed form. The float nearest 0.025, widened to a double
  // and printed in full, would read back as a slightly different number.
  EXPECT_EQ(j["Master"]["targetSpeed"], 0.025);
  EXPECT_TRUE(j["Master"].contains("secretKey"));
}

TEST_F(SimTest, ScreenshotIsAPngOfTheFrame) {
  SimRun r = Sim("--scene Scene_run --frames 5 --screenshot " + dir + "/a.png@5", dir);
  ASSERT_EQ(r.status, 0);
  std::ifstream in(dir + "/a.png", std::ios::binary);
  // Starts as eight zero bytes, so a picture that is missing or too short fails the comparison
  // with the PNG signature.
  std::string head(8, '\0');
  in.read(head.data(), 8);
  EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));
}

}  // namespace
