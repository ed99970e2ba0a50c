#include "session/Script.h"

#include <cmath>
#include <cstdio>

#include "game/RunProof.h"
#include "online/AdStandIn.h"
#include "platform/ClassRegistry.h"
#include "platform/Files.h"
#include "session/Fields.h"
#include "session/Options.h"
#include "session/SafeJson.h"

namespace app {

namespace {
const char* const kActions[] = {"set", "press", "release", "click", "key",   "touch", "text",
                                "ad",  "dt_ns", "call",    "wheel", "focus", "ticket"};
// The key names the window backend delivers (platform/sdl/InputMap).
const char* const kKeys[] = {"space", "up", "down",   "left",   "right",     "a",    "d",
                             "f",     "x",  "return", "escape", "backspace", "start"};

bool OneOf(const std::string& s, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (s == n) return true;
  return false;
}

bool KnownKey(const std::string& name) {
  for (const char* k : kKeys)
    if (name == k) return true;
  return false;
}

bool KnownOperation(const std::string& cls, const std::string& op) {
  const auto probe = tr::MakeProbe(cls);
  const auto* b = dynamic_cast<const tr::Behaviour*>(probe.get());
  return b && b->HasOperation(op);
}

bool FitsInt(const nlohmann::json& v) { return CheckValue(FieldKind::Int, v).empty(); }
bool FitsFloat(const nlohmann::json& v) { return CheckValue(FieldKind::Float, v).empty(); }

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
    if (std::string e = CheckValue(kind, val); !e.empty()) return k + " " + e;
  }
  return {};
}

std::string CheckTouch(const nlohmann::json& v) {
  if (!v.is_array()) return "\"touch\" needs a list of {\"id\", \"phase\", \"x\", \"y\"}";
  for (auto& t : v) {
    if (!t.is_object() || !t.contains("id") || !FitsInt(t["id"]) || !t.contains("phase") || !t["phase"].is_string() ||
        !t.contains("x") || !FitsFloat(t["x"]) || !t.contains("y") || !FitsFloat(t["y"]))
      return "each touch needs \"id\" (integer), \"phase\", \"x\" and \"y\" (numbers)";
    for (auto& [k, unused] : t.items())
      if (!OneOf(k, {"id", "phase", "x", "y", "space"})) return "unknown touch key \"" + k + "\"";
    const std::string ph = t["phase"];
    if (ph != "began" && ph != "moved" && ph != "stationary" && ph != "ended") return "unknown touch phase \"" + ph + "\"";
    if (t.contains("space") && t["space"] != "world" && t["space"] != "screen")
      return "touch \"space\" is \"world\" or \"screen\"";
  }
  return {};
}
}  // namespace

