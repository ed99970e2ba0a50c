// Bad input is refused before the run with a message naming it and status 2; a failure to write
// anything (a picture, the output, the settings) never ends with status 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/LockHolder.h"

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the shell did not exit normally, which matches no status expected here.
struct SimResult {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class RefusedInputTest : public ::testing::Test {
 protected:
  // The data folder and the home are separate, so a test can tell which of them the game wrote to.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tr-refused-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "home");
  }
  void TearDown() override { fs::remove_all(dir); }

  // `tamurun sim` with a data folder of its own and a home of its own (a fallback must never
  // reach the real one). `prefix` runs in the shell before it; `redirect` replaces "> out".
  SimResult Sim(const std::string& args, const std::string& prefix = "", const std::string& redirect = "") {
    const std::string d = dir.string();
    const std::string cmd = prefix + "HOME=" + d + "/home XDG_DATA_HOME= timeout 60 " + TR_TAMURUN_EXE + " sim --data-dir " + d +
                            "/data " + args + (redirect.empty() ? " > " + d + "/out" : " " + redirect) + " 2> " + d + "/err";
    const int st = std::system(("sh -c '" + cmd + "'").c_str());
    SimResult r;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = Slurp(dir / "out");
    r.err = Slurp(dir / "err");
    return r;
  }
  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // path is returned. Each call overwrites the same file, so only the latest script exists.
  std::string Script(const std::string& text) {
    std::ofstream(dir / "script.jsonl", std::ios::binary) << text;
    return (dir / "script.jsonl").string();
  }
  fs::path dir;
};

// A FIFO where SQLite looks for its journal: opening it would block for ever. The game refuses it,
// says so, and still ends with its state.
TEST_F(RefusedInputTest, AFifoBesideTheLeaderboardNeitherHangsTheGameNorLosesItsOutput) {
  ASSERT_EQ(Sim("--frames 30").status, 0);  // a leaderboard file with its tables
  ASSERT_TRUE(fs::is_regular_file(dir / "data" / "leaderboard.db"));
  for (const char* companion : {"leaderboard.db-journal", "leaderboard.db-wal"}) {
    const fs::path fifo = dir / "data" / companion;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const SimResult r = Sim("--frames 30 --state");
    EXPECT_EQ(r.status, 0) << companion << "\n" << r.err;
    EXPECT_NE(r.out.find("\"frame\":30"), std::string::npos) << companion << "\n" << r.out;
    EXPECT_NE(r.err.find("cannot open " + (dir / "data" / "leaderboard.db").string()), std::string::npos) << companion << "\n"
                                                                                                          << r.err;
    EXPECT_EQ(r.err.find("did not finish"), std::string::npos) << companion << ": refused, not waited out\n" << r.err;
    EXPECT_TRUE(fs::is_fifo(fifo));  // the player's, left as it is
    fs::remove(fifo);
  }
}

