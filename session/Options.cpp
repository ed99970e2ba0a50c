#include "session/Options.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {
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
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size();
}
}  // namespace

std::string ParseOptions(const std::vector<std::string>& args, bool sim, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    std::string value;
    bool inlineValue = false;
    if (a.rfind("--", 0) == 0) {
      if (auto eq = a.find('='); eq != std::string::npos && a.rfind("--set", 0) != 0) {
        value = a.substr(eq + 1);
        a = a.substr(0, eq);
        inlineValue = true;
      }
    }
    auto need = [&](std::string& v) -> bool {
      if (inlineValue) {
        v = value;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--data-dir") {
      if (!need(v)) return "--data-dir needs a folder";
      if (v.empty()) return "--data-dir needs a folder, got an empty name";
      o.dataDir = v;
    } else if (a == "--scene") {
      if (!need(v)) return "--scene needs a scene name";
      o.scene = v;
    } else if (a == "--set" || a.rfind("--set=", 0) == 0) {
      if (a.size() > 6 && a[5] == '=')
        v = a.substr(6);
      else if (!need(v))
        return "--set needs Class.field=VALUE";
      const auto eq = v.find('=');
      const auto dot = v.find('.');
      if (eq == std::string::npos || dot == std::string::npos || dot > eq || dot == 0 || dot + 1 == eq)
        return "--set needs Class.field=VALUE, got \"" + v + "\"";
      o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--server") {
      if (!need(v)) return "--server needs an address such as http://127.0.0.1:8080 (\"\" for the in-process leaderboard)";
      o.server = v;
    } else if (a == "--seed") {
      std::uint64_t s = 0;
      if (!need(v) || !ToNumber(v, s)) return "--seed needs a non-negative integer";
      o.seed = s;
    } else if (!sim && a == "--record") {
      if (!need(v)) return "--record needs a file";
      o.record = v;
    } else if (!sim && a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--frames") {
      if (!need(v) || !ToNumber(v, o.frames) || o.frames < 0 || o.frames > kMaxFrames)
        return "--frames needs an integer from 0 to " + std::to_string(kMaxFrames) + ", got \"" + v + "\"";
      o.framesGiven = true;
    } else if (a == "--fps") {
      o.fpsGiven = true;
      // A tiny rate would make one frame longer than the clock can count.
      if (!need(v) || !ToReal(v, o.fps) || !(o.fps >= kMinFps && o.fps <= kMaxFps))
        return "--fps needs a number from 1 to 1000, got \"" + v + "\"";
    } else if (sim && a == "--script") {
      if (!need(v)) return "--script needs a file";
      o.script = v;
    } else if (sim && a == "--partial") {
      o.partial = true;
    } else if (sim && a == "--trace") {
      if (!need(v)) return "--trace needs a comma-separated list of probes";
      std::stringstream ss(v);
      std::string p;
      while (std::getline(ss, p, ','))
        if (!p.empty()) o.trace.push_back(p);
    } else if (a == "--game-record") {
      if (!need(v)) return "--game-record needs a file";
      o.gameRecord = v;
    } else if (sim && a == "--list-objects") {
      o.listObjects = true;
    } else if (a == "--state") {
      o.state = true;
    } else if (a == "--screenshot") {
      if (!need(v)) return "--screenshot needs FILE@FRAME";
      const auto at = v.rfind('@');
      int f = 0;
      if (at == std::string::npos || at == 0 || !ToNumber(v.substr(at + 1), f) || f < (sim ? 0 : 1) || f > kMaxFrames)
        return "--screenshot needs FILE@FRAME, got \"" + v + "\"";
      o.screenshots.emplace_back(v.substr(0, at), f);
    } else {
      return "unknown option " + args[i] + " (see tamurun --help)";
    }
  }
  // A recording's replay runs its own length unless --frames says otherwise: checked once it is read.
  if ((sim && o.script.empty()) || o.framesGiven) return CheckScreenshotFrames(o);
  return {};
}

std::string CheckScreenshotFrames(const Options& o) {
  for (auto& [file, frame] : o.screenshots)
    if (frame > o.frames)
      return "--screenshot " + file + "@" + std::to_string(frame) + " is past the last frame (" + std::to_string(o.frames) + ")";
  return {};
}

}  // namespace app
