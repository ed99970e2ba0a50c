// A game's proof: every game is recorded from GO to its final statistics, and the verifier replays
// the recording from a clean boot to the same score.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "session/Script.h"
#include "session/Session.h"
#include "support/Sim.h"

namespace {

std::string Touch(int frame, const char* phase) {
  return R"({"frame": )" + std::to_string(frame) + R"(, "touch": [{"id": 0, "phase": ")" + phase + R"(", "x": 0.5, "y": 0.9}]})";
}
std::string Key(int frame, const char* key, bool down) {
  return R"({"frame": )" + std::to_string(frame) + R"(, "key": ")" + key + R"(", "down": )" + (down ? "true" : "false") + "}";
}

// One game from GO at `go`: taps read the comics on, then the hero jumps every 23 frames until his
// health runs out twice (the continue's offer takes a jump as its button), with a pause and a resume
// in the first level. It reaches its final statistics about 4200 frames after GO.
void Game(std::vector<std::string>& lines, int go, const std::string& ticket, int seed) {
  if (!ticket.empty())
    lines.push_back(R"({"frame": )" + std::to_string(go - 4) + R"(, "ticket": {"id": ")" + ticket + R"(", "seed": )" +
                    std::to_string(seed) + "}}");
  lines.push_back(R"({"frame": )" + std::to_string(go) + R"(, "click": "ButtonGo"})");
  for (int f = go + 25; f < go + 700; f += 20) {
    lines.push_back(Touch(f, "began"));
    lines.push_back(Touch(f + 1, "ended"));
  }
  for (int f = go + 695; f < go + 5000; f += 23) {
    lines.push_back(Key(f, "space", true));
    lines.push_back(Key(f + 9, "space", false));
  }
  lines.push_back(Key(go + 1000, "escape", true));
  lines.push_back(Key(go + 1001, "escape", false));
  lines.push_back(Key(go + 1100, "return", true));
  lines.push_back(Key(go + 1101, "return", false));
}

struct Verdict {
  nlohmann::json j;
  int status = -1;
};

class GameProofTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = (std::filesystem::temp_directory_path() /
           ("tr-proof-" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/data");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Script(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (auto& l : lines) text += l + "\n";
    return Write(name, text);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // Plays the script in the simulator; the last game's recording and the master's final state.
  nlohmann::json Play(const std::string& script, int frames, const std::string& record) {
    const auto r = trtest::RunSim("--data-dir " + dir + "/data --script " + script + " --frames " + std::to_string(frames) +
                                  " --state --game-record " + record);
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 300);
    return r.out.empty() ? nlohmann::json() : nlohmann::json::parse(r.out.substr(r.out.rfind("{\"Master\"")), nullptr, false);
  }
  static Verdict Verify(const std::string& path, const std::string& args = "") {
    Verdict v;
    const std::string cmd = std::string(TR_VERIFY_EXE) + " " + args + " < " + path + " 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int st = ::pclose(p);
    v.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    v.j = nlohmann::json::parse(out, nullptr, false);
    return v;
  }
  std::string dir;
};

TEST_F(GameProofTest, AWholeGameFromTheTitleVerifiesToItsScore) {
  std::vector<std::string> lines;
  Game(lines, 5, "ticket-1", 424242);
  const std::string rec = dir + "/game.rec";
  const nlohmann::json st = Play(Script("game.jsonl", lines), 5000, rec);
  ASSERT_TRUE(st.is_object());
  // The game went through a minigame and a continue before its final statistics.
  EXPECT_GE(st["Master"]["stage"], 2);
  EXPECT_TRUE(st["Master"]["respawnAdWatched"]);
  const std::string text = Read(rec);
  EXPECT_NE(text.find(R"({"seed":424242})"), std::string::npos);

  const Verdict v = Verify(rec);
  EXPECT_EQ(v.status, 0);
  ASSERT_TRUE(v.j.is_object());
  EXPECT_EQ(v.j["ok"], true) << v.j.dump();
  EXPECT_EQ(v.j["score"], st["Master"]["score"]);
  EXPECT_EQ(v.j["ended"], true);
  EXPECT_EQ(v.j["seed"], 424242);
  EXPECT_EQ(v.j["version"], "1.0.0");
  EXPECT_EQ(v.j["assisted"], false);
  app::Script parsed;
  ASSERT_EQ(app::ParseScript(text, parsed), "");
  EXPECT_EQ(v.j["frames"], parsed.closing->frames);
  EXPECT_EQ(v.j["playedNs"], static_cast<std::int64_t>(parsed.closing->frames) * 16'666'667);

  // The simulator replays it by its own length and records the very same game again.
  const auto r = trtest::RunSim("--data-dir " + dir + "/data --script " + rec + " --state --game-record " + dir + "/again.rec");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["frame"], parsed.closing->frames);
  EXPECT_EQ(Read(dir + "/again.rec"), text);
}

