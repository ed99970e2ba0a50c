#pragma once
// A script taken one frame at a time: `tamurun sim` loops it to the end, the browser build steps it
// once per display frame, the verifier replays a game's recording with it. All read the script,
// boot and feed it the same way, so they reach the same state.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/World.h"
#include "session/Boot.h"
#include "session/Options.h"
#include "session/Script.h"

namespace app {

class SimRun {
 public:
  // Reads --script (a cut recording only with --partial, and then with a warning on stderr).
  // A recording on disk is checked whole first, then read again a line at a time as its frames
  // come, so that a replay's memory does not grow with its length. Returns the error, or empty.
  [[nodiscard]] std::string Load(const Options& o);
  // A script already read (the verifier's).
  void Use(Script script);
  // The start-up: the command line's --set and --scene, else the recording's; its seed unless --seed;
  // --server; an in-process leaderboard that answers on the next frame, always.
  [[nodiscard]] BootPlan Plan(const Options& o) const;
  // Applies the script's lines due before frame `frame` (1 is the first), in file order. `frameNs`
  // becomes the frame time a recording gave that frame, else stays as it was. `applied` hears of
  // each line that is not an input event (set, call, ad) as it is applied. Returns an error text
  // for a line that cannot apply.
  [[nodiscard]] std::string Feed(tr::World& world, int frame, std::int64_t& frameNs,
                                 const std::function<void(const ScriptStep&)>& applied = {});
  [[nodiscard]] const Script& Held() const { return script_; }
  // How many frames a recording holds (its closing line, or the frames a cut one times); none for
  // a plain script.
  [[nodiscard]] std::optional<int> RecordedFrames() const;

 private:
  // The next step due: from the steps held, or from the file being streamed.
  [[nodiscard]] const ScriptStep* Peek();
  void Pop();
  [[nodiscard]] std::string ReadAhead();

  Script script_;
  std::size_t next_ = 0;
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;  // streamed
  StreamFacts facts_;
  int lineNo_ = 0;
  std::optional<ScriptStep> ahead_;
  std::string streamError_;
  std::vector<std::int64_t> times_;  // the last "dt_ns" line's times, from frame timesFrom_ on
  int timesFrom_ = 0;
};

}  // namespace app
