// The simulator's command line as testers use it: a recording's own length, --help,
// --list-objects, and --set for a class only the --scene scene has.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "session/Script.h"
#include "support/Sim.h"

namespace {

std::string TempFile(const std::string& name, const std::string& text) {
  const std::string path = (std::filesystem::temp_directory_path() / ("tr-simcmd-" + std::to_string(::getpid()) + name)).string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A window session's recording of `frames` frames, as `tamurun play --record` writes it, with a
// jump now and then.
std::string Recording(int frames) {
  std::string body = "{\"recording\":1}\n{\"seed\":3}\n";
  for (int f = 1; f <= frames; ++f) {
    body += "{\"dt_ns\":" + std::to_string(16'000'000 + f % 3 * 1'000'000) + ",\"frame\":" + std::to_string(f) + "}\n";
    if (f % 40 == 0)
      body += "{\"frame\":" + std::to_string(f) + ",\"key\":\"space\",\"down\":" + (f % 80 ? "true" : "false") + "}\n";
  }
  body += "{\"frame\":30,\"key\":\"return\",\"down\":true}\n";
  return body + "{\"end\":{\"checksum\":\"" + app::RecordingChecksum(body) + "\",\"frames\":" + std::to_string(frames) + "}}\n";
}

TEST(SimCommand, ARecordingReplaysItsOwnLengthUnlessFramesSaysOtherwise) {
  const std::string rec = TempFile("rec.jsonl", Recording(400));
  struct Case {
    std::string args;
    int frame;
  } cases[] = {{"", 400}, {" --frames 120", 120}, {" --frames 700", 700}};
  for (const Case& c : cases) {
    const auto r = trtest::RunSim("--script " + rec + " --state" + c.args);
    ASSERT_EQ(r.status, 0) << c.args;
    EXPECT_EQ(nlohmann::json::parse(r.out)["frame"], c.frame) << c.args;
  }
  // A picture is checked against that length before the run.
  EXPECT_EQ(trtest::RunSim("--script " + rec + " --screenshot /tmp/x.png@500").status, 2);
  std::filesystem::remove(rec);
}

// Over a megabyte, a recording is streamed: the same game as when it is read whole (through a
// pipe), and a damage near its end is still found before the first frame.
TEST(SimCommand, ALongRecordingStreamsToTheSameGame) {
  std::string text = Recording(40'000);
  ASSERT_GT(text.size(), 1u << 20);
  const std::string rec = TempFile("long.jsonl", text);
  const std::string args = " --set Master.stage=2 --scene Scene_run --frames 3000 --state";
  const auto streamed = trtest::RunSim("--script " + rec + args);
  const auto whole = trtest::RunSim("--script /dev/stdin" + args + " < " + rec);
  ASSERT_EQ(streamed.status, 0);
  EXPECT_EQ(streamed.out, whole.out);
  text[text.size() - 200] ^= 1;
  std::ofstream(rec, std::ios::binary) << text;
  const auto damaged = trtest::RunSim("--script " + rec + args, true);
  EXPECT_EQ(damaged.status, 2);
  EXPECT_NE(damaged.out.find("long.jsonl: "), std::string::npos) << damaged.out;
  EXPECT_EQ(damaged.out.find("\"frame\""), std::string::npos) << "no frame ran";
  std::filesystem::remove(rec);
}

TEST(SimCommand, HelpAndTheObjectsOnScreen) {
  const auto help = trtest::RunSim("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--list-objects"), std::string::npos);
  EXPECT_NE(help.out.find("--script FILE"), std::string::npos);
  const auto objects = trtest::RunSim("--set Master.stage=3 --scene Scene_run --frames 5 --list-objects");
  EXPECT_EQ(objects.status, 0);
  EXPECT_NE(objects.out.find("ButtonJump button Scene_run"), std::string::npos) << objects.out;
  EXPECT_NE(objects.out.find("ButtonBeam button Scene_run"), std::string::npos) << objects.out;
}

TEST(SimCommand, ASetForAClassOfTheChosenSceneAppliesOnceItHasLoaded) {
  const auto r = trtest::RunSim("--set Player.inviFrames=5000 --scene Scene_run --frames 2 --trace Player.inviFrames");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("1,Scene_run,4999"), std::string::npos) << r.out;
  const auto none = trtest::RunSim("--set Player.inviFrames=5000 --frames 2", true);
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.out.find("no live instance of Player"), std::string::npos) << none.out;
}

}  // namespace
