#include "session/SimRun.h"

#include <algorithm>
#include <iostream>

namespace app {

std::string SimRun::Load(const Options& o) {
  if (!o.script.empty())
    if (std::string e = LoadScript(o.script, script_, o.partial); !e.empty()) return o.script + ": " + e;
  if (script_.cut)
    std::cerr << "tamurun sim: warning: " << o.script
              << " is incomplete (no closing line: the session was cut short); replaying the frames it holds\n";
  Use(std::move(script_));
  return {};
}

void SimRun::Use(Script script) {
  script_ = std::move(script);
  std::stable_sort(script_.steps.begin(), script_.steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
  next_ = 0;
  times_.clear();
}

std::optional<int> SimRun::RecordedFrames() const {
  if (!script_.recording) return std::nullopt;
  if (script_.closing) return static_cast<int>(std::min<std::uint64_t>(script_.closing->frames, kMaxFrames));
  int last = 0;
  for (const ScriptStep& s : script_.steps)
    if (s.action == "dt_ns") last = std::max(last, s.frame + static_cast<int>(RecordedFrameTimes(s).size()) - 1);
  return last;
}

BootPlan SimRun::Plan(const Options& o) const {
  BootPlan plan;
  plan.dataDir = o.dataDir;
  plan.sets = o.sets;
  plan.scene = o.scene;
  plan.server = o.server;
  plan.steadyLeaderboard = true;
  if (o.sets.empty() && !o.scene) {
    plan.sets = script_.bootSets;
    plan.scene = script_.bootScene;
  }
  plan.seed = o.seed ? *o.seed : script_.seed.value_or(1);
  return plan;
}

std::string SimRun::Feed(tr::World& world, int frame, std::int64_t& frameNs,
                         const std::function<void(const ScriptStep&)>& applied) {
  // Frame 0 lines act before frame 1.
  while (next_ < script_.steps.size() && script_.steps[next_].frame <= frame) {
    const ScriptStep& s = script_.steps[next_++];
    if (s.action == "dt_ns") {
      times_ = RecordedFrameTimes(s);
      timesFrom_ = std::max(s.frame, frame);  // a line before frame 1 times frame 1
      continue;
    }
    if (std::string e = ApplyStep(world, s); !e.empty()) return e;
    if (applied && (s.action == "set" || s.action == "call" || s.action == "ad")) applied(s);
  }
  if (frame >= timesFrom_ && frame - timesFrom_ < static_cast<int>(times_.size()))
    frameNs = times_[static_cast<std::size_t>(frame - timesFrom_)];
  return {};
}

}  // namespace app