TEST_F(RefusedInputTest, BadCommandLinesAreRefusedBeforeTheRun) {
  const std::string d = dir.string();
  fs::create_directory_symlink(dir / "loop", dir / "loop");
  std::ofstream(dir / "plain") << "x";
  fs::create_directories(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  struct Case {
    std::string args, says;
  };
  const std::vector<Case> cases = {
      {"--set Master.stage=4294967297", "Master.stage"},
      {"--set Master.stage=99999999999", "Master.stage"},
      {"--set Master.stage=-2147483649", "Master.stage"},
      {"--set Master.streetSpeed=1e39", "Master.streetSpeed"},
      {"--set Master.streetSpeed=1e400", "Master.streetSpeed"},
      {"--set Master.scoreColorHurt=1,1e39,0", "Master.scoreColorHurt"},
      {"--set Master.allMinigames=1,4294967296", "Master.allMinigames"},
      {"--set Master.secretKey=\"$(printf \"\\377\\376\")\"", "UTF-8"},
      // Values an int or a float holds but the field never can: the range its class declares.
      {"--set MenuKeys.focus=-1 --set MenuKeys.markerShown=true", "MenuKeys.focus: needs a value from 0 to 63, got -1"},
      {"--set MasterAWS.inFlight=2147483647", "MasterAWS.inFlight: needs a value from 0 to 1000000000"},
      {"--set MasterAWS.deadlineMs=0", "MasterAWS.deadlineMs"},
      {"--set ObstacleHandler.maxSpawnIndex=-5", "ObstacleHandler.maxSpawnIndex"},
      {"--set ObstacleHandler.minInterval=3e38", "ObstacleHandler.minInterval"},
      {"--set CanvasZoom.zoomSpeed=-1", "CanvasZoom.zoomSpeed"},
      {"--fps 1e-9", "--fps"},
      {"--fps inf", "--fps"},
      {"--fps nan", "--fps"},
      {"--frames 99999999999", "--frames"},
      {"--frames 2147483647", "--frames"},
      {"--data-dir \"\"", "--data-dir"},
      {"--data-dir " + d + "/loop", "data folder"},
      {"--data-dir " + d + "/loop/deeper", "data folder"},
      {"--data-dir " + d + "/" + std::string(5000, 'a'), "data folder"},
      {"--data-dir " + d + "/plain", "data folder"},
      {"--script " + d + "/folder", "script"},
      {"--script " + d + "/fifo", "script"},
      {"--script " + d + "/missing.jsonl", "script"},
      {"--frames 10 --screenshot " + d + "/late.png@11", "late.png"},
      {"--screenshot " + d + "/nowhere/shot.png@1", "shot.png"},
      {"--screenshot " + d + "/folder@0", "folder"},
      {"--screenshot " + d + "/fifo@0", "fifo"},
  };
  for (const Case& c : cases) {
    const SimResult r = Sim(c.args + " --frames 5");
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(r.err.find("\n"), r.err.size() - 1) << c.args << ": one line\n" << r.err;
  }
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));  // never replaced by a picture
  EXPECT_TRUE(fs::is_empty(dir / "home"));
}

TEST_F(RefusedInputTest, BadScriptLinesAreRefusedBeforeTheRun) {
  const std::string deep = std::string(50000, '[') + "1" + std::string(50000, ']');
  const std::string touch = R"("touch": [{"id": 1, "phase": "began", "x": 0.5, "y": 0.5}])";
  struct Case {
    std::string text, says;
  };
  const std::vector<Case> cases = {
      {R"({"frame": 4294967296, "press": "ButtonJump"})", "frame"},
      {R"({"frame": 1e3, "press": "ButtonJump"})", "frame"},
      {R"({"frame": 1, "dt_ns": 9223372036854775807})", "dt_ns"},
      {R"({"frame": 1, "dt_ns": 18446744073709551615})", "dt_ns"},
      {R"({"frame": 1, "set": {"Master.stage": 4294967297}})", "Master.stage"},
      {R"({"frame": 1, "set": {"Master.streetSpeed": 1e39}})", "Master.streetSpeed"},
      {R"({"frame": 1, "set": {"MenuKeys.focus": -1, "MenuKeys.markerShown": true}})", "from 0 to 63"},
      {R"({"frame": 1, "set": {"ObstacleHandler.previousObstacle": 2147483647}})", "ObstacleHandler.previousObstacle"},
      {R"({"frame": 1, "wheel": 1e300, "ctrl": true})", "wheel"},
      {R"({"frame": 1, "wheel": -101})", "wheel"},
      {R"({"frame": 1, "set": {"Master.stage": )" + deep + "}}", "nested"},
      {R"({"frame": 1, "text": )" + deep + "}", "nested"},
      {R"({"frame": 1, "key": "spacebar", "down": true})", "spacebar"},
      {R"({"frame": 1, "press": "ButtonJump", "down": true})", "down"},
      {R"({"frame": 1, "space": "moon", )" + touch + "}", "space"},
      {R"({"frame": 1, "space": "world", "press": "ButtonJump"})", "space"},
      {R"({"frame": 1, "touch": [{"id": 1, "phase": "began", "x": 0.5, "y": 0.5, "z": 1}]})", "\"z\""},
      {R"({"frame": 1, "touch": [{"id": 1, "phase": "began", "x": 0.5, "y": 0.5, "space": "sky"}]})", "space"},
      {R"({"frame": 1, "touch": [{"id": 99999999999, "phase": "began", "x": 0.5, "y": 0.5}]})", "id"},
      {R"({"boot": {"scene": "Scene_run", "sets": []}})", "sets"},
      {"{\"boot\": {}}\n{\"boot\": {}}", "second"},
      {"{\"seed\": 1}\n{\"seed\": 2}", "second"},
      {R"({"frame": 1, "set": {"Master.secretKey": 5}})", "Master.secretKey"},
      {R"({"frame": 1, "call": "Player.Fly"})", "Player.Fly"},
  };
  for (const Case& c : cases) {
    const SimResult r = Sim("--frames 5 --script " + Script(c.text + "\n"));
    EXPECT_EQ(r.status, 2) << c.text.substr(0, 120) << "\n" << r.err.substr(0, 300);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.text.substr(0, 120) << "\n" << r.err.substr(0, 300);
  }
}

