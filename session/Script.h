#pragma once
// Simulator scripts: JSON Lines, each {"frame": N, <one action>}. Actions: "set", "press",
// "release", "click", "key" (+ "down"), "touch", "text", "ad", "focus" (the window's, true or
// false), and the recorder's "dt_ns" (one frame's time, or a list: that frame's and the next ones').
// A line {"seed": N} seeds the run. A recording starts with {"recording": 1} (also: any script with
// "dt_ns" lines is one) and ends with {"end": {"frames": N, "checksum": "HEX"}}: the frames it timed
// and a checksum of every byte before that line, so a damaged or cut recording is told apart from a
// whole one.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/World.h"

namespace app {

struct ScriptStep {
  int frame = 0;
  std::string action;
  nlohmann::json value;
  nlohmann::json whole;
  int line = 0;
};

struct Script {
  std::vector<ScriptStep> steps;  // in file order
  std::optional<std::uint64_t> seed;
  // A recording's start-up options ({"boot": {"set": [["Class.field", "VALUE"], ...], "scene": NAME}}),
  // used when the command line gives neither --set nor --scene.
  std::vector<std::pair<std::string, std::string>> bootSets;
  std::optional<std::string> bootScene;
  bool booted = false;
  // A recording's closing line, as read.
  struct Closing {
    std::uint64_t frames = 0;
    std::string checksum;
    int line = 0;
  };
  std::optional<Closing> closing;
  // A game's recording from GO: {"go": {"version": V, "assisted": B[, "rng": HEX][, "carry": {...}]}}.
  // Its replay boots clean, presses GO and, when the first comic loads, seeds the generator with
  // `seed` (or restores `rng`, a game played without a ticket) and sets `carry`: the master's
  // fields a game takes over from the one before (see Session.h).
  struct Go {
    std::string version;
    bool assisted = false;
    std::optional<std::string> rng;
    nlohmann::json carry = nlohmann::json::object();
  };
  std::optional<Go> go;
  bool recording = false;  // marked as one, or has "dt_ns" lines or a closing line
  bool cut = false;        // a recording without its closing line, read with allowCut
};

inline constexpr int kRecordingVersion = 1;
inline constexpr std::int64_t kMaxFrameNs = 10'000'000'000;  // ten seconds: longer is no frame
inline constexpr size_t kMaxScriptBytes = 256u << 20;

// Reads and checks a script: unknown actions, classes and fields are errors naming them and the line.
// A damaged recording is an error; so is a cut one (no closing line) unless `allowCut`, which keeps
// its whole lines and drops a last line cut mid-way.
[[nodiscard]] std::string LoadScript(const std::string& path, Script& out, bool allowCut = false);
[[nodiscard]] std::string ParseScript(const std::string& text, Script& out, bool allowCut = false);
[[nodiscard]] std::string ParseScriptLine(const std::string& text, int line, Script& out);
// The same, a line at a time: `next` gives each line (without its newline) and whether a newline
// ended it, false at the end. With `facts` the steps are not kept, only what replaying them as a
// stream needs.
using LineSource = std::function<bool(std::string& line, bool& newline)>;
struct StreamFacts {
  int lines = 0;                     // the whole lines read (a cut last line is not one)
  bool inOrder = true;               // every step's frame is at least the one before
  std::uint64_t lastTimedFrame = 0;  // the last frame a "dt_ns" line times
};
[[nodiscard]] std::string ParseLines(const LineSource& next, Script& out, bool allowCut, StreamFacts* facts);
// The checksum a recording's closing line holds for the bytes before it (FNV-1a, 64 bits, hex).
class RecordingHash {
 public:
  void Add(std::string_view bytes);
  [[nodiscard]] std::string Hex() const;

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};
[[nodiscard]] std::string RecordingChecksum(std::string_view bytes);

// Feeds one step to the world before its frame. "ad" goes to the world's advertising stand-in
// (AdStandIn::Report). Returns an error text for a problem only found at run time (e.g. an
// unknown button).
std::string ApplyStep(tr::World& w, const ScriptStep& s);
// The frame times a "dt_ns" line gives, for its frame and the ones after it (empty for other lines).
[[nodiscard]] std::vector<std::int64_t> RecordedFrameTimes(const ScriptStep& s);
// The longest list of frame times one line may hold.
inline constexpr std::size_t kMaxTimesPerLine = 4096;

}  // namespace app
