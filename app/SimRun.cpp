#include "app/SimRun.h"

#include <algorithm>

#include "app/Fields.h"
#include "platform/Random.h"

namespace app {

std::string SimRun::Boot(tr::World& world, Options& o) {
  if (!o.script.empty())
    if (std::string e = LoadScript(o.script, script_); !e.empty()) return e;
  if (o.sets.empty() && !o.scene) {
    o.sets = script_.bootSets;
    o.scene = script_.bootScene;
  }
  FieldSets sets;
  if (std::string e = ParseSets(o.sets, sets); !e.empty()) return e;
  if (o.scene && !world.HasScene(*o.scene)) return "unknown scene " + *o.scene;
  std::stable_sort(script_.steps.begin(), script_.steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
  tr::Random::Seed(o.seed ? *o.seed : script_.seed.value_or(1));
  world.LoadScene("Scene_title");
  if (std::string e = ApplySets(world, sets); !e.empty()) return e;
  if (o.scene) world.LoadScene(*o.scene);
  return {};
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
