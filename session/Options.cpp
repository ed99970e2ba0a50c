/*
 * Turns a command's argument list into an Options value by means of a table of options.
 * ParseOptions splits an argument into a name and perhaps a value, finds the row that fits the
 * name and the command, and lets the row's apply function check the value and store it. The first
 * message a row returns ends the parse, so what earlier arguments stored stays in the Options even
 * on failure. Screenshot frames are compared with the run's length at the end, or later by the
 * caller when that length comes from a script.
 */
#include "session/Options.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {
// Succeeds only when the whole string is one number that fits T: "12x" stops at the x, so p is not
// e. from_chars takes no leading space or plus sign, and no minus sign when T is unsigned.
template <class T>
bool ToNumber(const std::string& s, T& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && b != e;
}

// strtod, not from_chars: not every standard library we build with (the browser build's) reads
// floating-point numbers with from_chars.
bool ToReal(const std::string& s, double& out) {
  // strtod skips leading white space, and on an empty string it stops where it started, which is
  // also the end and would pass the test below.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size();
}
// One row per option: its name, the commands that take it, whether a value follows, and what it
// sets (the problem with the value, or empty). `has` is false when the command line ends before
// the value.
enum class For { kBoth, kPlay, kSim };
// apply is a plain function pointer, so a row's lambda cannot capture; what it needs arrives as
// parameters.
struct OptionRow {
  const char* name;
  For command;
  bool takesValue;
  std::string (*apply)(Options& o, const std::string& v, bool has, bool sim);
};

const OptionRow kOptionTable[] = {
    {"--data-dir", For::kBoth, true,
     [](Options& o, const std::string& v, bool has, bool) -> std::string {
       if (!has) return "--data-dir needs a folder";
       if (v.empty()) return "--data-dir needs a folder, got an empty name";
       o.dataDir = v;
       return {};
     }},
    {"--scene", For::kBoth, true,
     [](Options& o, const std::string& v, bool has, bool) -> std::string {
       if (!has) return "--scene needs a scene name";
       o.scene = v;
       return {};
     }},
    {"--set", For::kBoth, true,
     [](Options& o, const std::string& v, bool has, bool) -> std::string {
       if (!has) return "--set needs Class.field=VALUE";
       const auto eq = v.find('=');
       const auto dot = v.find('.');
       // The first dot must come before the first "=", with text before the dot and between the
       // two. "A.b=1.5" passes; "Ab=1.5" fails, because its only dot (4) lies after the "=" (2).
       if (eq == std::string::npos || dot == std::string::npos || dot > eq || dot == 0 || dot + 1 == eq)
         return "--set needs Class.field=VALUE, got \"" + v + "\"";
       o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
       return {};
     }},
    {"--server", For::kBoth, true,
     [](Options& o, const std::string& v, bool has, bool) -> std::string {
       if (!has) return "--server needs an address such as http://127.0.0.1:8080 (\"\" for the in-process leaderboard)";
       o.server = v;
       return {};
     }},
    {"--seed", For::kBoth, true,
     [](Options& o, const std::string& v, bool has, bool) -> std::string {
       std::uint64_t s = 0;
       // Parsed into a local first, so o.seed stays unset when the value is bad.
       if (!has || !ToNumber(v, s)) return "--seed needs a non-negative integer";
       o.seed = s;
       return {};
     }},
    {"--record", For::kPlay, true,
     [](Options& o, const std::string& v, bool has, bool) -> std::string {
       if (!has) return "--record needs a file";
       o.record = v;
       return {};
     }},
    {"--fullscreen", For::kPlay, false,
     [](Options& o, const std::string&, bool, bool) -> std::string {
       o.fullscreen = true;
       return {};
     }},
    {"--frames", For::kBoth, true,
     [](Options& o, const std::string& v, bool has, bool) -> std::string {
       if (!has || !ToNumber(v, o.frames) || o.frames < 0 || o.frames > kMaxFrames)
         return "--frames needs an integer from 0 to " + std::to_string(kMaxFrames) + ", got \"" + v + "\"";
       // Tells a typed --frames from the default of 600, which the end of ParseOptions depends on.
       o.framesGiven = true;
       return {};
     }},
    {"--fps", For::kBoth, true,
     [](Options& o, const std::string& v, bool has, bool) -> std::string {
       // The range test below is written as a negated "within" so that "nan", which strtod
       // accepts, is refused too.
       o.fpsGiven = true;
       // A tiny rate would make one frame longer than the clock can count.
       if (!has || !ToReal(v, o.fps) || !(o.fps >= kMinFps && o.fps <= kMaxFps))
         return "--fps needs a number from 1 to 1000, got \"" + v + "\"";
       return {};
     }},
    {"--script", For::kSim, true,
     [](Options& o, const std::string& v, bool has, bool) -> std::string {
       if (!has) return "--script needs a file";
       o.script = v;
       return {};
     }},
    {"--partial", For::kSim, false,
     [](Options& o, const std::string&, bool, bool) -> std::string {
       o.partial = true;
       return {};
     }},
    {"--trace", For::kSim, true,
     [](Options& o, const std::string& v, bool has, bool) -> std::string {
       if (!has) return "--trace needs a comma-separated list of probes";
       std::stringstream ss(v);
       std::string p;
       // Empty pieces are dropped, so "a,,b" gives two probes; a repeated --trace adds to the
       // list.
       while (std::getline(ss, p, ','))
         if (!p.empty()) o.trace.push_back(p);
       return {};
     }},
    {"--game-record", For::kBoth, true,
     [](Options& o, const std::string& v, bool has, bool) -> std::string {
       if (!has) return "--game-record needs a file";
       o.gameRecord = v;
       return {};
     }},
    {"--list-objects", For::kSim, false,
     [](Options& o, const std::string&, bool, bool) -> std::string {
       o.listObjects = true;
       return {};
     }},
    {"--state", For::kBoth, false,
     [](Options& o, const std::string&, bool, bool) -> std::string {
       o.state = true;
       return {};
     }},
    {"--screenshot", For::kBoth, true,
     [](Options& o, const std::string& v, bool has, bool sim) -> std::string {
       if (!has) return "--screenshot needs FILE@FRAME";
       const auto at = v.rfind('@');
       int f = 0;
       if (at == std::string::npos || at == 0 || !ToNumber(v.substr(at + 1), f) || f < (sim ? 0 : 1) || f > kMaxFrames)
         return "--screenshot needs FILE@FRAME, got \"" + v + "\"";
       o.screenshots.emplace_back(v.substr(0, at), f);
       return {};
     }},
};
}  // namespace

