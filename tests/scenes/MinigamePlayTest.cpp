// Each minigame played whole through the simulator with touches, its score checked against what
// those touches must give by the rules, worked out from the trace of the state each touch met.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "minigames/MinigamePhone.h"

namespace {

constexpr int kFrames = 600;  // "READY?", 8 1/3 s of play, the end, while the scene is still up
constexpr float kHalfH = 1.25f;

// A trace by column: the probe's name to its value in each frame (row 0 is frame 1).
using Trace = std::map<std::string, std::vector<std::string>>;

struct Play {
  std::vector<std::string> script;
  int status = -1;
  Trace trace;

  void Set(int game) { script.push_back(R"({"frame":0,"set":{"MinigameMaster.whichGame":)" + std::to_string(game) + "}}"); }
  void Touch(int frame, const char* phase, float x, float y, const char* space = "world") {
    std::ostringstream s;
    s << R"({"frame":)" << frame << R"(,"space":")" << space << R"(","touch":[{"id":0,"phase":")" << phase << R"(","x":)" << x
      << R"(,"y":)" << y << "}]}";
    script.push_back(s.str());
  }
  void Tap(int frame, float x, float y, const char* space = "world") {
    Touch(frame, "began", x, y, space);
    Touch(frame + 1, "ended", x, y, space);
  }
  void Swipe(int frame, float fromX, float toX, float y) {
    Touch(frame, "began", fromX, y);
    Touch(frame + 1, "moved", toX, y);
    Touch(frame + 2, "ended", toX, y);
  }

  void Key(int frame, const char* key, bool down) {
    script.push_back(R"({"frame":)" + std::to_string(frame) + R"(,"key":")" + key + R"(","down":)" + (down ? "true" : "false") +
                     "}");
  }
  void Press(int frame, const char* key) {
    Key(frame, key, true);
    Key(frame + 1, key, false);
  }

