#pragma once
// Simulator scripts: JSON Lines, each {"frame": N, <one action>}. Actions: "set", "press",
// "release", "click", "key" (+ "down"), "touch", "text", "ad", "focus" (the window's, true or false),
// and the recorder's "dt_ns".
// A line {"seed": N} seeds the run (a recording's first line).
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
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
};

// Reads and checks a script: unknown actions, classes and fields are errors naming them and the line.
[[nodiscard]] std::string LoadScript(const std::string& path, Script& out);
[[nodiscard]] std::string ParseScriptLine(const std::string& text, int line, Script& out);

// Feeds one step to the world before its frame. "ad" goes to the world's advertising stand-in
// (AdStandIn::Report). Returns an error text for a problem only found at run time (e.g. an
// unknown button).
std::string ApplyStep(tr::World& w, const ScriptStep& s);
// The frame time the recording gave this frame, or 0.
[[nodiscard]] std::int64_t RecordedFrameNs(const ScriptStep& s);

}  // namespace app