TEST_F(RefusedInputTest, FailedWritesNeverEndWithStatusZero) {
  const std::string d = dir.string();
  // The output goes nowhere.
  EXPECT_NE(Sim("--frames 2 --state", "", "> /dev/full").status, 0);
  EXPECT_NE(Sim("--frames 2 --trace Master.stage", "", ">&-").status, 0);
  // A reader that has gone (the pipe's read end closed before the run), with SIGPIPE ignored:
  // the error says so.
  {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    ::close(p[0]);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::signal(SIGPIPE, SIG_IGN);  // stays ignored across exec
      ::dup2(p[1], STDOUT_FILENO);
      const int err = ::open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(err, STDERR_FILENO);
      ::execl(TR_TAMURUN_EXE, TR_TAMURUN_EXE, "sim", "--data-dir", (d + "/data").c_str(), "--frames", "2", "--state",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(p[1]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << st;
    EXPECT_NE(Slurp(dir / "err").find("cannot write the output: Broken pipe"), std::string::npos) << Slurp(dir / "err");
  }
  // A game over with a new best that cannot be stored: a folder where the file goes, a full disk.
  std::ofstream(dir / "over.jsonl") << R"({"frame": 300, "click": "ButtonOk"})"
                                    << "\n";
  const std::string over =
      "--scene Scene_run --set Master.hp=1 --set Master.score=500 --frames 900 --script " + d + "/over.jsonl";
  ASSERT_EQ(Sim(over).status, 0);
  ASSERT_NE(Slurp(dir / "data" / "settings.txt").find("TamuPersonalBest=595"), std::string::npos);
  fs::remove_all(dir / "data");
  fs::create_directories(dir / "data" / "settings.txt");
  SimResult r = Sim(over);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("settings"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_directory(dir / "data" / "settings.txt"));
  fs::remove_all(dir / "data");
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "device-id") << "0123456789abcdef0123456789abcdef\n";
  // Pipes are not files: the messages still get out while every file write fails.
  const std::string full = "( trap \"\" XFSZ; ulimit -f 0; HOME=" + d + "/home " + TR_TAMURUN_EXE + " sim --data-dir " + d +
                           "/data " + over + "; echo status $? ) 2>&1 | cat > " + d + "/err";
  ASSERT_EQ(std::system(("sh -c '" + full + "'").c_str()), 0);
  const std::string err = Slurp(dir / "err");
  EXPECT_NE(err.find("status 1"), std::string::npos) << err;
  EXPECT_NE(err.find("settings"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "data" / "settings.txt"));
}

// Another process holds the settings' lock through a game over with a new best: the run goes on,
// waits a bounded time at its end, says the best was not saved and fails; nothing was written.
TEST_F(RefusedInputTest, ALockHeldByAnotherProcessNeverFreezesTheRun) {
  const std::string d = dir.string();
  std::ofstream(dir / "over.jsonl") << R"({"frame": 300, "click": "ButtonOk"})"
                                    << "\n";
  const std::string over =
      "--scene Scene_run --set Master.hp=1 --set Master.score=500 --frames 900 --script " + d + "/over.jsonl";
  trtest::LockHolder other(d + "/data");
  ASSERT_TRUE(other.Held());
  const SimResult r = Sim(over);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("best and settings could not be saved"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "data" / "settings.txt"));
}