  void Run(const std::string& probes, int frames = kFrames) {
    const auto dir = std::filesystem::temp_directory_path() / ("tr-play-" + std::to_string(::getpid()) + "-" +
                                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    const auto path = dir / "script.jsonl";
    {
      std::ofstream out(path);
      for (const std::string& line : script) out << line << "\n";
    }
    const std::string cmd = std::string(TR_TAMURUN_EXE) + " sim --data-dir " + dir.string() +
                            " --scene Scene_minigame --frames " + std::to_string(frames) + " --script " + path.string() +
                            " --trace " + probes + " 2>&1";
    std::string text;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
      std::array<char, 4096> buf{};
      size_t n;
      while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) text.append(buf.data(), n);
      const int st = ::pclose(p);
      status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::filesystem::remove_all(dir);
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> names;
    while (std::getline(in, line)) {
      std::vector<std::string> cells;
      std::stringstream ls(line);
      std::string c;
      while (std::getline(ls, c, ',')) cells.push_back(c);
      if (names.empty()) {
        names = cells;
        continue;
      }
      for (size_t i = 0; i < names.size() && i < cells.size(); ++i) trace[names[i]].push_back(cells[i]);
    }
  }
  // The value a probe had at the end of `frame`; frame 0 is the boot, before the first step.
  [[nodiscard]] std::string At(const std::string& probe, int frame) const {
    const auto& col = trace.at(probe);
    return frame >= 1 && frame <= static_cast<int>(col.size()) ? col[static_cast<size_t>(frame - 1)] : std::string();
  }
  // Play is accepted in `frame` when the frame before ended with the frame playing and no transition.
  [[nodiscard]] bool Playing(int frame) const {
    return frame > 1 && At("MinigameMaster.over", frame - 1) == "false" &&
           At("Master.transitionInProgress", frame - 1) == "false";
  }
  [[nodiscard]] int FinalScore() const { return std::stoi(trace.at("Master.score").back()); }
};

// Score kept as the master keeps it: never below 0.
int Add(int score, int points) { return std::max(0, score + points); }

const char* const kFrameProbes = "MinigameMaster.over,Master.transitionInProgress,Master.score";

TEST(MinigamePlay, AutographsScoreFiveForEachTapOnAWaitingFan) {
  Play p;
  p.Set(0);
  // The fan's middle where it stands at the desk; taps from the first frame to past the end.
  std::vector<int> taps;
  for (int f = 5; f < kFrames - 10; f += 7) taps.push_back(f);
  for (int f : taps) p.Tap(f, 0.2f, -0.48f);
  p.Run(std::string(kFrameProbes) + ",MinigameFan.canTap");
  ASSERT_EQ(p.status, 0);
  int expected = 0, signed_ = 0;
  for (int f : taps)
    if (p.Playing(f) && p.At("MinigameFan.canTap", f - 1) == "true") {
      expected += 5;
      ++signed_;
    }
  EXPECT_GT(signed_, 4);                                  // the fans keep coming
  EXPECT_LT(signed_, static_cast<int>(taps.size()) / 2);  // but a signed fan takes no second autograph
  EXPECT_EQ(p.FinalScore(), expected);
}

// A finger held down in a tapping game taps once, and again eight times a second under the assist.
TEST(MinigamePlay, AHeldFingerRepeatsItsTapOnlyUnderTheAssist) {
  constexpr int kDown = 100, kUp = 400;
  for (int game : {1, 2}) {
    for (int assist : {0, 1}) {
      SCOPED_TRACE("game " + std::to_string(game) + " assist " + std::to_string(assist));
      Play p;
      p.Set(game);
      p.script.push_back(R"({"frame":0,"set":{"Master.optionsAssist":)" + std::to_string(assist) + "}}");
      p.Touch(kDown, "began", 0.8f, 0.2f, "screen");
      p.Touch(kUp, "ended", 0.8f, 0.2f, "screen");
      p.Run(kFrameProbes);
      ASSERT_EQ(p.status, 0);
      ASSERT_TRUE(p.Playing(kDown));
      const int before = std::stoi(p.At("Master.score", kDown - 1));
      const int gained = std::stoi(p.At("Master.score", kUp + 1)) - before;
      if (assist == 0) {
        EXPECT_EQ(gained, 5);
        continue;
      }
      int held = 0;  // frames of the hold in play after the first
      for (int f = kDown + 1; f < kUp; ++f) held += p.Playing(f) ? 1 : 0;
      EXPECT_GE(gained, 5 * (held / 8));
      EXPECT_LE(gained, 5 * (held / 7 + 2));
    }
  }
}

TEST(MinigamePlay, PhoneScoresEveryTapAndTypesTheMessage) {
  Play p;
  p.Set(2);
  std::vector<int> taps;
  for (int f = 3; f < kFrames - 10; f += 4) taps.push_back(f);
  for (int f : taps) p.Tap(f, 0.3f, 0.7f, "screen");
  p.Run(std::string(kFrameProbes) + ",MinigamePhone.letterIndex,MinigamePhone.blurpIndex");
  ASSERT_EQ(p.status, 0);
  const std::vector<std::string>& messages = MinigamePhone::Messages();
  const int length = static_cast<int>(messages[std::stoul(p.At("MinigamePhone.blurpIndex", 1))].size());
  int expected = 0, complete = 0;
  for (int f : taps) {
    const int before = std::stoi(p.At("MinigamePhone.letterIndex", f - 1));
    const int after = std::stoi(p.At("MinigamePhone.letterIndex", f));
    if (!p.Playing(f)) {
      EXPECT_EQ(after, before) << "frame " << f;
      continue;
    }
    expected += 5;
    if (before == length) {
      EXPECT_EQ(after, length);  // complete: it still scores, and types nothing
      ++complete;
    } else {
      EXPECT_TRUE(after - before == 1 || after - before == 2) << "frame " << f;  // a letter, or a space and a letter
    }
  }
  EXPECT_GT(complete, 0);  // 125 taps type a whole message and go on
  EXPECT_EQ(p.FinalScore(), expected);
}

TEST(MinigamePlay, MusicScoresEveryTapOfThePrimaryPointer) {
  Play p;
  p.Set(1);
  std::vector<int> taps;
  for (int f = 2; f < kFrames - 10; f += 3) taps.push_back(f);
  for (int f : taps) p.Tap(f, 0.8f, 0.2f, "screen");
  p.Run(std::string(kFrameProbes) + ",MinigamePlaymusic.volume,MinigamePlaymusic.discSpeed");
  ASSERT_EQ(p.status, 0);
  int expected = 0;
  for (int f : taps)
    if (p.Playing(f)) expected += 5;
  for (const std::string& v : p.trace.at("MinigamePlaymusic.volume")) EXPECT_LE(std::stof(v), 0.61f);
  EXPECT_EQ(std::stof(p.At("MinigamePlaymusic.volume", 50)), 0);  // "READY?" moves nothing
  EXPECT_EQ(p.FinalScore(), expected);
}

// Every bra flies the same way up and down; only its lane and start differ. Its height n frames
// after the throw, with the bras' rule of motion at 60 frames per second.
struct BraFlight {
  int hitAfter = 0;    // frames from the throw to meeting a hero in its lane, falling
  int dodgeAfter = 0;  // frames to passing y -0.3 on the way down
  BraFlight() {
    float y = -1, v = 0.06f;
    bool danger = false;
    for (int n = 1; n < 400 && !dodgeAfter; ++n) {
      v -= 0.06f / 60;
      if (v <= 0 && y > 0) danger = true;
      y += v;
      // The scene gives the hero a box 0.42 high from his feet at -0.32, the bra one 0.14 high.
      if (danger && !hitAfter && y - 0.07f <= -0.32f + 0.42f) hitAfter = n;
      if (y < -0.3f && v <= 0) dodgeAfter = n;
    }
  }
};

TEST(MinigamePlay, BrasDodgedAreWorthFiveAndBrasInTheHerosLaneCostTen) {
  Play p;
  p.Set(3);
  // A finger on the left half the whole game: Tamu stands in the left lane.
  p.Touch(1, "began", 0.2f, 0.5f, "screen");
  p.Run(std::string(kFrameProbes) + ",MinigameBras.previousDrop,MinigameBras.braInterval,MinigameBras.x");
  ASSERT_EQ(p.status, 0);
  const BraFlight flight;
  ASSERT_GT(flight.hitAfter, 0);
  ASSERT_GT(flight.dodgeAfter, flight.hitAfter);
  // The throws: the frames in which the interval was reloaded, and their lanes.
  std::vector<std::pair<int, int>> throws;
  for (int f = 2; f <= kFrames; ++f)
    if (std::stof(p.At("MinigameBras.braInterval", f)) > std::stof(p.At("MinigameBras.braInterval", f - 1)))
      throws.emplace_back(f, std::stoi(p.At("MinigameBras.previousDrop", f)));
  ASSERT_GT(throws.size(), 10u);
  EXPECT_NEAR(throws[0].first, 61, 1);  // about 1 s in, at "GO!"
  for (size_t i = 1; i < throws.size(); ++i) {
    EXPECT_NEAR(throws[i].first - throws[i - 1].first, 45, 1);
    EXPECT_NE(throws[i].second, throws[i - 1].second);
  }
  EXPECT_EQ(p.At("MinigameBras.x", 200), "-0.75");
  // Settle them in the order their moments come, as the frames do.
  std::vector<std::pair<int, int>> events;  // frame, points
  for (auto [at, lane] : throws) {
    const int hit = at + flight.hitAfter;
    // The contact is judged after the frame's steps, against the state that frame ended in.
    if (lane == 0 && hit <= kFrames && p.At("MinigameMaster.over", hit) == "false" &&
        p.At("Master.transitionInProgress", hit) == "false")
      events.emplace_back(hit, -10);
    else if (at + flight.dodgeAfter <= kFrames && p.At("Master.transitionInProgress", at + flight.dodgeAfter - 1) == "false")
      events.emplace_back(at + flight.dodgeAfter, 5);
  }
  std::sort(events.begin(), events.end());
  EXPECT_GT(std::count_if(events.begin(), events.end(), [](auto e) { return e.second < 0; }), 0);
  EXPECT_GT(std::count_if(events.begin(), events.end(), [](auto e) { return e.second > 0; }), 0);
  int expected = 0;
  for (auto [at, points] : events) expected = Add(expected, points);
  EXPECT_EQ(p.FinalScore(), expected);
}

TEST(MinigamePlay, MailSwipedToTheRightBinGainsTenAndToTheWrongOneLosesTen) {
  Play p;
  p.Set(4);
  std::vector<std::pair<int, bool>> swipes;  // frame it begins, to the left
  bool left = true;
  for (int f = 4; f < kFrames - 10; f += 17, left = !left) swipes.emplace_back(f, left);
  for (auto [f, l] : swipes) p.Swipe(f, 0, l ? -0.8f : 0.8f, 0);
  p.Run(std::string(kFrameProbes) + ",MinigamePostcards.type,MinigamePostcards.active,MinigamePostcards.chosen");
  ASSERT_EQ(p.status, 0);
  int expected = 0, settled = 0;
  for (auto [f, l] : swipes) {
    const int end = f + 2;  // the ending phase judges the letter that met it
    if (!p.Playing(end) || p.At("MinigamePostcards.active", end - 1) != "true" ||
        p.At("MinigamePostcards.chosen", end - 1) != "false")
      continue;
    const int kind = std::stoi(p.At("MinigamePostcards.type", end - 1));
    expected = Add(expected, (kind == 1) == l ? 10 : -10);
    ++settled;
    EXPECT_EQ(p.At("MinigamePostcards.chosen", end), "true") << "frame " << end;
  }
  EXPECT_GT(settled, 20);
  EXPECT_EQ(p.FinalScore(), expected);
}

TEST(MinigamePlay, TouchesAndKeysDuringReadyDoNothingInAnyGame) {
  struct Case {
    int game;
    float x, y;  // the game's target, in the world
    const char* probes;
    std::vector<std::string> unchanged;  // at frame 58 as at frame 1
  };
  const Case cases[] = {
      {0, 0.2f, -0.48f, "MinigameFan.canTap", {}},  // the fan comes in, waits, and stays unsigned
      {1,
       0,
       -0.3f,
       "MinigamePlaymusic.volume,MinigamePlaymusic.discSpeed",
       {"MinigamePlaymusic.volume", "MinigamePlaymusic.discSpeed"}},
      {2, 0, 0, "MinigamePhone.letterIndex", {"MinigamePhone.letterIndex"}},
      {3, -1.5f, 0, "Bras.count", {"Bras.count"}},
      {4, 0, 0, "MinigamePostcards.chosen,MinigamePostcards.count", {"MinigamePostcards.chosen", "MinigamePostcards.count"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    Play p;
    p.Set(c.game);
    for (int f = 2; f < 50; f += 8) {
      p.Tap(f, c.x, c.y);
      p.Swipe(f + 3, c.x, c.x - 1, c.y);
    }
    p.Press(51, "space");
    p.Press(53, "left");
    p.Press(55, "right");
    p.Run(std::string(kFrameProbes) + "," + c.probes, 58);
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(p.At("MinigameMaster.over", 58), "true");
    EXPECT_EQ(p.At("Master.score", 58), "0");
    for (const std::string& probe : c.unchanged) EXPECT_EQ(p.At(probe, 58), p.At(probe, 2)) << probe;
    if (c.game == 0) {
      EXPECT_EQ(p.At("MinigameFan.canTap", 58), "true");
    }
  }
}

TEST(MinigamePlay, KeysPlayAsAFingerWould) {
  // Space taps the fan, the phone and the deck; each accepted tap is worth 5.
  for (int game : {0, 1, 2}) {
    SCOPED_TRACE(game);
    Play p;
    p.Set(game);
    std::vector<int> presses;
    for (int f = 70; f < 400; f += 20) presses.push_back(f);
    for (int f : presses) p.Press(f, "space");
    p.Run(std::string(kFrameProbes) + ",MinigameFan.canTap", 400);
    ASSERT_EQ(p.status, 0);
    int expected = 0;
    for (int f : presses)
      if (p.Playing(f) && (game != 0 || p.At("MinigameFan.canTap", f - 1) == "true")) expected += 5;
    EXPECT_GE(expected, 5 * 5);
    EXPECT_EQ(p.FinalScore(), expected);
  }
  // Left and right, A and D hold a finger on that half for the bras.
  {
    Play p;
    p.Set(3);
    p.Key(10, "left", true);
    p.Key(40, "left", false);
    p.Key(50, "d", true);
    p.Key(80, "d", false);
    p.Run("MinigameBras.x,MinigameBras.destinationx", 110);
    ASSERT_EQ(p.status, 0);
    EXPECT_FLOAT_EQ(std::stof(p.At("MinigameBras.x", 39)), -0.75f);
    EXPECT_EQ(std::stof(p.At("MinigameBras.destinationx", 41)), 0);
    EXPECT_FLOAT_EQ(std::stof(p.At("MinigameBras.x", 79)), 0.75f);
    EXPECT_NEAR(std::stof(p.At("MinigameBras.x", 110)), 0, 1e-6f);
  }
  // Left and right swipe the letter to that side.
  for (const char* key : {"left", "a", "right", "d"}) {
    SCOPED_TRACE(key);
    const bool left = std::string(key) == "left" || std::string(key) == "a";
    Play p;
    p.Set(4);
    p.Press(70, key);
    p.Run(std::string(kFrameProbes) + ",MinigamePostcards.chosen,MinigamePostcards.destinationx,MinigamePostcards.type", 74);
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(p.At("MinigamePostcards.chosen", 74), "true");
    EXPECT_EQ(std::stof(p.At("MinigamePostcards.destinationx", 74)), left ? -2.5f : 2.5f);
    const bool right = (p.At("MinigamePostcards.type", 74) == "1") == left;
    EXPECT_EQ(p.At("Master.score", 74), right ? "10" : "0");
  }
}

}  // namespace
