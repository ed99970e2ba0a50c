// Proven scores end to end: a whole game played in the simulator from the title against a real
// tamurun-server on loopback, with the real verifier, submitted, proven and listed; its stored run
// replays to the same score; and the proofs that do not hold are refused by the real server.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/testkit/LoopbackClient.h"
#include "server/testkit/ServerProcess.h"
#include "support/Sim.h"

namespace {

using nlohmann::json;

constexpr const char* kDevice = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
// GO on the title, which needs the winner check's answer first: the simulator runs far faster than
// the wall clock, so it waits for it as long as the title allows (the credits roll at 3600).
constexpr int kGo = 3000;
constexpr int kJumpFrames = 2500;  // then the hero stands still, so that every seed's game ends
constexpr int kGameFrames = 9000;

std::string Touch(int frame, const char* phase) {
  return R"({"frame": )" + std::to_string(frame) + R"(, "touch": [{"id": 0, "phase": ")" + phase + R"(", "x": 0.5, "y": 0.9}]})";
}
std::string Key(int frame, const char* key, bool down) {
  return R"({"frame": )" + std::to_string(frame) + R"(, "key": ")" + key + R"(", "down": )" + (down ? "true" : "false") + "}";
}

// The ticket at hand from the first frame, GO, taps through the comics, a jump every 23 frames for a
// while: a game to its final statistics whatever the ticket's seed.
std::vector<std::string> Game(const json& ticket) {
  std::vector<std::string> lines = {
      R"({"frame": 1, "ticket": )" + json{{"id", ticket["ticket"]}, {"seed", ticket["seed"]}}.dump() + "}",
      R"({"frame": )" + std::to_string(kGo) + R"(, "click": "ButtonGo"})"};
  for (int f = kGo + 25; f < kGo + 700; f += 20) {
    lines.push_back(Touch(f, "began"));
    lines.push_back(Touch(f + 1, "ended"));
  }
  // Then a jump now and then only: the hero is soon hurt out of health, takes the continue's offer
  // with a jump, and is hurt out of it again.
  for (int f = kGo + 695; f < kGo + kGameFrames; f += f < kGo + kJumpFrames ? 23 : 120) {
    lines.push_back(Key(f, "space", true));
    lines.push_back(Key(f + 9, "space", false));
  }
  return lines;
}

using trtest::FirstFrameWhere;

struct ProofEndToEndTest : ::testing::Test {
  lb::testkit::TempDir dir{"tr-proof-e2e"};
  int runs = 0;

