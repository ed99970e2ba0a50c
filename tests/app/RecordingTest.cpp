// A recording says when it is damaged or cut short, and a recording that cannot be written
// says so instead of passing for a whole one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "scenes/Scenes.h"
#include "session/Recorder.h"
#include "session/Script.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact, which the damage cases depend on. A file that cannot be
// opened reads as an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAllClasses();
    dir = fs::temp_directory_path() /
          ("tr-recording-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // A whole recording of `frames` frames.
  std::string Record(int frames) {
    // Open and Close both return an empty string on success. The file is read only after Close,
    // which completes it with the closing line.
    app::Recorder rec;
    EXPECT_EQ(rec.Open((dir / "rec.jsonl").string(), 3, {{"Master.stage", "5"}}, "Scene_run"), "");
    // Every frame gets its own duration, so a single line can be found by its number: frame 13 is
    // 16666667 + 13 = 16666680.
    for (int f = 1; f <= frames; ++f) rec.FrameTime(static_cast<std::uint64_t>(f), 16666667 + f);
    EXPECT_EQ(rec.Close(), "");
    return Slurp(dir / "rec.jsonl");
  }
  fs::path dir;
};

TEST_F(RecordingTest, WholeRecordingReadsBackAndEveryDamageIsCaught) {
  const std::string whole = Record(30);
  {
    app::Script s;
    ASSERT_EQ(app::ParseScript(whole, s), "");
    EXPECT_EQ(s.steps.size(), 30u);
    EXPECT_EQ(s.seed, 3u);
    EXPECT_EQ(s.bootScene, "Scene_run");
  }
  // The offset where the closing line starts; the cut cases below are measured from it.
  const size_t closing = whole.rfind("{\"end\"");
  const size_t digit = whole.find("16666680");
  ASSERT_NE(digit, std::string::npos);
  std::string changed = whole;
  // The last of the eight digits goes from 0 to 9, giving 16666689. That is still a well-formed
  // number, so parsing the syntax alone would not catch it.
  changed[digit + 7] = '9';
  std::string lineGone = whole;
  // Takes out frame 13's line in two steps: first from 20 characters before the number through the
  // newline, then whatever is left of the line's beginning.
  lineGone.erase(digit - 20, whole.find('\n', digit) + 1 - (digit - 20));
  lineGone.erase(lineGone.rfind('\n', digit - 21) + 1, digit - 20 - (lineGone.rfind('\n', digit - 21) + 1));
  std::string countChanged = whole;
  // Both strings are 11 characters long, so only the count changes and it no longer agrees with
  // the 30 frames present.
  countChanged.replace(countChanged.find("\"frames\":30"), 11, "\"frames\":31");
  struct Case {
    const char* name;
    std::string text, says;
    // Whether the text is accepted when ParseScript's third argument allows a cut recording.
    // Damage is refused even then, and so is an empty file.
    bool replayableWhenCut;
  };
  const Case cases[] = {
      {"one digit changed", changed, "damaged", false},
      {"a line taken out", lineGone, "damaged", false},
      {"frame count changed", countChanged, "damaged", false},
      {"a line after the closing line", whole + "{\"frame\": 40, \"press\": \"ButtonJump\"}\n", "damaged", false},
      {"closing line gone (killed)", whole.substr(0, closing), "incomplete", true},
      {"cut mid-line", whole.substr(0, closing - 10), "incomplete", true},
      {"cut in the closing line", whole.substr(0, closing + 12), "incomplete", true},
      {"only the first lines", whole.substr(0, whole.find("dt_ns")), "incomplete", true},
      {"empty", "", "empty", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::Script s;
    const std::string e = app::ParseScript(c.text, s);
    EXPECT_NE(e.find(c.says), std::string::npos) << e;
    app::Script cut;
    EXPECT_EQ(app::ParseScript(c.text, cut, true).empty(), c.replayableWhenCut);
    if (c.replayableWhenCut) {
      EXPECT_TRUE(cut.cut);
      // What is left of a cut recording can never hold more steps than were recorded.
      EXPECT_LE(cut.steps.size(), 30u);
    }
  }
}

TEST_F(RecordingTest, FailedWritesFailTheRecording) {
  std::string error;
  {
    app::Recorder rec;  // a full disk at once
    // Linux lets this device be opened but fails every write with "no space left", so Open has to
    // write its first lines out at once to notice.
    error = rec.Open("/dev/full", 3, {}, std::nullopt);
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
  }
  // The disk fills during the session: the failure shows while playing and at the end.
  const std::string path = (dir / "rec.jsonl").string();
  // The file size limit holds for a whole process and a lowered hard limit cannot simply be raised
  // again, so a child takes it and the test program keeps its own.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The file may grow to 4096 bytes. With the signal ignored, a write past that returns an error
    // instead of killing the child.
    rlimit r{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &r);
    app::Recorder rec;
    // The child leaves through _exit so that it does not run the test program's exit handlers.
    // Code 1 means Open failed, 2 that the failure was not reported as expected.
    if (!rec.Open(path, 3, {}, std::nullopt).empty()) ::_exit(1);
    bool seen = false;
    // At a line a frame, 5000 frames are sure to pass 4096 bytes.
    for (int f = 1; f <= 5000; ++f) {
      rec.FrameTime(static_cast<std::uint64_t>(f), 16666667);
      seen = seen || !rec.Error().empty();
    }
    const std::string e = rec.Close();
    ::_exit(seen && e.find("rec.jsonl") != std::string::npos ? 0 : 2);
  }
  int st = 0;
  ::waitpid(pid, &st, 0);
  // A child killed by a signal fails here too, as WIFEXITED is then false.
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
  app::Script s;
  EXPECT_NE(app::ParseScript(Slurp(path), s), "");
}

// A killed session loses at most about a second: lines reach the file while it is still open.
TEST_F(RecordingTest, LinesReachTheFileWithinASecond) {
  app::Recorder rec;
  const fs::path path = dir / "rec.jsonl";
  ASSERT_EQ(rec.Open(path.string(), 3, {}, std::nullopt), "");
  // The size before any frame; growth beyond it shows that frame lines have reached the disk.
  const size_t header = fs::file_size(path);
  EXPECT_GT(header, 0u);  // the start is on disk at once
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::uint64_t f = 0;
  while (fs::file_size(path) == header && std::chrono::steady_clock::now() < deadline) {
    rec.FrameTime(++f, 16666667);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a game's pace: no buffer fills up
  }
  // Each pass sleeps at least 5 ms, so a second holds at most 200 frames; 400 leaves room for a
  // slow flush.
  EXPECT_LT(f, 400u);
  EXPECT_GT(fs::file_size(path), header);
  app::Script s;
  // The recorder is still open, so the file has no closing line yet, just as after a kill.
  EXPECT_NE(app::ParseScript(Slurp(path), s).find("incomplete"), std::string::npos);
}

}  // namespace
