// Every field --set and a script's "set" can write, at the ends of what it accepts, in every scene:
// the game runs on without a crash or undefined behaviour (this test earns its keep under
// `make sanitize`). A field added later is covered without a word here; one that cannot take its
// extremes declares its range beside its class (TR_REFLECT).
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/Reflect.h"
#include "scenes/Scenes.h"
#include "session/Boot.h"
#include "session/Fields.h"

namespace {

constexpr std::int64_t kFrameNs = 16666667;
constexpr int kFrames = 120;
constexpr int kSetEvery = 20;

// Every settable number of a component at its low or its high end, and every switch on or off.
class Extremes : public tr::FieldVisitor {
 public:
  Extremes(bool high, bool on) : high_(high), on_(on) {}
  std::map<std::string, nlohmann::json> values;
  void Field(std::string_view n, int&) override { values[std::string(n)] = Pick(n, INT_MIN, INT_MAX, true); }
  void Field(std::string_view n, float&) override { values[std::string(n)] = Pick(n, -FLT_MAX, FLT_MAX, false); }
  void Field(std::string_view n, bool&) override { values[std::string(n)] = on_; }
  void Field(std::string_view, std::string&) override {}
  void Field(std::string_view, tr::Color&) override {}
  void Field(std::string_view n, std::vector<int>&) override {
    values[std::string(n)] = nlohmann::json::array({Pick(n, INT_MIN, INT_MAX, true)});
  }
  void Label(std::string_view, const std::string&) override {}
  void Bounds(std::string_view n, double lo, double hi) override { bounds_[std::string(n)] = {lo, hi}; }

 private:
  nlohmann::json Pick(std::string_view n, double lo, double hi, bool whole) {
    if (auto it = bounds_.find(std::string(n)); it != bounds_.end()) {
      lo = it->second.first;
      hi = it->second.second;
    }
    const double v = high_ ? hi : lo;
    return whole ? nlohmann::json(static_cast<std::int64_t>(v)) : nlohmann::json(v);
  }
  bool high_, on_;
  std::map<std::string, std::pair<double, double>> bounds_;
};

struct Start {
  const char* scene;
  std::vector<std::pair<std::string, std::string>> sets;  // before the scene loads
};

std::set<std::string> LiveClasses(const tr::World& w) {
  std::set<std::string> out;
  for (tr::Component* c : w.AllComponents())
    if (c->Alive() && app::KnownClass(c->ClassName())) out.insert(c->ClassName());  // what --set can name
  return out;
}

void Boot(tr::World& w, const Start& s) {
  app::Prepare(w, "");
  w.LoadScene("Scene_title");
  app::FieldSets sets;
  ASSERT_EQ(app::ParseSets(s.sets, sets), "");
  ASSERT_EQ(app::ApplySets(w, sets), "");
  if (std::string(s.scene) != "Scene_title") w.LoadScene(s.scene);
  w.Frame(kFrameNs);
}

TEST(ExtremeFieldsTest, EveryFieldAtItsExtremesInEverySceneRunsOn) {
  scenes::RegisterAllClasses();
  tr::Log::SetSink([](bool, std::string_view) {});  // the title's leaderboard calls fail here, as they may
  int fields = 0;
  const std::vector<Start> starts = {
      {"Scene_title", {}},    {"Scene_run", {}},      {"Scene_run", {{"Master.stage", "10"}, {"Master.boss", "true"}}},
      {"Scene_cutscene", {}}, {"Scene_minigame", {}},
  };
  for (const Start& start : starts) {
    std::set<std::string> classes;
    {
      tr::World w;
      Boot(w, start);
      classes = LiveClasses(w);
    }
    for (const std::string& cls : classes) {
      for (int combo = 0; combo < 4; ++combo) {
        const bool high = combo & 1, on = combo & 2;
        SCOPED_TRACE(std::string(start.scene) + (start.sets.empty() ? "" : " (boss)") + " " + cls + (high ? " high" : " low") +
                     (on ? " on" : " off"));
        tr::World w;
        Boot(w, start);
        tr::Component* c = app::FirstInstance(w, cls);
        if (!c) continue;  // gone in the first frame
        Extremes ex(high, on);
        c->Reflect(ex);
        for (auto& [field, value] : ex.values) {
          // Each value is one the command line would take.
          EXPECT_EQ(app::CheckValue(app::KindOf(cls, field), value), "") << field;
          EXPECT_EQ(app::CheckRange(cls, field, value), "") << field;
          ++fields;
        }
        // Set again now and then: a scene moving on (a page shown, a level begun) resets some of them.
        for (int f = 0; f < kFrames; ++f) {
          if (f % kSetEvery == 0)
            if (tr::Component* now = app::FirstInstance(w, cls))
              for (auto& [field, value] : ex.values) (void)app::WriteField(*now, field, value);
          w.Frame(kFrameNs);
        }
      }
    }
  }
  tr::Log::SetSink({});
  std::printf("%d fields set to an extreme\n", fields);
  EXPECT_GT(fields, 500);  // the scenes' classes, not a handful
}

}  // namespace
