#pragma once
// The loop every run of the game goes through, one frame at a time: play in a window, the
// simulator, the web page and the verifier. It feeds a script's lines, writes --record's file,
// keeps every game's recording in memory from GO to its final statistics, and plays GO with a
// ticket's seed (game::RunProof).
//
// A game is its seed and its inputs, plus the little it takes over from the game before it in the
// same session: the master's street speed (a level starts at the speed the street had when the
// last scene was left), its last decoration, the minigames left in the rotation and the beam's
// cooldown. A recording carries these in its "go" line. The generator is seeded (or, without a
// ticket, its state noted) when the first comic loads: the title that GO leaves behind still runs
// during the wipe and may draw (the tap ball), and a replay's title is not the player's.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/RunProof.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "scenes/Scenes.h"
#include "session/Boot.h"
#include "session/Recorder.h"
#include "session/SimRun.h"

namespace app {

// Frame times a measured clock gives (the window, the browser) are rounded to this unit before the
// game sees them, the remainder carried into the next frame, so the game clock keeps within half a
// unit of the wall clock and a recording's times repeat (they compress to almost nothing). A fixed
// frame time (--fps, the simulator) is used as it is.
inline constexpr std::int64_t kFrameTimeUnitNs = 1'000'000;
class FrameTimeRounder {
 public:
  [[nodiscard]] std::int64_t Next(std::int64_t measuredNs);

 private:
  std::int64_t owed_ = 0;  // measured time the game has not been given yet (may be negative)
};

// Frame times are written in lists of at most this many frames.
inline constexpr std::size_t kTimesPerLine = 600;
// A game whose recording grows past this stops being recorded (and cannot be proven).
inline constexpr std::size_t kMaxGameRecordingBytes = 64u << 20;

// One game's recording, from GO, in memory.
class GameRecording {
 public:
  void Begin(std::int64_t goFrameNs);
  [[nodiscard]] bool Active() const { return active_; }
  [[nodiscard]] std::uint64_t Frames() const { return frames_; }
  [[nodiscard]] std::int64_t PlayedNs() const { return playedNs_; }
  void FrameTime(std::int64_t ns);
  // A line applied before the next frame (an input event, or a script's set, call or ad).
  void Line(nlohmann::json j);
  // The header, known once the first comic has loaded.
  void Header(std::uint64_t seed, const std::optional<std::string>& rng, nlohmann::json carry, bool assisted);
  // The whole text with its closing line; the recording ends.
  [[nodiscard]] std::string Finish();
  void Drop();

 private:
  void FlushTimes();
  bool active_ = false;
  std::uint64_t frames_ = 0;
  std::int64_t playedNs_ = 0;
  std::vector<std::int64_t> times_;
  std::uint64_t timesFrom_ = 0;
  std::string body_;
  std::string events_;  // lines for frames the open list of times spans
  std::string header_;
};

class Session : public game::RunProof {
 public:
  explicit Session(tr::World& world);
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Optional parts, given before Boot: a script to feed (a game's recording is replayed from GO),
  // and --record's file.
  void UseScript(SimRun* run) { script_ = run; }
  void UseRecorder(Recorder* rec) { file_ = rec; }
  // Boots the world as `plan` says; a game's recording then gets one frame of the title, and GO
  // comes in the input phase of its frame 1. The error, or empty.
  [[nodiscard]] std::string Boot(const BootPlan& plan);
  // One frame of `ns` (a recording's own time in a replay). The error (a script line that cannot
  // apply, a damaged replay), or empty.
  [[nodiscard]] std::string Step(std::int64_t ns);
  [[nodiscard]] int Played() const { return played_; }

  // What the verifier reads: whether a game reached its final statistics in this session, and
  // with which score.
  [[nodiscard]] std::optional<std::int32_t> EndScore() const { return endScore_; }
  // A stored run being played back (Watch), and the score the last one reached at its final
  // statistics.
  [[nodiscard]] bool Watching() const { return watch_ != nullptr; }
  [[nodiscard]] std::optional<std::int32_t> WatchedScore() const { return watchedScore_; }

  // game::RunProof
  void OfferTicket(const game::RunTicket& ticket) override { ticket_ = ticket; }
  [[nodiscard]] bool HasTicket() const override { return ticket_.has_value(); }
  [[nodiscard]] std::optional<game::FinishedRun> LastRun() const override { return last_; }
  bool Watch(const std::string& recording, const std::string& name, std::int32_t score) override;
  void GameStarts() override;
  void GameEnds(std::int32_t score) override;

 private:
  void OnInput(const tr::InputEvent& e);
  void OnSceneLoaded(const std::string& scene);
  void Applied(const ScriptStep& s);
  [[nodiscard]] const Script* Replaying() const;
  void PushGo();
  // Watch: the stored run in place of the title, the player's settings and game put aside.
  struct Playback;
  void StartWatch();
  void WatchFrames();
  bool WatchInput(const tr::InputEvent& e);
  void EndWatch();

  tr::World& world_;
  SimRun* script_ = nullptr;
  Recorder* file_ = nullptr;
  int sceneToken_ = 0;
  int played_ = 0;
  std::uint64_t bootSeed_ = 1;
  std::int64_t frameNs_ = 0;  // the frame running now
  bool replayGo_ = false;     // the script is a game's recording
  std::string replayError_;
  std::optional<game::RunTicket> ticket_;
  std::optional<game::RunTicket> playing_;  // the ticket taken at the last GO
  bool starting_ = false;                   // GO pressed, the first comic not loaded yet
  GameRecording game_;
  std::optional<game::FinishedRun> last_;
  std::optional<std::int32_t> endScore_;
  std::unique_ptr<Playback> watch_;
  bool feeding_ = false;  // the played-back run's own input is being pushed
  std::optional<std::int32_t> watchedScore_;
};

// Writes the last finished game's recording to `path` (--game-record); the problem, or empty.
[[nodiscard]] std::string WriteGameRecording(const Session& s, const std::string& path);

// The carried fields, as the recording's "go" line holds them.
[[nodiscard]] nlohmann::json CarriedState(const tr::World& w);
// Sets them, each checked against what a game can leave behind; the problem, or empty.
[[nodiscard]] std::string ApplyCarried(const tr::World& w, const nlohmann::json& carry);

}  // namespace app
