/*
 * Reads simulator scripts and plays their steps into a world. LoadScript passes each line to
 * ParseScriptLine, which checks it and either stores a start-up setting or appends a ScriptStep;
 * ApplyStep later turns a step into input events, field writes or calls. Checking is done up
 * front, so ApplyStep reads JSON values without testing their types again and relies on steps
 * having come through the parser.
 */
#include "app/Script.h"

#include <fstream>

#include "app/Fields.h"
#include "online/AdStandIn.h"

namespace app {

namespace {
// A new action needs its name here, a check in ParseScriptLine and a branch in ApplyStep. With the
// name alone, its lines would be accepted and do nothing.
const char* const kActions[] = {"set", "press", "release", "click", "key", "touch", "text", "ad", "dt_ns", "call", "focus"};

// Splits at the first dot and checks that class and field exist and can be set. The value is not
// looked at here; WriteField reports a bad one when the step is applied.
std::string CheckSet(const nlohmann::json& v) {
  if (!v.is_object() || v.empty()) return "\"set\" needs an object of \"Class.field\": value";
  for (auto& [k, val] : v.items()) {
    const auto dot = k.find('.');
    if (dot == std::string::npos) return "\"set\" key \"" + k + "\" is not Class.field";
    const std::string cls = k.substr(0, dot), field = k.substr(dot + 1);
    if (!KnownClass(cls)) return "unknown class " + cls;
    const FieldKind kind = KindOf(cls, field);
    if (kind == FieldKind::None) return "unknown field " + k;
    if (kind == FieldKind::Label) return k + " is a reference and cannot be set";
  }
  return {};
}

std::string CheckTouch(const nlohmann::json& v) {
  if (!v.is_array()) return "\"touch\" needs a list of {\"id\", \"phase\", \"x\", \"y\"}";
  for (auto& t : v) {
    // The order matters: each contains() guards the lookup after it, since operator[] on a const
    // JSON object must not be given a missing key.
    if (!t.is_object() || !t.contains("id") || !t["id"].is_number_integer() || !t.contains("phase") || !t["phase"].is_string() ||
        !t.contains("x") || !t["x"].is_number() || !t.contains("y") || !t["y"].is_number())
      return "each touch needs \"id\" (integer), \"phase\", \"x\" and \"y\" (numbers)";
    const std::string ph = t["phase"];
    if (ph != "began" && ph != "moved" && ph != "stationary" && ph != "ended") return "unknown touch phase \"" + ph + "\"";
    if (t.contains("space") && t["space"] != "world" && t["space"] != "screen")
      return "touch \"space\" is \"world\" or \"screen\"";
  }
  return {};
}
}  // namespace

// Returns an empty string for success, including for a blank line, which adds nothing. On an error
// no step is appended.
std::string ParseScriptLine(const std::string& text, int line, Script& out) {
  const std::string at = "script line " + std::to_string(line) + ": ";
  if (text.find_first_not_of(" \t\r") == std::string::npos) return {};
  // With exceptions switched off, bad JSON comes back as a discarded value, which the next line
  // turns into an ordinary error text.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return at + "not a JSON object";
  // Only a line holding nothing but the seed counts. {"seed": 7, "frame": 0} falls through and is
  // refused as unknown action "seed". A second seed line replaces the first.
  if (j.contains("seed") && j.size() == 1) {
    if (!j["seed"].is_number_unsigned()) return at + "\"seed\" needs a non-negative integer";
    out.seed = j["seed"].get<std::uint64_t>();
    return {};
  }
  if (j.contains("boot") && j.size() == 1) {
    const auto& b = j["boot"];
    if (!b.is_object()) return at + "\"boot\" needs an object";
    if (b.contains("scene")) {
      if (!b["scene"].is_string()) return at + "\"boot\" scene needs a name";
      out.bootScene = b["scene"].get<std::string>();
    }
    if (b.contains("set")) {
      if (!b["set"].is_array()) return at + "\"boot\" set needs a list of [\"Class.field\", \"VALUE\"]";
      for (auto& p : b["set"]) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
          return at + "\"boot\" set needs a list of [\"Class.field\", \"VALUE\"]";
        out.bootSets.emplace_back(p[0].get<std::string>(), p[1].get<std::string>());
      }
    }
    return {};
  }
  if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<int>() < 0)
    return at + "needs \"frame\": a non-negative integer";
  ScriptStep s;
  s.frame = j["frame"];
  s.line = line;
  // Keeps the full line because "down" and a line-wide "space" sit beside the action, outside its
  // value.
  s.whole = j;
  for (auto& [k, v] : j.items()) {
    // These keys qualify a step and are not actions, so they do not count towards the limit of one
    // action per line.
    if (k == "frame" || k == "down" || k == "space") continue;
    bool known = false;
    for (const char* a : kActions) known = known || k == a;
    if (!known) return at + "unknown action \"" + k + "\"";
    if (!s.action.empty()) return at + "one action per line, got \"" + s.action + "\" and \"" + k + "\"";
    s.action = k;
    s.value = v;
  }
  if (s.action.empty()) return at + "no action";
  std::string err;
  if (s.action == "set")
    err = CheckSet(s.value);
  else if (s.action == "press" || s.action == "release" || s.action == "click") {
    if (!s.value.is_string()) err = "\"" + s.action + "\" needs a button object's name";
  } else if (s.action == "key") {
    if (!s.value.is_string() || !j.contains("down") || !j["down"].is_boolean())
      err = "\"key\" needs a key name and \"down\": true|false";
  } else if (s.action == "touch")
    err = CheckTouch(s.value);
  else if (s.action == "text") {
    if (!s.value.is_object())
      err = "\"text\" needs {\"NAME\": \"typed text\"}";
    else
      for (auto& [k, v] : s.value.items())
        if (!v.is_string()) err = "\"text\" value for " + k + " must be a string";
  } else if (s.action == "ad") {
    // A value that is not a string compares unequal to all three names, so it needs no type test
    // of its own.
    if (s.value != "finished" && s.value != "skipped" && s.value != "failed")
      err = "\"ad\" is \"finished\", \"skipped\" or \"failed\"";
  } else if (s.action == "call") {
    // A non-string becomes "", which has no dot and gets the same message. "Master." fails as
    // well: its dot is at 6, and 6 + 1 equals the length 7. Only the class is checked now; an
    // unknown operation shows up in ApplyStep.
    const std::string c = s.value.is_string() ? s.value.get<std::string>() : "";
    const auto dot = c.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == c.size())
      err = "\"call\" needs \"Class.Operation\"";
    else if (!KnownClass(c.substr(0, dot)))
      err = "unknown class " + c.substr(0, dot);
  } else if (s.action == "dt_ns") {
    // Zero is refused, which leaves 0 free as RecordedFrameNs's answer for "no recorded time".
    if (!s.value.is_number_integer() || s.value.get<std::int64_t>() <= 0) err = "\"dt_ns\" needs a positive integer";
  } else if (s.action == "focus") {
    if (!s.value.is_boolean()) err = "\"focus\" needs true (the window has it back) or false (lost)";
  }
  if (!err.empty()) return at + err;
  out.steps.push_back(std::move(s));
  return {};
}