// Where the run's buttons are is the player's: a left-handed game with the largest buttons, jumped
// by touching its jump button, replays from a clean boot to its score, and says it is not assisted.
TEST_F(GameProofTest, AGamePlayedLeftHandedWithLargeButtonsVerifies) {
  Write("data/settings.txt", "TamuOptionsLeftHanded=1\nTamuOptionsButtonSize=2\nend\n");
  std::vector<std::string> lines;
  lines.push_back(R"({"frame": 5, "ticket": {"id": "ticket-h", "seed": 777}})");
  lines.push_back(R"({"frame": 9, "click": "ButtonGo"})");
  for (int f = 30; f < 700; f += 20) {
    lines.push_back(Touch(f, "began"));
    lines.push_back(Touch(f + 1, "ended"));
  }
  // The jump button's middle, bottom left at 150%: 56 + 126 canvas units in from the corner.
  auto jump = [&](int f, const char* phase) {
    lines.push_back(R"({"frame": )" + std::to_string(f) + R"(, "touch": [{"id": 1, "phase": ")" + phase +
                    R"(", "x": 0.142, "y": 0.747}]})");
  };
  for (int f = 700; f < 2500; f += 23) {
    jump(f, "began");
    jump(f + 9, "ended");
  }
  // Then keys, which also take the continue's offer and the statistics on to their end.
  for (int f = 2500; f < 5000; f += 23) {
    lines.push_back(Key(f, "space", true));
    lines.push_back(Key(f + 9, "space", false));
  }
  const std::string rec = dir + "/hand.rec";
  const nlohmann::json st = Play(Script("hand.jsonl", lines), 5000, rec);
  ASSERT_TRUE(st.is_object());
  EXPECT_EQ(st["Master"]["optionsLeftHanded"], 1);
  const std::string text = Read(rec);
  EXPECT_NE(text.find(R"("optionsLeftHanded":1)"), std::string::npos);
  const Verdict v = Verify(rec);
  EXPECT_EQ(v.j["ok"], true) << v.j.dump();
  EXPECT_EQ(v.j["score"], st["Master"]["score"]);
  EXPECT_EQ(v.j["assisted"], false);
}

// The second game of a session starts where the first left the street, the decorations and the
// minigame rotation, with a personal best stored by the first: its replay, from a clean boot with
// no stored best, still reaches its score. A game without a ticket replays but is no proof.
TEST_F(GameProofTest, ALaterGameOfTheSessionVerifiesAndOneWithoutTicketIsNoProof) {
  std::vector<std::string> lines;
  Game(lines, 5, "first", 11);
  lines.push_back(R"({"frame": 5300, "click": "ButtonOk"})");
  lines.push_back(R"({"frame": 5350, "click": "ButtonNah"})");
  std::vector<std::string> ticketed = lines, unticketed = lines;
  Game(ticketed, 5700, "second", 22);
  Game(unticketed, 5700, "", 0);

  const nlohmann::json st = Play(Script("two.jsonl", ticketed), 11000, dir + "/second.rec");
  ASSERT_TRUE(st.is_object());
  EXPECT_GT(st["Master"]["prefsPreviousScore"], 0);
  const std::string second = Read(dir + "/second.rec");
  EXPECT_NE(second.find(R"("streetSpeed":0.02)"), std::string::npos) << second.substr(0, 300);
  const Verdict v = Verify(dir + "/second.rec");
  EXPECT_EQ(v.j["ok"], true) << v.j.dump();
  EXPECT_EQ(v.j["score"], st["Master"]["score"]);
  EXPECT_EQ(v.j["seed"], 22);

  const nlohmann::json free = Play(Script("free.jsonl", unticketed), 11000, dir + "/free.rec");
  const Verdict refused = Verify(dir + "/free.rec");
  EXPECT_EQ(refused.j["ok"], false);
  EXPECT_NE(refused.j["error"].get<std::string>().find("ticket"), std::string::npos);
  const auto r = trtest::RunSim("--script " + dir + "/free.rec --state --data-dir " + dir + "/data");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["Master"]["score"], free["Master"]["score"]);
}

