// A whole game in the simulator ends with a name typed and submitted, and the score is in the
// leaderboard's lists: a real tamurun-server on loopback, and the in-process default.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "server/testkit/ServerProcess.h"
#include "support/Sim.h"

namespace {

constexpr int kAfterSubmit = 1200;  // frames the game runs on after the submit

std::string Sim(const std::string& args) {
  const trtest::SimResult r = trtest::RunSim(args);
  EXPECT_EQ(r.status, 0) << args;
  return r.out;
}

using trtest::FirstFrameWhere;

struct LeaderboardEndToEndTest : ::testing::Test {
  lb::testkit::TempDir dir{"tr-e2e"};

  std::string WriteScript(const std::vector<std::string>& lines) {
    const std::string path = dir / "game.jsonl";
    std::ofstream out(path);
    for (const std::string& l : lines) out << l << "\n";
    return path;
  }

  // Plays to a real game over, opens the entry, types a name and submits; returns the final score
  // and counts the frames the submission was in flight.
  int PlayAndSubmit(const std::string& serverArgs, int* framesInFlight = nullptr) {
    std::vector<std::string> lines = {
        R"({"frame": 2, "set": {"Master.hp": 1, "Master.respawnAdWatched": true, "Master.items": 4}})"};
    const std::string base =
        "--data-dir " + (dir / "game") + " " + serverArgs + " --set Master.score=500 --scene Scene_run --script ";
    const int entry = FirstFrameWhere(Sim(base + WriteScript(lines) + " --frames 4000 --trace Statdrawer.canSubmit"), "true");
    EXPECT_GT(entry, 0) << "no game over";
    if (entry <= 0) return -1;
    const auto at = [&](int frame, const std::string& action) {
      return R"({"frame": )" + std::to_string(entry + frame) + ", " + action + "}";
    };
    lines.push_back(at(5, R"("click": "ButtonOk")"));
    lines.push_back(at(10, R"("text": {"SubmitscreenInput": "tamu fan "})"));
    lines.push_back(at(15, R"("click": "ButtonFinalSubmit")"));
    const std::string frames = std::to_string(entry + 15 + kAfterSubmit);
    const std::string out = Sim(base + WriteScript(lines) + " --frames " + frames + " --state --trace MasterAWS.inFlight");
    std::istringstream in(out);
    std::string line;
    int busy = 0;
    while (std::getline(in, line) && line.rfind('{', 0) != 0)
      if (line.ends_with(",1")) ++busy;
    if (framesInFlight) *framesInFlight = busy;
    const auto state = nlohmann::json::parse(line);
    return state["Master"]["score"].get<int>();
  }

  // The all-time list as the server's operator sees it.
  std::string Scores(const std::string& database) {
    const auto r = lb::testkit::RunCommand(TR_SERVER_EXE, {"scores", "--database", database});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  }
};

TEST_F(LeaderboardEndToEndTest, AGameSubmitsToARealServer) {
  lb::testkit::ServerProcess server(TR_SERVER_EXE, {"--accept-unproven", "--database", dir / "server.db"});
  const int score = PlayAndSubmit("--server http://127.0.0.1:" + std::to_string(server.Port()));
  ASSERT_GT(score, 500);
  const std::string list = Scores(dir / "server.db");
  EXPECT_NE(list.find("1\t" + std::to_string(score) + "\tTAMU FAN \t"), std::string::npos) << list;
}

TEST_F(LeaderboardEndToEndTest, AGameWithNoServerSubmitsInProcessWhereOnlyProvenGamesAreListed) {
  int framesInFlight = 0;
  // Started mid-game with fields set: a game no ticket proves.
  const int score = PlayAndSubmit("", &framesInFlight);
  ASSERT_GT(score, 500);
  // The simulator's in-process answers come on the next frame, so its runs repeat exactly.
  EXPECT_EQ(framesInFlight, 1);
  const std::string list = Scores(dir / "game/leaderboard.db");
  EXPECT_EQ(list.find("TAMU FAN"), std::string::npos) << list;
}

}  // namespace