// Stops at the first bad line, with the steps before it already in `out`. Blank lines are counted
// too, so reported numbers match the file.
std::string LoadScript(const std::string& path, Script& out) {
  std::ifstream in(path);
  if (!in) return "cannot read script " + path;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    if (std::string e = ParseScriptLine(text, line, out); !e.empty()) return e;
  }
  return {};
}

// This is how "dt_ns" steps take effect: ApplyStep has no branch for them, so the caller must ask
// here for the frame's length.
std::int64_t RecordedFrameNs(const ScriptStep& s) { return s.action == "dt_ns" ? s.value.get<std::int64_t>() : 0; }

// Button, key, touch, text and focus steps are queued through PushInput, while "set", "ad" and
// "call" act on the world at once.
std::string ApplyStep(tr::World& w, const ScriptStep& s) {
  const std::string at = "script line " + std::to_string(s.line) + ": ";
  if (s.action == "set") {
    for (auto& [k, v] : s.value.items()) {
      const auto dot = k.find('.');
      tr::Component* c = FirstInstance(w, k.substr(0, dot));
      if (!c) continue;  // none live at this frame: nothing happens
      if (std::string e = WriteField(*c, k.substr(dot + 1), v); !e.empty()) return at + e;
    }
  } else if (s.action == "press" || s.action == "release" || s.action == "click") {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Button;
    e.name = s.value.get<std::string>();
    e.action = s.action;
    w.PushInput(e);
  } else if (s.action == "key") {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Key;
    e.name = s.value.get<std::string>();
    e.down = s.whole["down"].get<bool>();
    w.PushInput(e);
  } else if (s.action == "touch") {
    for (auto& t : s.value) {
      tr::InputEvent e;
      e.kind = tr::InputEvent::Kind::Touch;
      e.id = t["id"];
      const std::string ph = t["phase"];
      e.phase = ph == "began"   ? tr::TouchPhase::Began
                : ph == "moved" ? tr::TouchPhase::Moved
                : ph == "ended" ? tr::TouchPhase::Ended
                                : tr::TouchPhase::Stationary;
      const tr::Vec2 p{t["x"].get<float>(), t["y"].get<float>()};
      // World space can be asked for by a single touch or by the whole line. The conversion
      // happens on applying the step, because it needs the live world.
      const bool world =
          (t.contains("space") && t["space"] == "world") || (s.whole.contains("space") && s.whole["space"] == "world");
      e.position = world ? w.WorldToScreen(p) : tr::Vec2{p.x * tr::kScreenWidth, p.y * tr::kScreenHeight};
      w.PushInput(e);
    }
  } else if (s.action == "text") {
    for (auto& [k, v] : s.value.items()) {
      tr::InputEvent e;
      e.kind = tr::InputEvent::Kind::Text;
      e.name = k;
      e.text = v.get<std::string>();
      w.PushInput(e);
    }
  } else if (s.action == "focus") {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Focus;
    e.down = s.value.get<bool>();
    w.PushInput(e);
  } else if (s.action == "ad") {
    // The outcome is dropped on purpose, so an "ad" step cannot end the run with an error.
    static_cast<void>(AdStandIn::Report(w, s.value.get<std::string>()));
  } else if (s.action == "call") {
    const std::string c = s.value.get<std::string>();
    const auto dot = c.find('.');
    tr::Component* comp = FirstInstance(w, c.substr(0, dot));
    auto* b = dynamic_cast<tr::Behaviour*>(comp);
    // With no live instance, or one that is not a Behaviour, the call is skipped silently, much as
    // "set" skips an absent class. Only a live object that rejects the operation gives an error.
    if (b && !b->CallOperation(c.substr(dot + 1))) return at + "unknown operation " + c;
  }
  return {};
}

}  // namespace app