std::string ParseOptions(const std::vector<std::string>& args, bool sim, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    // --name VALUE or --name=VALUE; a --set's own "=" belongs to its value.
    std::string name = args[i], value;
    bool inlineValue = false;
    // For "--set=A.b=1" the first "=" is at 5, right after the name, so the value is "A.b=1".
    if (name.rfind("--", 0) == 0)
      if (auto eq = name.find('='); eq != std::string::npos && (name.rfind("--set", 0) != 0 || eq == 5)) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
        inlineValue = true;
      }
    const OptionRow* row = nullptr;
    // A kPlay row fits when sim is false and a kSim row when it is true; an option of the other
    // command is reported as unknown.
    for (const OptionRow& r : kOptionTable)
      if (name == r.name && (r.command == For::kBoth || (r.command == For::kSim) == sim)) row = &r;
    if (!row) return "unknown option " + args[i] + " (see tamurun --help)";
    bool has = true;
    // An inline value counts even when empty: "--scene=" sets an empty name and leaves the next
    // argument alone.
    if (row->takesValue && !inlineValue) {
      has = i + 1 < args.size();
      if (has) value = args[++i];
    }
    if (std::string e = row->apply(o, value, has, sim); !e.empty()) return e;
  }
  // A recording's replay runs its own length unless --frames says otherwise: checked once it is read.
  if ((sim && o.script.empty()) || o.framesGiven) return CheckScreenshotFrames(o);
  return {};
}

// A picture of the last frame itself passes: with 600 frames, 600 is accepted and 601 is not.
std::string CheckScreenshotFrames(const Options& o) {
  for (auto& [file, frame] : o.screenshots)
    if (frame > o.frames)
      return "--screenshot " + file + "@" + std::to_string(frame) + " is past the last frame (" + std::to_string(o.frames) + ")";
  return {};
}

}  // namespace app
