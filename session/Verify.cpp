/*
 * Turns the text of a recording into a one-line JSON verdict by playing it again. VerifyMain reads
 * the options and standard input, then VerifyRecording parses the text, refuses what does not
 * qualify and steps a Session over a SimRun until a final score appears or the frames run out.
 * Each refusal goes through Refuse, so callers get the same JSON shape whichever check failed. The
 * cheap checks come first, before a folder is made or a world booted.
 */
#include "session/Verify.h"

#include <stdlib.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/Device.h"
#include "scenes/Scenes.h"
#include "session/Session.h"

namespace app {

namespace {
constexpr std::size_t kMaxInputBytes = kMaxScriptBytes;

// The reason can quote text from the recording. The replace handler puts a substitute character
// for invalid UTF-8, where the default handler would throw.
std::string Refuse(const std::string& why) {
  nlohmann::ordered_json j;
  j["ok"] = false;
  j["error"] = why;
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A folder of the replay's own, gone when it ends.
struct TempDir {
  std::string path;
  TempDir() {
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / "tamurun-verify-XXXXXX").string();
    if (ec) tmpl = "/tmp/tamurun-verify-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own buffer.
    // On failure path stays empty, which the caller tests.
    if (::mkdtemp(tmpl.data())) path = tmpl;
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// Every frame from 1 to the last must have its time, and only what a player does may follow GO.
std::string CheckGameLines(const Script& s) {
  // The next frame still without a time. A first line at frame 1 with three times moves it to 4,
  // so the following dt_ns line must start at exactly 4; a gap, an overlap or a repeat is refused.
  std::uint64_t next = 1;
  for (const ScriptStep& st : s.steps) {
    if (st.action == "set" || st.action == "call") return "it holds lines that are no player's input";
    if (st.action != "dt_ns") continue;
    if (static_cast<std::uint64_t>(st.frame) != next)
      return "the recording is damaged: frame " + std::to_string(next) + " has no time";
    next += RecordedFrameTimes(st).size();
  }
  return {};
}
}  // namespace

std::string VerifyRecording(const std::string& text, std::uint64_t maxFrames) {
  scenes::RegisterAllClasses();
  Script script;
  if (std::string e = ParseScript(text, script); !e.empty()) return Refuse(e);
  if (!script.go) return Refuse("not a game's recording from GO");
  if (script.go->version != tr::kAppVersion)
    return Refuse("played with version " + script.go->version + "; this verifier replays " + tr::kAppVersion);
  if (script.go->rng) return Refuse("not played with a ticket's seed");
  if (script.booted) return Refuse("a game's recording has no start-up options");
  if (!script.seed) return Refuse("the recording has no seed");
  if (script.closing->frames > maxFrames)
    return Refuse("too many frames (" + std::to_string(script.closing->frames) + ", at most " + std::to_string(maxFrames) + ")");
  if (script.closing->frames == 0) return Refuse("the recording holds no frame");
  if (std::string e = CheckGameLines(script); !e.empty()) return Refuse(e);

  TempDir dir;
  if (dir.path.empty()) return Refuse("no temporary folder for the replay's data");
  // Sums the times of the whole recording, including frames after the one where the replay stops.
  std::int64_t playedNs = 0;
  for (const ScriptStep& st : script.steps)
    for (std::int64_t ns : RecordedFrameTimes(st)) playedNs += ns;
  // These values are copied out now because the script is moved into run below.
  const std::uint64_t seed = *script.seed;
  const std::string version = script.go->version;
  const bool assisted = script.go->assisted;
  const auto frames = static_cast<int>(script.closing->frames);

  SimRun run;
  run.Use(std::move(script));
  std::optional<std::int32_t> score;
  {
    tr::World world;
    Session session(world);
    session.UseScript(&run);
    BootPlan plan;
    plan.dataDir = dir.path;
    plan.seed = seed;
    if (std::string e = session.Boot(plan); !e.empty()) return Refuse(e);
    // The loop ends at the first final score, so later frames are not stepped.
    for (int f = 1; f <= frames && !session.EndScore(); ++f)
      if (std::string e = session.Step(0); !e.empty()) return Refuse("frame " + std::to_string(f) + ": " + e);
    score = session.EndScore();
  }
  nlohmann::ordered_json j;
  j["ok"] = true;
  j["score"] = score.value_or(0);
  // Tells a real score of 0 from a replay that reached no final score, since both print 0 above.
  j["ended"] = score.has_value();
  j["seed"] = seed;
  j["frames"] = frames;
  j["playedNs"] = playedNs;
  j["version"] = version;
  j["assisted"] = assisted;
  return j.dump();
}

int VerifyMain(const std::vector<std::string>& args) {
  std::uint64_t maxFrames = kDefaultVerifyMaxFrames;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--max-frames" && i + 1 < args.size()) {
      const std::string& v = args[++i];
      // The whole argument must be consumed: "12x" stops early and "-1" does not parse as
      // unsigned, so both are refused. Usage errors exit with 2, while a refused recording still
      // exits with 0.
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), maxFrames);
      if (ec != std::errc() || p != v.data() + v.size()) {
        std::cerr << "tamurun-verify: --max-frames needs a non-negative integer, got \"" << v << "\"\n";
        return 2;
      }
    } else {
      std::cerr << "tamurun-verify: unknown option " << args[i] << " (usage: tamurun-verify [--max-frames N] < RECORDING)\n";
      return 2;
    }
  }
  std::string text;
  char buf[1 << 16];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) {
    text.append(buf, n);
    // Checked after each block, so an endless input costs at most the limit plus one buffer of 64
    // KB.
    if (text.size() > kMaxInputBytes) {
      std::cout << Refuse("the recording is larger than " + std::to_string(kMaxInputBytes >> 20) + " MB") << std::endl;
      return 0;
    }
  }
  std::cout << VerifyRecording(text, maxFrames) << std::endl;
  return 0;
}

}  // namespace app