std::string ParseScriptLine(const std::string& text, int line, Script& out) {
  const std::string at = "script line " + std::to_string(line) + ": ";
  if (text.find_first_not_of(" \t\r") == std::string::npos) return {};
  if (!NestingWithin(text)) return at + "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  auto j = ParseJson(text);
  if (j.is_discarded() || !j.is_object()) return at + "not a JSON object";
  if (j.contains("recording") && j.size() == 1) {
    if (line != 1) return at + "\"recording\" marks a recording's first line";
    if (j["recording"] != kRecordingVersion) return at + "recording version " + j["recording"].dump() + " is not known";
    out.recording = true;
    return {};
  }
  if (j.contains("seed") && j.size() == 1) {
    if (!j["seed"].is_number_unsigned()) return at + "\"seed\" needs a non-negative integer";
    if (out.seed) return at + "a second \"seed\" line";
    out.seed = j["seed"].get<std::uint64_t>();
    return {};
  }
  if (j.contains("boot") && j.size() == 1) {
    const auto& b = j["boot"];
    if (!b.is_object()) return at + "\"boot\" needs an object";
    if (out.booted) return at + "a second \"boot\" line";
    out.booted = true;
    for (auto& [k, unused] : b.items())
      if (k != "scene" && k != "set") return at + "unknown \"boot\" field \"" + k + "\"";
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
  if (j.contains("go") && j.size() == 1) {
    const auto& g = j["go"];
    if (out.go) return at + "a second \"go\" line";
    if (!out.steps.empty()) return at + "\"go\" comes before the first frame";
    if (!g.is_object() || !g.contains("version") || !g["version"].is_string() || !g.contains("assisted") ||
        !g["assisted"].is_boolean())
      return at + "\"go\" needs {\"version\": \"V\", \"assisted\": true|false}";
    Script::Go go;
    for (auto& [k, v] : g.items()) {
      if (k == "version")
        go.version = v.get<std::string>();
      else if (k == "assisted")
        go.assisted = v.get<bool>();
      else if (k == "rng" && v.is_string() && v.get<std::string>().size() == 32 &&
               v.get<std::string>().find_first_not_of("0123456789abcdef") == std::string::npos)
        go.rng = v.get<std::string>();
      else if (k == "carry" && v.is_object())
        go.carry = v;
      else
        return at + "\"go\" field \"" + k + "\" is not known or not valid";
    }
    out.go = std::move(go);
    out.recording = true;
    return {};
  }
  if (j.contains("end") && j.size() == 1) {
    const auto& e = j["end"];
    if (out.closing) return at + "a second closing line";
    if (!e.is_object() || e.size() != 2 || !e.contains("frames") || !e["frames"].is_number_unsigned() ||
        !e.contains("checksum") || !e["checksum"].is_string())
      return at + "the closing line needs {\"end\": {\"frames\": N, \"checksum\": \"HEX\"}}";
    out.closing = Script::Closing{e["frames"].get<std::uint64_t>(), e["checksum"].get<std::string>(), line};
    out.recording = true;
    return {};
  }
  if (out.closing) return at + "nothing may follow the closing line";
  if (!j.contains("frame") || !j["frame"].is_number_integer() || !FitsInt(j["frame"]) || j["frame"].get<int>() < 0 ||
      j["frame"].get<int>() > kMaxFrames)
    return at + "needs \"frame\": an integer from 0 to " + std::to_string(kMaxFrames);
  ScriptStep s;
  s.frame = j["frame"];
  s.line = line;
  s.whole = j;
  for (auto& [k, v] : j.items()) {
    if (k == "frame" || k == "down" || k == "space" || k == "ctrl") continue;
    bool known = false;
    for (const char* a : kActions) known = known || k == a;
    if (!known) return at + "unknown action \"" + k + "\"";
    if (!s.action.empty()) return at + "one action per line, got \"" + s.action + "\" and \"" + k + "\"";
    s.action = k;
    s.value = v;
  }
  if (s.action.empty()) return at + "no action";
  if (j.contains("down") && s.action != "key") return at + "\"down\" belongs to \"key\"";
  if (j.contains("space") && s.action != "touch") return at + "\"space\" belongs to \"touch\"";
  if (j.contains("space") && j["space"] != "world" && j["space"] != "screen") return at + "\"space\" is \"world\" or \"screen\"";
  std::string err;
  if (s.action == "set")
    err = CheckSet(s.value);
  else if (s.action == "press" || s.action == "release" || s.action == "click") {
    if (!s.value.is_string()) err = "\"" + s.action + "\" needs a button object's name";
  } else if (s.action == "key") {
    if (!s.value.is_string() || !j.contains("down") || !j["down"].is_boolean())
      err = "\"key\" needs a key name and \"down\": true|false";
    else if (!KnownKey(s.value.get<std::string>()))
      err = "unknown key \"" + s.value.get<std::string>() + "\"";
  } else if (s.action == "touch")
    err = CheckTouch(s.value);
  else if (s.action == "text") {
    if (!s.value.is_object())
      err = "\"text\" needs {\"NAME\": \"typed text\"}";
    else
      for (auto& [k, v] : s.value.items())
        if (!v.is_string()) err = "\"text\" value for " + k + " must be a string";
  } else if (s.action == "ad") {
    if (s.value != "finished" && s.value != "skipped" && s.value != "failed")
      err = "\"ad\" is \"finished\", \"skipped\" or \"failed\"";
  } else if (s.action == "call") {
    const std::string c = s.value.is_string() ? s.value.get<std::string>() : "";
    const auto dot = c.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == c.size())
      err = "\"call\" needs \"Class.Operation\"";
    else if (!KnownClass(c.substr(0, dot)))
      err = "unknown class " + c.substr(0, dot);
    else if (!KnownOperation(c.substr(0, dot), c.substr(dot + 1)))
      err = "unknown operation " + c;
  } else if (s.action == "wheel") {
    if (!s.value.is_number() || (j.contains("ctrl") && !j["ctrl"].is_boolean()))
      err = "\"wheel\" needs a number of notches (positive: up) and optionally \"ctrl\": true|false";
  } else if (s.action == "dt_ns") {
    auto fits = [](const nlohmann::json& v) {
      return v.is_number_unsigned()
                 ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMaxFrameNs) && v.get<std::uint64_t>() > 0
                 : v.is_number_integer() && v.get<std::int64_t>() <= kMaxFrameNs && v.get<std::int64_t>() > 0;
    };
    bool ok = s.value.is_array() ? !s.value.empty() && s.value.size() <= kMaxTimesPerLine &&
                                       s.frame + static_cast<std::int64_t>(s.value.size()) - 1 <= kMaxFrames
                                 : fits(s.value);
    if (s.value.is_array())
      for (auto& v : s.value) ok = ok && fits(v);
    if (!ok)
      err = "\"dt_ns\" needs a positive integer up to " + std::to_string(kMaxFrameNs) + ", or a list of up to " +
            std::to_string(kMaxTimesPerLine) + " of them";
    out.recording = true;
  } else if (s.action == "focus") {
    if (!s.value.is_boolean()) err = "\"focus\" needs true (the window has it back) or false (lost)";
  } else if (s.action == "ticket") {
    if (!s.value.is_object() || s.value.size() != 2 || !s.value.contains("id") || !s.value["id"].is_string() ||
        !s.value.contains("seed") || !s.value["seed"].is_number_unsigned())
      err = "\"ticket\" needs {\"id\": \"TEXT\", \"seed\": N}";
  }
  if (!err.empty()) return at + err;
  out.steps.push_back(std::move(s));
  return {};
}

