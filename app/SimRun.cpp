/*
 * Turns parsed options and an optional script into a boot plan and per-frame input. Load comes
 * first: Plan reads the script's boot values, and Feed walks its sorted steps with a cursor that
 * only moves forward.
 */
#include "app/SimRun.h"

#include <algorithm>
#include <iostream>

namespace app {

std::string SimRun::Load(const Options& o) {
  if (!o.script.empty())
    if (std::string e = LoadScript(o.script, script_, o.partial); !e.empty()) return o.script + ": " + e;
  if (script_.cut)
    std::cerr << "tamurun sim: warning: " << o.script
              << " is incomplete (no closing line: the session was cut short); replaying the frames it holds\n";
  // Feed stops at the first step beyond its frame, so an unsorted early step would wait behind a
  // later one; stability keeps file order within a frame.
  std::stable_sort(script_.steps.begin(), script_.steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
  return {};
}

BootPlan SimRun::Plan(const Options& o) const {
  BootPlan plan;
  plan.dataDir = o.dataDir;
  plan.sets = o.sets;
  plan.scene = o.scene;
  plan.server = o.server;
  plan.steadyLeaderboard = true;
  plan.heldSettings = script_.bootSettings;
  // Either option drops both recorded values: --scene alone also discards the recorded sets.
  if (o.sets.empty() && !o.scene) {
    plan.sets = script_.bootSets;
    plan.scene = script_.bootScene;
  }
  plan.seed = o.seed ? *o.seed : script_.seed.value_or(1);
  return plan;
}

std::string SimRun::Feed(tr::World& world, int frame, std::int64_t& frameNs) {
  // Frame 0 lines act before frame 1.
  while (next_ < script_.steps.size() && script_.steps[next_].frame <= frame) {
    const ScriptStep& s = script_.steps[next_++];
    if (std::int64_t ns = RecordedFrameNs(s)) frameNs = ns;
    if (std::string e = ApplyStep(world, s); !e.empty()) return e;
  }
  return {};
}

}  // namespace app