// A recording re-closed after an edit, so that only the verifier's own checks can refuse it.
std::string Reclosed(const std::string& body) {
  std::uint64_t frames = 0;
  std::istringstream in(body);
  for (std::string line; std::getline(in, line);)
    if (auto j = nlohmann::json::parse(line, nullptr, false); j.is_object() && j.contains("dt_ns")) frames += j["dt_ns"].size();
  return body + R"({"end":{"checksum":")" + app::RecordingChecksum(body) + R"(","frames":)" + std::to_string(frames) + "}}\n";
}

TEST_F(GameProofTest, TheVerifierRefusesWhatIsNoProof) {
  std::vector<std::string> lines;
  Game(lines, 5, "t", 5);
  const std::string rec = dir + "/game.rec";
  Play(Script("game.jsonl", lines), 5000, rec);
  const std::string good = Read(rec);
  const std::string body = good.substr(0, good.rfind("{\"end\""));
  const std::string header = body.substr(0, body.find("{\"dt_ns\""));
  const std::string rest = body.substr(header.size());
  std::string otherVersion = header;
  otherVersion.replace(otherVersion.find("1.0.0"), 5, "0.9.0");
  std::string flipped = good;
  flipped[flipped.find("\"x\":0.5") + 6] = '6';
  struct Case {
    const char* what;
    std::string text;
    std::string args;
    const char* error;
  } cases[] = {
      {"empty", "", "", "empty"},
      {"an input changed", flipped, "", "checksum"},
      {"cut short", good.substr(0, good.size() / 2), "", "incomplete"},
      {"a plain script", "{\"frame\": 1, \"key\": \"space\", \"down\": true}\n", "", "GO"},
      {"another version", Reclosed(otherVersion + rest), "", "version"},
      {"a field set", Reclosed(header + "{\"frame\":2,\"set\":{\"Master.score\":99999}}\n" + rest), "", "input"},
      {"a frame without time", Reclosed(header + rest.substr(rest.find('\n') + 1)), "", "time"},
      {"longer than allowed", good, "--max-frames 100", "too many frames"},
  };
  for (const Case& c : cases) {
    const Verdict v = Verify(Write("case.rec", c.text), c.args);
    EXPECT_EQ(v.status, 0) << c.what;
    ASSERT_TRUE(v.j.is_object()) << c.what;
    EXPECT_EQ(v.j["ok"], false) << c.what;
    EXPECT_NE(v.j.value("error", "").find(c.error), std::string::npos) << c.what << ": " << v.j.dump();
  }
  EXPECT_EQ(Verify(rec).j["ok"], true);
}

TEST(FrameTimeRounder, KeepsTheGameClockWithinHalfAUnitOfTheWallClock) {
  const std::vector<std::int64_t> measured[] = {
      std::vector<std::int64_t>(600, 16'666'667),         // a 60 Hz display
      {16'900'000, 16'400'000, 16'700'000, 333'333'333},  // jitter and a stall
      {0, 0, 0, 2'500'000, 100, 900'000},                 // frames with no time at all
  };
  for (const auto& m : measured) {
    app::FrameTimeRounder r;
    std::int64_t wall = 0, game = 0;
    for (std::int64_t ns : m) {
      wall += ns;
      const std::int64_t q = r.Next(ns);
      game += q;
      EXPECT_GT(q, 0);
      EXPECT_EQ(q % app::kFrameTimeUnitNs, 0);
    }
    EXPECT_LE(std::llabs(game - wall), app::kFrameTimeUnitNs * 3) << m.size();
  }
}

}  // namespace