void RecordingHash::Add(std::string_view bytes) {
  for (char c : bytes) {
    h_ ^= static_cast<unsigned char>(c);
    h_ *= 1099511628211ull;
  }
}

std::string RecordingHash::Hex() const {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h_));
  return buf;
}

std::string RecordingChecksum(std::string_view bytes) {
  RecordingHash h;
  h.Add(bytes);
  return h.Hex();
}

std::string ParseScript(const std::string& text, Script& out, bool allowCut) {
  // An empty file is what a session killed at once leaves; it is no run.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "the script is empty";
  size_t pos = 0, closingAt = 0;
  int line = 0;
  while (pos < text.size()) {
    const size_t nl = text.find('\n', pos);
    const size_t end = nl == std::string::npos ? text.size() : nl;
    ++line;
    const bool hadClosing = out.closing.has_value();
    std::string e = ParseScriptLine(text.substr(pos, end - pos), line, out);
    if (!e.empty()) {
      // A kill can cut the last line mid-way; that line alone is dropped when cuts are allowed.
      if (nl == std::string::npos && out.recording && !out.closing) {
        if (allowCut) break;
        return "the recording is incomplete: its last line is cut (the session was cut short); --partial replays the "
               "frames it holds";
      }
      return hadClosing ? "the recording is damaged: " + e : e;
    }
    if (!hadClosing && out.closing) closingAt = pos;
    pos = nl == std::string::npos ? text.size() : nl + 1;
  }
  if (!out.recording) return {};
  if (!out.closing) {
    if (!allowCut)
      return "the recording is incomplete: it has no closing line (the session was cut short); --partial replays the "
             "frames it holds";
    out.cut = true;
    return {};
  }
  if (RecordingChecksum(std::string_view(text).substr(0, closingAt)) != out.closing->checksum)
    return "the recording is damaged: its checksum does not match what it holds";
  std::uint64_t timed = 0;
  for (const ScriptStep& s : out.steps) timed += RecordedFrameTimes(s).size();
  if (timed != out.closing->frames)
    return "the recording is damaged: it times " + std::to_string(timed) + " frames, its closing line says " +
           std::to_string(out.closing->frames);
  return {};
}

std::string LoadScript(const std::string& path, Script& out, bool allowCut) {
  std::string text, why;
  switch (tr::ReadSmallFile(path, kMaxScriptBytes, text, &why, true)) {
    case tr::ReadStatus::Ok:
      break;
    case tr::ReadStatus::TooBig:
      return "script " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
    default:
      return "cannot read script " + why;
  }
  return ParseScript(text, out, allowCut);
}

std::vector<std::int64_t> RecordedFrameTimes(const ScriptStep& s) {
  if (s.action != "dt_ns") return {};
  if (!s.value.is_array()) return {s.value.get<std::int64_t>()};
  std::vector<std::int64_t> out;
  out.reserve(s.value.size());
  for (auto& v : s.value) out.push_back(v.get<std::int64_t>());
  return out;
}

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
  } else if (s.action == "wheel") {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Wheel;
    e.wheel = s.value.get<float>();
    e.down = s.whole.contains("ctrl") && s.whole["ctrl"].get<bool>();
    w.PushInput(e);
  } else if (s.action == "focus") {
    tr::InputEvent e;
    e.kind = tr::InputEvent::Kind::Focus;
    e.down = s.value.get<bool>();
    w.PushInput(e);
  } else if (s.action == "ad") {
    static_cast<void>(AdStandIn::Report(w, s.value.get<std::string>()));
  } else if (s.action == "ticket") {
    if (game::RunProof::current)
      game::RunProof::current->OfferTicket({s.value["id"].get<std::string>(), s.value["seed"].get<std::uint64_t>()});
  } else if (s.action == "call") {
    const std::string c = s.value.get<std::string>();
    const auto dot = c.find('.');
    tr::Component* comp = FirstInstance(w, c.substr(0, dot));
    auto* b = dynamic_cast<tr::Behaviour*>(comp);
    if (b && !b->CallOperation(c.substr(dot + 1))) return at + "unknown operation " + c;
  }
  return {};
}

}  // namespace app
