// tamurun sim: the headless run that tests, benchmarks, bug reports and replays drive.
#include <algorithm>
#include <iostream>
#include <map>

#include "app/App.h"
#include "app/Fields.h"
#include "app/Options.h"
#include "app/Script.h"
#include "game/Master.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/Scenes.h"

namespace app {

namespace {
constexpr int kUsageError = 2;

struct Probe {
  std::string cls, field;
};

int Fail(const std::string& msg) {
  std::cerr << "tamurun sim: " << msg << "\n";
  return kUsageError;
}

std::string ProbeValue(const tr::World& w, const Probe& p) {
  if (p.field == "count") {
    int n = 0;
    for (tr::Component* c : w.AllComponents())
      if (c->Alive() && p.cls == c->ClassName()) ++n;
    return std::to_string(n);
  }
  tr::Component* c = FirstInstance(w, p.cls);
  if (!c) return {};
  if (p.field == "x" || p.field == "y") {
    const tr::Vec3 pos = c->Obj().Position();
    if (KindOf(p.cls, p.field) == FieldKind::None) return FormatFloat(p.field == "x" ? pos.x : pos.y);
  }
  if (p.field == "active" && KindOf(p.cls, p.field) == FieldKind::None) return c->Obj().ActiveInHierarchy() ? "true" : "false";
  return ReadField(*c, p.field).value_or("");
}
}  // namespace

int RunSim(const std::vector<std::string>& args) {
  Options o;
  if (std::string e = ParseOptions(args, true, o); !e.empty()) return Fail(e);
  for (auto& [file, frame] : o.screenshots)
    if (std::string e = CheckOutputFile(file); !e.empty()) return Fail(e);

  scenes::RegisterAllClasses();  // scripts and probes name classes
  Script script;
  if (!o.script.empty())
    if (std::string e = LoadScript(o.script, script, o.partial); !e.empty()) return Fail(o.script + ": " + e);
  if (script.cut)
    std::cerr << "tamurun sim: warning: " << o.script
              << " is incomplete (no closing line: the session was cut short); replaying the frames it holds\n";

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
  BootPlan plan;
  plan.dataDir = o.dataDir;
  plan.sets = o.sets;
  plan.scene = o.scene;
  plan.server = o.server;
  plan.steadyLeaderboard = true;
  if (o.sets.empty() && !o.scene) {
    plan.sets = script.bootSets;
    plan.scene = script.bootScene;
  }
  plan.seed = o.seed ? *o.seed : script.seed.value_or(1);

  std::stable_sort(script.steps.begin(), script.steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
  tr::World world;
  std::string runtimeError;
  world.onInputError = [&](const std::string& what) {
    if (runtimeError.empty()) runtimeError = "unknown " + what;
  };
  if (std::string e = Boot(world, plan); !e.empty()) return Fail(e);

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
  size_t next = 0;
  for (int f = 1; f <= o.frames; ++f) {
    std::int64_t frameNs = 0;
    // Frame 0 lines act before frame 1.
    while (next < script.steps.size() && script.steps[next].frame <= f) {
      const ScriptStep& s = script.steps[next++];
      if (std::int64_t ns = RecordedFrameNs(s)) frameNs = ns;
      if (std::string e = ApplyStep(world, s); !e.empty()) return Fail(e);
    }
    backend.Step(world, frameNs);
    if (!runtimeError.empty()) return Fail("frame " + std::to_string(f) + ": " + runtimeError);
    if (tracing) {
      out += std::to_string(f) + "," + world.SceneName();
      for (auto& p : probes) out += "," + ProbeValue(world, p);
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
  // Tests read the exit status: a best that did not reach the disk must not look like success.
  if (world.settings.SaveFailed()) {
    std::cerr << "tamurun sim: the settings could not be stored (see above)\n";
    return 1;
  }
  return 0;
}

}  // namespace app