  std::string Write(const std::vector<std::string>& lines) {
    const std::string path = dir / ("script-" + std::to_string(++runs) + ".jsonl");
    std::ofstream out(path);
    for (const std::string& l : lines) out << l << "\n";
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // A fresh data folder that is this device's.
  std::string DataDir() {
    const std::string d = dir / ("data-" + std::to_string(++runs));
    std::filesystem::create_directories(d);
    std::ofstream(d + "/device-id") << kDevice << "\n";
    return d;
  }
  static json Call(int port, const std::string& fn, const json& body) {
    lb::testkit::LoopbackClient c(port, 60000);
    const lb::testkit::HttpReply r = c.Post("/functions/" + fn, body.dump());
    json j = json::parse(r.body, nullptr, false);
    if (!j.is_object()) j = json::object();
    j["status"] = r.status;
    return j;
  }
  static json Ticket(int port, const std::string& device = kDevice) {
    json t = Call(port, "tamurun_startrun", {{"id", device}, {"version", TR_GAME_VERSION}});
    EXPECT_EQ(t["succeed"], true) << t.dump();
    return t["message"];
  }
  // Plays the game with `ticket` on the in-process leaderboard: the very game the player's would be.
  std::pair<std::string, int> DryRun(const json& ticket, const std::string& extra = "", std::vector<std::string> more = {}) {
    std::vector<std::string> lines = Game(ticket);
    lines.insert(lines.end(), more.begin(), more.end());
    const std::string rec = dir / ("game-" + std::to_string(++runs) + ".rec");
    const trtest::SimResult r =
        trtest::RunSim("--data-dir " + DataDir() + " --script " + Write(lines) + " --frames " +
                           std::to_string(kGo + kGameFrames) + " --state --game-record " + rec + " " + extra,
                       /*withErrors=*/true);
    EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 600 ? r.out.size() - 600 : 0);
    const json st = json::parse(r.out.substr(r.out.rfind("{\"Master\"")), nullptr, false);
    return {Read(rec), st.is_object() ? st["Master"]["score"].get<int>() : -1};
  }
  static json Proof(const json& ticket, int score, const std::string& recording, const std::string& device = kDevice) {
    return {{"ticket", ticket["ticket"]}, {"id", device},          {"name", "PROVEN"}, {"score", score},
            {"version", TR_GAME_VERSION}, {"recording", recording}};
  }
  std::string Listed(const std::string& db) { return lb::testkit::RunCommand(TR_SERVER_EXE, {"scores", "--database", db}).out; }
};

TEST_F(ProofEndToEndTest, AGameFromTheTitleIsProvenListedAndReplaysFromTheServer) {
  const std::string db = dir / "server.db";
  // The simulator plays far faster than the wall clock: its games are let off the played-time rule.
  lb::testkit::ServerProcess server(TR_SERVER_EXE, {"--database", db, "--time-slack-ms", "86400000"});
  const json ticket = Ticket(server.Port());

  // Where the entry opens in this game, found by playing it once away from the server.
  std::vector<std::string> lines = Game(ticket);
  const trtest::SimResult probe = trtest::RunSim("--data-dir " + DataDir() + " --script " + Write(lines) + " --frames " +
                                                 std::to_string(kGo + kGameFrames) + " --trace Statdrawer.canSubmit");
  const int entry = FirstFrameWhere(probe.out, "true");
  ASSERT_GT(entry, kGo) << "the game reached no final statistics";
  const auto at = [&](int frame, const std::string& action) {
    return R"({"frame": )" + std::to_string(entry + frame) + ", " + action + "}";
  };
  lines.push_back(at(5, R"("click": "ButtonOk")"));
  lines.push_back(at(10, R"("text": {"SubmitscreenInput": "proven"})"));
  lines.push_back(at(15, R"("click": "ButtonFinalSubmit")"));
  const trtest::SimResult played =
      trtest::RunSim("--data-dir " + DataDir() + " --server http://127.0.0.1:" + std::to_string(server.Port()) + " --script " +
                     Write(lines) + " --frames " + std::to_string(entry + 600) + " --state --trace MasterAWS.proofsSent");
  ASSERT_EQ(played.status, 0);
  const json state = json::parse(played.out.substr(played.out.rfind("{\"Master\"")), nullptr, false);
  ASSERT_TRUE(state.is_object());
  const int score = state["Master"]["score"];
  EXPECT_GT(FirstFrameWhere(played.out, "1"), entry) << "no proof went with the score";

  // The proof is answered after its replay, which may outlast the simulator: the list shows it.
  std::string list;
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60); std::chrono::steady_clock::now() < end;) {
    list = Listed(db);
    if (list.find("\tPROVEN\t") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_NE(list.find("1\t" + std::to_string(score) + "\tPROVEN\t" + kDevice), std::string::npos) << list;

  // The stored run is a simulator script that replays to the same score, and proves it.
  const lb::testkit::CommandResult run = lb::testkit::RunCommand(TR_SERVER_EXE, {"run", "--rank", "1", "--database", db});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string runFile = dir / "run.jsonl";
  std::ofstream(runFile, std::ios::binary) << run.out;
  const trtest::SimResult replay = trtest::RunSim("--data-dir " + DataDir() + " --script " + runFile + " --state");
  ASSERT_EQ(replay.status, 0);
  EXPECT_EQ(json::parse(replay.out)["Master"]["score"], score);
  const lb::testkit::CommandResult verified = lb::testkit::RunCommand(TR_SERVER_EXE, {"verify", runFile});
  EXPECT_EQ(verified.exitCode, 0);
  const std::string proves = "score " + std::to_string(score) + ", seed " + std::to_string(ticket["seed"].get<std::uint64_t>());
  EXPECT_EQ(verified.out.rfind(proves, 0), 0u) << verified.out;

  // The leaderboard page's first row is watched: the run plays back to its score.
  const std::string watch =
      Write({R"({"frame": 1000, "call": "Title.ShowLeaderboardPage"})", R"({"frame": 3000, "click": "ButtonWatch"})"});
  const trtest::SimResult watched =
      trtest::RunSim("--data-dir " + DataDir() + " --server http://127.0.0.1:" + std::to_string(server.Port()) + " --script " +
                     watch + " --frames 9000 --trace Master.score");
  ASSERT_EQ(watched.status, 0);
  EXPECT_NE(watched.out.find(",Scene_run," + std::to_string(score) + "\n"), std::string::npos) << "the run was not played back";
}

TEST_F(ProofEndToEndTest, TheRealServerRefusesProofsThatDoNotHold) {
  const std::string db = dir / "server.db";
  lb::testkit::ServerProcess server(TR_SERVER_EXE, {"--database", db, "--time-slack-ms", "86400000", "--no-rate-limits"});
  const int port = server.Port();
  const json first = Ticket(port);
  const auto [recording, score] = DryRun(first);
  ASSERT_GT(score, 0);
  ASSERT_EQ(Call(port, "tamurun_pushrun", Proof(first, score, recording))["message"], "proven");

  const json second = Ticket(port);
  const auto [recording2, score2] = DryRun(second);
  std::string flipped = recording;
  flipped[flipped.find("\"x\":0.5") + 6] = '6';
  // More servers on the same database: one whose tickets last no time, one that replays at most
  // 1000 frames.
  lb::testkit::ServerProcess strict(TR_SERVER_EXE, {"--database", db, "--no-rate-limits", "--ticket-lifetime", "0"});
  lb::testkit::ServerProcess shortOnly(TR_SERVER_EXE, {"--database", db, "--no-rate-limits", "--max-frames", "1000"});
  struct Case {
    const char* what;
    int port;
    json proof;
    const char* reason;
  };
  const Case cases[] = {
      {"claimed one more than it scored", port, Proof(second, score2 + 1, recording2), "the score is not the replay's"},
      {"one input changed", port, Proof(Ticket(port), score, flipped), "the replay failed"},
      {"cut short", port, Proof(Ticket(port), score, recording.substr(0, recording.size() / 2)), "cut or damaged"},
      {"another seed", port, Proof(Ticket(port), score, recording), "not played with the ticket's seed"},
      {"the ticket used twice", port, Proof(first, score, recording), "used already"},
      {"another device's ticket", port, Proof(Ticket(port, "another-device-0001"), score, recording), "another device"},
      {"an expired ticket", strict.Port(), Proof(Ticket(strict.Port()), score, recording), "expired"},
      {"longer than the server replays", shortOnly.Port(), Proof(Ticket(shortOnly.Port()), score, recording), "over 1000 frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const json r = Call(c.port, "tamurun_pushrun", c.proof);
    EXPECT_EQ(r["succeed"], false);
    EXPECT_NE(r["message"].get<std::string>().find(c.reason), std::string::npos) << r.dump();
  }
  // Played in seconds of wall time, a minute of game cannot come from a ticket this young.
  lb::testkit::ServerProcess honestClock(TR_SERVER_EXE, {"--database", db, "--no-rate-limits"});
  const json young = Ticket(honestClock.Port());
  const auto [recording3, score3] = DryRun(young);
  const json stretched = Call(honestClock.Port(), "tamurun_pushrun", Proof(young, score3, recording3));
  EXPECT_NE(stretched["message"].get<std::string>().find("played time exceeds"), std::string::npos) << stretched.dump();

  // A plain push is kept but not listed; only the one proven game is.
  const json plain = {{"id", kDevice}, {"name", "SHELL"}, {"score", 2147483647}, {"version", "1.0.0"}};
  EXPECT_EQ(Call(port, "tamurun_pushscore", plain)["succeed"], true);
  const std::string list = Listed(db);
  EXPECT_EQ(list.find("SHELL"), std::string::npos) << list;
  EXPECT_NE(list.find("1\t" + std::to_string(score) + "\tPROVEN\t"), std::string::npos) << list;
}

}  // namespace
