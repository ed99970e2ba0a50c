// tamurun sim: the headless run that tests, benchmarks, bug reports and replays drive.
#include <algorithm>
#include <iostream>
#include <map>

#include "app/App.h"
#include "app/Leaderboard.h"
#include "game/Master.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"
#include "session/Fields.h"
#include "session/Options.h"
#include "session/Session.h"
#include "session/SimRun.h"

namespace app {

namespace {
constexpr int kUsageError = 2;
// How long the end of a run waits for another copy of the game to let go of the settings.
constexpr int kSaveWaitMs = 2000;

struct Probe {
  std::string cls, field;
};

int Fail(const std::string& msg) {
  std::cerr << "tamurun sim: " << msg << "\n";
  return kUsageError;
}

// The buttons and text fields a tester can name in a script, as the screen shows them now.
void PrintObjects(const tr::World& w) {
  for (tr::Component* c : w.AllComponents()) {
    const bool button = dynamic_cast<tr::UiButton*>(c) != nullptr, input = dynamic_cast<tr::UiInput*>(c) != nullptr;
    if ((button || input) && c->Alive() && c->Obj().ActiveInHierarchy())
      std::cout << c->Obj().name << " " << (button ? "button" : "text field") << " " << w.SceneName() << "\n";
  }
}

}  // namespace

int RunSim(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    PrintSimUsage();
    return 0;
  }
  Options o;
  if (std::string e = ParseOptions(args, true, o); !e.empty()) return Fail(e);
  for (auto& [file, frame] : o.screenshots)
    if (std::string e = CheckOutputFile(file); !e.empty()) return Fail(e);

  scenes::RegisterAllClasses();  // scripts and probes name classes
  SimRun run;
  if (std::string e = run.Load(o); !e.empty()) return Fail(e);
  // A recording knows its length.
  if (!o.framesGiven)
    if (auto n = run.RecordedFrames()) o.frames = *n;
  if (std::string e = CheckScreenshotFrames(o); !e.empty()) return Fail(e);

  std::vector<Probe> probes;
  for (const std::string& t : o.trace) {
    const auto dot = t.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == t.size()) return Fail("probe \"" + t + "\" is not Class.field");
    Probe p{t.substr(0, dot), t.substr(dot + 1)};
    if (!KnownClass(p.cls)) return Fail("unknown class " + p.cls + " in probe " + t);
    const bool special = p.field == "x" || p.field == "y" || p.field == "active" || p.field == "count";
    const FieldKind k = KindOf(p.cls, p.field);
    if (!special && k == FieldKind::None) return Fail("unknown field " + t);
    probes.push_back(p);
  }
  tr::World world;
  std::string runtimeError;
  world.onInputError = [&](const std::string& what) {
    if (runtimeError.empty()) runtimeError = "unknown " + what;
  };
  Session session(world);
  session.UseScript(&run);
  BootPlan plan = run.Plan(o);
  plan.connect = ConnectFromOptions;
  if (std::string e = session.Boot(plan); !e.empty()) return Fail(e);

  tr::headless::HeadlessBackend backend(o.fps);
  std::multimap<int, std::string> shots;
  for (auto& [file, frame] : o.screenshots) shots.emplace(frame, file);
  auto shoot = [&](int frame) -> bool {
    auto [b, e] = shots.equal_range(frame);
    for (auto it = b; it != e; ++it) {
      std::string err;
      if (!backend.Screenshot(world, it->second, err)) {
        std::cerr << "tamurun sim: " << err << "\n";
        return false;
      }
    }
    return true;
  };
  if (!shoot(0)) return 1;

  const bool tracing = !probes.empty();
  std::string out;
  if (tracing) {
    out = "frame,scene";
    for (auto& p : probes) out += "," + p.cls + "." + p.field;
    out += "\n";
  }
  for (int f = 1; f <= o.frames; ++f) {
    // The trace so far is printed before an error: it shows the frames that led up to it.
    if (std::string e = session.Step(backend.FrameNs()); !e.empty()) {
      std::cout << out;
      return Fail(e);
    }
    if (!runtimeError.empty()) {
      std::cout << out;
      return Fail("frame " + std::to_string(f) + ": " + runtimeError);
    }
    if (tracing) {
      out += std::to_string(f) + "," + world.SceneName();
      for (auto& p : probes) out += "," + ProbeValue(world, p.cls, p.field);
      out += "\n";
      if (out.size() > (1u << 16)) {
        std::cout << out;
        out.clear();
      }
    }
    if (!shoot(f)) return 1;
  }
  std::cout << out;
  if (o.state) std::cout << StateJson(world, o.frames).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  if (o.listObjects) PrintObjects(world);
  if (!o.gameRecord.empty())
    if (std::string e = WriteGameRecording(session, o.gameRecord); !e.empty()) {
      std::cerr << "tamurun sim: " << e << "\n";
      return 1;
    }
  // Tests read the exit status: a best that did not reach the disk must not look like success.
  if (!world.settings.Flush(kSaveWaitMs) || world.settings.SaveFailed()) {
    std::cerr << "tamurun sim: the settings could not be stored (see above)\n";
    return 1;
  }
  return 0;
}

}  // namespace app
