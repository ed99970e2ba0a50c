// The window backend and the simulator draw the very same frame.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Tests run in parallel: each starts its virtual display search from its own number, so two
// xvfb-run calls never race for the same free display.
std::string VirtualDisplay() {
  return "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) + " -s '-screen 0 1280x720x24' ";
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WindowTest, WindowScreenshotMatchesSimScreenshot) {
#ifndef TR_HAVE_SDL
  GTEST_SKIP() << "built without the window backend";
#endif
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const auto dir = std::filesystem::temp_directory_path() / ("tr-window-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string exe = TR_TAMURUN_EXE, d = dir.string();
  const std::string common = " --data-dir " + d + " --seed 3 --scene Scene_run --set Master.stage=4 --frames 45 --screenshot ";
  const std::string win = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 " + VirtualDisplay() + exe +
                          " play --fps 60" + common + d + "/win.png@45 > /dev/null 2>&1";
  ASSERT_EQ(std::system(win.c_str()), 0);
  ASSERT_EQ(std::system((exe + " sim" + common + d + "/sim.png@45 > /dev/null 2>&1").c_str()), 0);
  const std::string a = Slurp(d + "/win.png"), b = Slurp(d + "/sim.png");
  EXPECT_GT(a.size(), 1000u);
  EXPECT_TRUE(a == b) << "the window and the simulator drew different frames";
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// A recorded window session replays in the simulator to the same state.
TEST(WindowTest, RecordingReplaysToTheSameState) {
#ifndef TR_HAVE_SDL
  GTEST_SKIP() << "built without the window backend";
#endif
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const auto dir = std::filesystem::temp_directory_path() / ("tr-record-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string exe = TR_TAMURUN_EXE, d = dir.string();
  const std::string play = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 " + VirtualDisplay() + exe +
                           " play --data-dir " + d + " --scene Scene_run --set Master.stage=5 --frames 240 --state --record " +
                           d + "/rec.jsonl > " + d + "/play.json 2>/dev/null";
  ASSERT_EQ(std::system(play.c_str()), 0);
  // The recording carries its start-up options: the script alone replays the session.
  const std::string sim =
      exe + " sim --data-dir " + d + " --frames 240 --state --script " + d + "/rec.jsonl > " + d + "/sim.json 2>/dev/null";
  ASSERT_EQ(std::system(sim.c_str()), 0);
  const std::string a = Slurp(d + "/play.json"), b = Slurp(d + "/sim.json");
  EXPECT_GT(a.size(), 100u);
  EXPECT_EQ(a, b);
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Booting the scenes happens before the first frame; its time must not reach the game as one long frame.
TEST(WindowTest, LoadingTimeIsNotAFrame) {
#ifndef TR_HAVE_SDL
  GTEST_SKIP() << "built without the window backend";
#endif
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const auto dir = std::filesystem::temp_directory_path() / ("tr-boot-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string exe = TR_TAMURUN_EXE, d = dir.string();
  const std::string play = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 " + VirtualDisplay() + exe +
                           " play --data-dir " + d + " --scene Scene_run --frames 3 --record " + d +
                           "/rec.jsonl > /dev/null 2>&1";
  ASSERT_EQ(std::system(play.c_str()), 0);
  // Frame 2 runs on the time frame 1 took; the boot (about a second here) would be clamped to a third of one.
  const std::string rec = Slurp(d + "/rec.jsonl");
  const auto at = rec.find("\"frame\":2}");
  ASSERT_NE(at, std::string::npos) << rec;
  const auto line = rec.rfind('{', at);
  const long long ns = std::stoll(rec.substr(rec.find("\"dt_ns\":", line) + 8));
  EXPECT_LT(ns, 333333333LL) << "the boot was taken for frame 1's time";
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// A recording that cannot be written stops the session with a message, never status 0.
TEST(WindowTest, RecordingToAFullDiskFails) {
#ifndef TR_HAVE_SDL
  GTEST_SKIP() << "built without the window backend";
#endif
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const auto dir = std::filesystem::temp_directory_path() / ("tr-fullrec-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string exe = TR_TAMURUN_EXE, d = dir.string();
  const std::string play = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy timeout 60 " + VirtualDisplay() + exe +
                           " play --data-dir " + d + " --scene Scene_run --frames 30 --record /dev/full 2> " + d + "/err";
  const int st = std::system(play.c_str());
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) != 0) << st;
  EXPECT_NE(Slurp(d + "/err").find("/dev/full"), std::string::npos) << Slurp(d + "/err");
  std::filesystem::remove_all(dir);
}

}  // namespace