// A session killed mid-play leaves no closing line: replaying it as if whole would diverge silently.
TEST_F(RefusedInputTest, CutRecordingIsRefusedUnlessAskedFor) {
  std::string rec = "{\"seed\": 3}\n{\"boot\": {\"scene\": \"Scene_run\"}}\n";
  for (int f = 1; f <= 20; ++f) rec += "{\"dt_ns\": 16666667, \"frame\": " + std::to_string(f) + "}\n";
  // Twenty whole frames, then a line that breaks off in the middle of a number, as when a process
  // dies during a write.
  const std::string path = Script(rec + "{\"dt_ns\": 1666");
  SimResult r = Sim("--frames 20 --state --script " + path);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("incomplete"), std::string::npos) << r.err;
  // No state was printed, so the refusal came before the run's output.
  EXPECT_EQ(r.out, "");
  r = Sim("--frames 20 --state --partial --script " + path);
  EXPECT_EQ(r.status, 0) << r.err;
  // With --partial the run goes ahead, but the message that the recording is incomplete still
  // appears.
  EXPECT_NE(r.err.find("incomplete"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("\"scene\":\"Scene_run\""), std::string::npos) << r.out;
}

// Values at the int limits pass the checks; the rules that add to them stop there instead of wrapping.
TEST_F(RefusedInputTest, ExtremeValuesSaturateInsteadOfWrapping) {
  // `probe` is the field traced and `last` its text in the final row. An empty `script` means the
  // run gets no --script at all.
  struct Case {
    std::string args, script, probe, last;
  };
  // 2147483647 is the largest int, so one more would wrap to -2147483648. In the first case a
  // timer of 0.01 lasts about 20 frames at a fall of 0.0005 a frame, so the level ends well within
  // the 400 frames run.
  const std::vector<Case> cases = {
      // the next level after the largest stage
      {"--scene Scene_run --set Master.stage=2147483647", R"({"frame": 2, "set": {"Master.endTimer": 0.01}})", "Master.stage",
       "2147483647"},
      // spawn intervals of the lowest stage: the longest, as for any stage below the first
      {"--scene Scene_run --set Master.stage=-2147483648", "", "ObstacleHandler.minInterval", "100.0"},
      {"--scene Scene_minigame", R"({"frame": 1, "set": {"MinigamePhone.letterIndex": 2147483647}})", "MinigamePhone.letterIndex",
       "2147483647"},
  };
  for (const Case& c : cases) {
    const std::string script = c.script.empty() ? "" : " --script " + Script(c.script + "\n");
    const SimResult r = Sim(c.args + script + " --frames 400 --trace " + c.probe);
    ASSERT_EQ(r.status, 0) << c.args << "\n" << r.err;
    // The search starts before the final newline and finds the one ahead of the last row. In
    // "1,A,5\n2,A,7\n" it leaves "2,A,7\n", and the cell after the last comma is "7\n", which is
    // why the expected text gets a newline too.
    const std::string lastRow = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
    EXPECT_EQ(lastRow.substr(lastRow.rfind(',') + 1), c.last + "\n") << c.args;
  }
}

}  // namespace
