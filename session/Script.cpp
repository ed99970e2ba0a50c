/*
 * Reads simulator scripts and recordings, one JSON object per line, and applies their steps to a
 * World. ParseLines pulls lines from a source and hands them to ParseScriptLine, which sends
 * header and closing lines to kLineKinds and turns the others into ScriptSteps once their row in
 * kActionTable has checked them. ApplyStep later finds the same row by name and runs its apply
 * function, which reads the values without testing them again. For a recording, ParseLines also
 * hashes the lines and counts the timed frames, then compares both with the closing line.
 */
#include "session/Script.h"

#include <algorithm>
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

// Builds a throwaway component of the class and asks it, so the list of operations lives in the
// classes alone. A class that is not a Behaviour has none, and the cast then gives null.
bool KnownOperation(const std::string& cls, const std::string& op) {
  const auto probe = tr::MakeProbe(cls);
  const auto* b = dynamic_cast<const tr::Behaviour*>(probe.get());
  return b && b->HasOperation(op);
}

// Conversions such as get<int> further down rely on this check having passed.
bool FitsInt(const nlohmann::json& v) { return CheckValue(FieldKind::Int, v).empty(); }
bool FitsFloat(const nlohmann::json& v) { return CheckValue(FieldKind::Float, v).empty(); }

std::string CheckSet(const nlohmann::json& v) {
  if (!v.is_object() || v.empty()) return "\"set\" needs an object of \"Class.field\": value";
  for (auto& [k, val] : v.items()) {
    // The first dot splits, so "A.b.c" means class "A" and field "b.c".
    const auto dot = k.find('.');
    if (dot == std::string::npos) return "\"set\" key \"" + k + "\" is not Class.field";
    const std::string cls = k.substr(0, dot), field = k.substr(dot + 1);
    if (!KnownClass(cls)) return "unknown class " + cls;
    const FieldKind kind = KindOf(cls, field);
    if (kind == FieldKind::None) return "unknown field " + k;
    if (kind == FieldKind::Label) return k + " is a reference and cannot be set";
    // The kind is checked before the range, so CheckRange is given a value that already has the
    // field's type.
    if (std::string e = CheckValue(kind, val); !e.empty()) return k + " " + e;
    if (std::string e = CheckRange(cls, field, val); !e.empty()) return k + " " + e;
  }
  return {};
}

std::string CheckTouch(const nlohmann::json& v) {
  if (!v.is_array()) return "\"touch\" needs a list of {\"id\", \"phase\", \"x\", \"y\"}";
  for (auto& t : v) {
    // Each contains comes before the access to the same key: reading a missing key of a const JSON
    // object is undefined behaviour. An empty list passes and later pushes no touches.
    if (!t.is_object() || !t.contains("id") || !FitsInt(t["id"]) || !t.contains("phase") || !t["phase"].is_string() ||
        !t.contains("x") || !FitsFloat(t["x"]) || !t.contains("y") || !FitsFloat(t["y"]))
      return "each touch needs \"id\" (integer), \"phase\", \"x\" and \"y\" (numbers)";
    // Unknown keys are errors, so a misspelt "space" cannot silently turn world positions into
    // screen ones.
    for (auto& [k, unused] : t.items())
      if (!OneOf(k, {"id", "phase", "x", "y", "space"})) return "unknown touch key \"" + k + "\"";
    const std::string ph = t["phase"];
    if (ph != "began" && ph != "moved" && ph != "stationary" && ph != "ended") return "unknown touch phase \"" + ph + "\"";
    // A JSON value that is not a string compares unequal to both names, so no type check is needed
    // first.
    if (t.contains("space") && t["space"] != "world" && t["space"] != "screen")
      return "touch \"space\" is \"world\" or \"screen\"";
  }
  return {};
}
// ---- the lines that are not a frame's action: a recording's header and closing line

using ScriptError = std::string;

ScriptError ReadRecordingMark(const nlohmann::json& v, int line, Script& out) {
  // Blank lines are counted too, so even an empty line above the mark makes it an error.
  if (line != 1) return "\"recording\" marks a recording's first line";
  if (v != kRecordingVersion) return "recording version " + v.dump() + " is not known";
  // From here on ParseLines demands a closing line, unless cuts are allowed.
  out.recording = true;
  return {};
}

ScriptError ReadSeed(const nlohmann::json& v, int, Script& out) {
  // The JSON parser stores whole numbers without a minus sign as unsigned, so this refuses -1 and
  // 1.0 alike.
  if (!v.is_number_unsigned()) return "\"seed\" needs a non-negative integer";
  if (out.seed) return "a second \"seed\" line";
  out.seed = v.get<std::uint64_t>();
  return {};
}

ScriptError ReadBoot(const nlohmann::json& b, int, Script& out) {
  if (!b.is_object()) return "\"boot\" needs an object";
  if (out.booted) return "a second \"boot\" line";
  // A flag of its own, because an empty "boot" object is valid and would leave no scene or set to
  // recognise it by.
  out.booted = true;
  for (auto& [k, unused] : b.items())
    if (k != "scene" && k != "set") return "unknown \"boot\" field \"" + k + "\"";
  if (b.contains("scene")) {
    if (!b["scene"].is_string()) return "\"boot\" scene needs a name";
    out.bootScene = b["scene"].get<std::string>();
  }
  if (b.contains("set")) {
    if (!b["set"].is_array()) return "\"boot\" set needs a list of [\"Class.field\", \"VALUE\"]";
    for (auto& p : b["set"]) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
        return "\"boot\" set needs a list of [\"Class.field\", \"VALUE\"]";
      // Kept as text, just as --set stores its pairs; the class and the field are not looked up
      // here.
      out.bootSets.emplace_back(p[0].get<std::string>(), p[1].get<std::string>());
    }
  }
  return {};
}

ScriptError ReadGo(const nlohmann::json& g, int, Script& out) {
  if (out.go) return "a second \"go\" line";
  if (!out.steps.empty()) return "\"go\" comes before the first frame";
  if (!g.is_object() || !g.contains("version") || !g["version"].is_string() || !g.contains("assisted") ||
      !g["assisted"].is_boolean())
    return "\"go\" needs {\"version\": \"V\", \"assisted\": true|false}";
  // Filled in a local and stored only at the end, so a bad field leaves out.go unset.
  Script::Go go;
  // A known key with a bad value falls through to the last branch, which is why its message covers
  // both cases. "rng" must be exactly 32 lowercase hex digits, and "carry" an object.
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
      return "\"go\" field \"" + k + "\" is not known or not valid";
  }
  out.go = std::move(go);
  // A script with a "go" line counts as a recording even without the mark, so it needs a closing
  // line too.
  out.recording = true;
  return {};
}

ScriptError ReadClosing(const nlohmann::json& e, int line, Script& out) {
  if (out.closing) return "a second closing line";
  if (!e.is_object() || e.size() != 2 || !e.contains("frames") || !e["frames"].is_number_unsigned() || !e.contains("checksum") ||
      !e["checksum"].is_string())
    return "the closing line needs {\"end\": {\"frames\": N, \"checksum\": \"HEX\"}}";
  // Only stored here. ParseLines compares the count and the checksum once the source has run out.
  out.closing = Script::Closing{e["frames"].get<std::uint64_t>(), e["checksum"].get<std::string>(), line};
  out.recording = true;
  return {};
}

// A line that is told apart by having a single key. With a second key it is read as a frame's
// action instead, so {"frame": 2, "seed": 1} fails as unknown action "seed".
struct LineKind {
  const char* key;  // the line's only key
  ScriptError (*read)(const nlohmann::json& value, int line, Script& out);
};
const LineKind kLineKinds[] = {
    {"recording", ReadRecordingMark}, {"seed", ReadSeed}, {"boot", ReadBoot}, {"go", ReadGo}, {"end", ReadClosing},
};

// ---- a frame's actions: one row each, with the check made when the script is read and what it
// does before its frame

tr::InputEvent Event(tr::InputEvent::Kind kind) {
  tr::InputEvent e;
  e.kind = kind;
  return e;
}

// check runs while the script is read and apply when the frame comes, so apply may use only shapes
// that check has proved. check also gets the Script, which lets a row mark it as a recording, as
// "dt_ns" does.
struct Action {
  const char* name;
  const char* option;  // a key of the line that belongs to this action ("down" of "key"), or null
  ScriptError (*check)(const ScriptStep& s, Script& out);
  ScriptError (*apply)(tr::World& w, const ScriptStep& s);  // null: nothing happens before the frame
};

ScriptError CheckButton(const ScriptStep& s, Script&) {
  return s.value.is_string() ? "" : "\"" + s.action + "\" needs a button object's name";
}
// Serves three rows: the name of the action travels in the event and tells press, release and
// click apart.
ScriptError PushButton(tr::World& w, const ScriptStep& s) {
  tr::InputEvent e = Event(tr::InputEvent::Kind::Button);
  e.name = s.value.get<std::string>();
  e.action = s.action;
  w.PushInput(e);
  return {};
}

const Action kActionTable[] = {
    {"set", nullptr, [](const ScriptStep& s, Script&) { return CheckSet(s.value); },
     [](tr::World& w, const ScriptStep& s) -> ScriptError {
       // Fields are written straight into the component, not queued as input. The JSON object
       // keeps its keys sorted, so "A.y" is written before "B.x" whatever the line's order, and an
       // error leaves the earlier fields written.
       for (auto& [k, v] : s.value.items()) {
         const auto dot = k.find('.');
         tr::Component* c = FirstInstance(w, k.substr(0, dot));
         if (!c) continue;  // none live at this frame: nothing happens
         if (std::string e = WriteField(*c, k.substr(dot + 1), v); !e.empty()) return e;
       }
       return {};
     }},
    {"press", nullptr, CheckButton, PushButton},
    {"release", nullptr, CheckButton, PushButton},
    {"click", nullptr, CheckButton, PushButton},
    {"key", "down",
     [](const ScriptStep& s, Script&) -> ScriptError {
       if (!s.value.is_string() || !s.whole.contains("down") || !s.whole["down"].is_boolean())
         return "\"key\" needs a key name and \"down\": true|false";
       // Caught while reading, so a misspelt key stops the script before it runs rather than being
       // a press that nothing answers.
       if (!KnownKey(s.value.get<std::string>())) return "unknown key \"" + s.value.get<std::string>() + "\"";
       return {};
     },
     [](tr::World& w, const ScriptStep& s) -> ScriptError {
       w.PushInput(tr::KeyEvent(s.value.get<std::string>(), s.whole["down"].get<bool>()));
       return {};
     }},
    {"touch", "space",
     [](const ScriptStep& s, Script&) -> ScriptError {
       // "space" may stand on the line, for all its touches, or inside a single touch, which
       // CheckTouch looks at.
       if (s.whole.contains("space") && s.whole["space"] != "world" && s.whole["space"] != "screen")
         return "\"space\" is \"world\" or \"screen\"";
       return CheckTouch(s.value);
     },
     [](tr::World& w, const ScriptStep& s) -> ScriptError {
       for (auto& t : s.value) {
         const std::string ph = t["phase"];
         // CheckTouch let only four phases through, so the last branch can only be "stationary".
         const tr::TouchPhase phase = ph == "began"   ? tr::TouchPhase::Began
                                      : ph == "moved" ? tr::TouchPhase::Moved
                                      : ph == "ended" ? tr::TouchPhase::Ended
                                                      : tr::TouchPhase::Stationary;
         const tr::Vec2 p{t["x"].get<float>(), t["y"].get<float>()};
         // Either place is enough: "world" on the line holds even for a touch that says "screen".
         const bool world =
             (t.contains("space") && t["space"] == "world") || (s.whole.contains("space") && s.whole["space"] == "world");
         // Without "world" the position is a fraction of the screen: x 0.5 becomes half of
         // kScreenWidth. This is the form EventLine records.
         w.PushInput(tr::TouchEvent(t["id"], phase,
                                    world ? w.WorldToScreen(p) : tr::Vec2{p.x * tr::kScreenWidth, p.y * tr::kScreenHeight}));
       }
       return {};
     }},
    {"text", nullptr,
     [](const ScriptStep& s, Script&) -> ScriptError {
       if (!s.value.is_object()) return "\"text\" needs {\"NAME\": \"typed text\"}";
       for (auto& [k, v] : s.value.items())
         if (!v.is_string()) return "\"text\" value for " + k + " must be a string";
       return {};
     },
     [](tr::World& w, const ScriptStep& s) -> ScriptError {
       for (auto& [k, v] : s.value.items()) {
         tr::InputEvent e = Event(tr::InputEvent::Kind::Text);
         e.name = k;
         e.text = v.get<std::string>();
         w.PushInput(e);
       }
       return {};
     }},
    {"ad", nullptr,
     [](const ScriptStep& s, Script&) -> ScriptError {
       if (s.value != "finished" && s.value != "skipped" && s.value != "failed")
         return "\"ad\" is \"finished\", \"skipped\" or \"failed\"";
       return {};
     },
     [](tr::World& w, const ScriptStep& s) -> ScriptError {
       // The result is dropped on purpose, so a report never ends the script with an error.
       static_cast<void>(AdStandIn::Report(w, s.value.get<std::string>()));
       return {};
     }},
    {"dt_ns", nullptr,
     [](const ScriptStep& s, Script& out) -> ScriptError {
       // Unsigned values are compared as unsigned, since one above the signed range could turn
       // negative when converted. A negative number takes the second branch and fails there, and a
       // fraction fails both.
       auto fits = [](const nlohmann::json& v) {
         return v.is_number_unsigned()
                    ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMaxFrameNs) && v.get<std::uint64_t>() > 0
                    : v.is_number_integer() && v.get<std::int64_t>() <= kMaxFrameNs && v.get<std::int64_t>() > 0;
       };
       // A list times consecutive frames starting at the step's own: 3 times at frame 100 cover
       // 100 to 102, and that last one must not pass kMaxFrames. The sum is made in 64 bits so it
       // cannot overflow an int.
       bool ok = s.value.is_array() ? !s.value.empty() && s.value.size() <= kMaxTimesPerLine &&
                                          s.frame + static_cast<std::int64_t>(s.value.size()) - 1 <= kMaxFrames
                                    : fits(s.value);
       if (s.value.is_array())
         for (auto& v : s.value) ok = ok && fits(v);
       // Recorded times alone make the script a recording, with or without the mark on its first
       // line.
       out.recording = true;
       if (!ok)
         return "\"dt_ns\" needs a positive integer up to " + std::to_string(kMaxFrameNs) + ", or a list of up to " +
                std::to_string(kMaxTimesPerLine) + " of them";
       return {};
     },
     nullptr},  // the loop reads the times (RecordedFrameTimes)
    {"call", nullptr,
     [](const ScriptStep& s, Script&) -> ScriptError {
       // A value that is not a string becomes empty text, which has no dot and fails the next
       // test.
       const std::string c = s.value.is_string() ? s.value.get<std::string>() : "";
       const auto dot = c.find('.');
       // Both sides of the dot must hold something: "A." fails because the dot is its last
       // character, ".b" because it is the first.
       if (dot == std::string::npos || dot == 0 || dot + 1 == c.size()) return "\"call\" needs \"Class.Operation\"";
       if (!KnownClass(c.substr(0, dot))) return "unknown class " + c.substr(0, dot);
       if (!KnownOperation(c.substr(0, dot), c.substr(dot + 1))) return "unknown operation " + c;
       return {};
     },
     [](tr::World& w, const ScriptStep& s) -> ScriptError {
       const std::string c = s.value.get<std::string>();
       const auto dot = c.find('.');
       // With no live instance the cast gives null and the call is skipped, as "set" does for a
       // missing component.
       auto* b = dynamic_cast<tr::Behaviour*>(FirstInstance(w, c.substr(0, dot)));
       if (b && !b->CallOperation(c.substr(dot + 1))) return "unknown operation " + c;
       return {};
     }},
    {"wheel", "ctrl",
     [](const ScriptStep& s, Script&) -> ScriptError {
       // A wheel turns a few notches a frame; a flick on a smooth-scrolling pad some tens.
       constexpr double kMaxNotches = 100;
       if (!s.value.is_number() || !(std::fabs(s.value.get<double>()) <= kMaxNotches) ||
           (s.whole.contains("ctrl") && !s.whole["ctrl"].is_boolean()))
         return "\"wheel\" needs a number of notches from -100 to 100 (positive: up) and optionally \"ctrl\": true|false";
       return {};
     },
     [](tr::World& w, const ScriptStep& s) -> ScriptError {
       tr::InputEvent e = Event(tr::InputEvent::Kind::Wheel);
       e.wheel = s.value.get<float>();
       // The event's down flag carries the ctrl state here, matching what EventLine writes; a
       // missing "ctrl" means not held.
       e.down = s.whole.contains("ctrl") && s.whole["ctrl"].get<bool>();
       w.PushInput(e);
       return {};
     }},
    {"focus", nullptr,
     [](const ScriptStep& s, Script&) -> ScriptError {
       return s.value.is_boolean() ? "" : "\"focus\" needs true (the window has it back) or false (lost)";
     },
     [](tr::World& w, const ScriptStep& s) -> ScriptError {
       tr::InputEvent e = Event(tr::InputEvent::Kind::Focus);
       e.down = s.value.get<bool>();
       w.PushInput(e);
       return {};
     }},
    {"ticket", nullptr,
     [](const ScriptStep& s, Script&) -> ScriptError {
       // The size test, together with the two required keys, rules out extra ones.
       if (!s.value.is_object() || s.value.size() != 2 || !s.value.contains("id") || !s.value["id"].is_string() ||
           !s.value.contains("seed") || !s.value["seed"].is_number_unsigned())
         return "\"ticket\" needs {\"id\": \"TEXT\", \"seed\": N}";
       return {};
     },
     [](tr::World&, const ScriptStep& s) -> ScriptError {
       // Without a current RunProof the ticket is dropped and the script goes on.
       if (game::RunProof::current)
         game::RunProof::current->OfferTicket({s.value["id"].get<std::string>(), s.value["seed"].get<std::uint64_t>()});
       return {};
     }},
    {"watch", nullptr,
     [](const ScriptStep& s, Script&) -> ScriptError {
       if (!s.value.is_object() || !s.value.contains("file") || !s.value["file"].is_string() || !s.value.contains("name") ||
           !s.value["name"].is_string() || !s.value.contains("score") || !FitsInt(s.value["score"]))
         return "\"watch\" needs {\"file\": \"RECORDING\", \"name\": \"NAME\", \"score\": N}";
       return {};
     },
     [](tr::World&, const ScriptStep& s) -> ScriptError {
       std::string text, why;
       const std::string file = s.value["file"].get<std::string>();
       // The file is opened when its frame comes, not while the script is read, so a missing file
       // shows up only then, in the middle of the run.
       if (tr::ReadSmallFile(file, kMaxScriptBytes, text, &why, true) != tr::ReadStatus::Ok) return "cannot read " + why;
       // Here a missing RunProof is an error, unlike for "ticket".
       if (!game::RunProof::current ||
           !game::RunProof::current->Watch(text, s.value["name"].get<std::string>(), s.value["score"].get<int>()))
         return file + " cannot be played back by this build";
       return {};
     }},
};

const Action* FindAction(std::string_view name) {
  for (const Action& a : kActionTable)
    if (name == a.name) return &a;
  return nullptr;
}
}  // namespace

// Adds at most one step to the script. Blank lines are accepted and add nothing, and an error
// names the line it came from.
std::string ParseScriptLine(const std::string& text, int line, Script& out) {
  const std::string at = "script line " + std::to_string(line) + ": ";
  if (text.find_first_not_of(" \t\r") == std::string::npos) return {};
  // ParseJson refuses deep nesting as well, but only with a discarded value; testing first gives
  // the reader the real reason.
  if (!NestingWithin(text)) return at + "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  auto j = ParseJson(text);
  if (j.is_discarded() || !j.is_object()) return at + "not a JSON object";
  if (j.size() == 1)
    for (const LineKind& k : kLineKinds)
      if (j.contains(k.key)) {
        std::string e = k.read(j[k.key], line, out);
        return e.empty() ? e : at + e;
      }
  // Tested after the single-key lines, so that a second "end" gets its own message from
  // ReadClosing.
  if (out.closing) return at + "nothing may follow the closing line";
  // FitsInt comes before get<int>, so a number too large for an int is refused rather than wrapped
  // into the range.
  if (!j.contains("frame") || !j["frame"].is_number_integer() || !FitsInt(j["frame"]) || j["frame"].get<int>() < 0 ||
      j["frame"].get<int>() > kMaxFrames)
    return at + "needs \"frame\": an integer from 0 to " + std::to_string(kMaxFrames);
  ScriptStep s;
  s.frame = j["frame"];
  s.line = line;
  const Action* action = nullptr;
  for (auto& [k, v] : j.items()) {
    if (k == "frame") continue;
    const Action* a = FindAction(k);
    if (!a) {
      // The keys come sorted, so "down" is seen before "key" and its owner is not known yet. It is
      // let through here and checked after the loop.
      bool option = false;
      for (const Action& x : kActionTable) option = option || (x.option && k == x.option);
      if (option) continue;
      return at + "unknown action \"" + k + "\"";
    }
    if (action) return at + "one action per line, got \"" + action->name + "\" and \"" + k + "\"";
    action = a;
    s.action = k;
    s.value = v;
  }
  if (!action) return at + "no action";
  // Now that the action is known, options of other rows are refused: "down" next to "text" gives
  // the message that it belongs to "key".
  for (const Action& x : kActionTable)
    if (x.option && &x != action && j.contains(x.option)) return at + "\"" + x.option + "\" belongs to \"" + x.name + "\"";
  // Has to come before the check, since rows such as "key" read their option from whole. s.value
  // is a copy, so moving j does not disturb it.
  s.whole = std::move(j);
  if (std::string e = action->check(s, out); !e.empty()) return at + e;
  out.steps.push_back(std::move(s));
  return {};
}

// The state carries over between calls, so text added in pieces gives the same hash as in one go.
// The recorder adds a line with its newline, while ParseLines adds the two separately.
void RecordingHash::Add(std::string_view bytes) {
  for (char c : bytes) {
    // Without the cast a byte from 0x80 up could be sign-extended and change the upper bits as
    // well, giving other hashes where char is signed.
    h_ ^= static_cast<unsigned char>(c);
    h_ *= 1099511628211ull;
  }
}

std::string RecordingHash::Hex() const {
  // Sixteen digits and the closing zero. The zero padding keeps the length fixed, so checksums can
  // be compared as text: 255 gives 00000000000000ff.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h_));
  return buf;
}

std::string RecordingChecksum(std::string_view bytes) {
  RecordingHash h;
  h.Add(bytes);
  return h.Hex();
}

// With facts the lines are only checked and measured, and the steps are thrown away as they are
// read, so a long recording needs little memory. Without facts the steps stay in out.
std::string ParseLines(const LineSource& next, Script& out, bool allowCut, StreamFacts* facts) {
  std::string text;
  bool newline = false, any = false;
  int line = 0;
  RecordingHash hash;
  std::uint64_t timed = 0;
  int lastFrame = 0;
  while (next(text, newline)) {
    ++line;
    any = any || text.find_first_not_of(" \t\r") != std::string::npos;
    // Taken before the line is parsed: an error in the closing line itself is reported as it is,
    // while one in a line after it means damage.
    const bool hadClosing = out.closing.has_value();
    const std::size_t stepsBefore = out.steps.size();
    std::string e = ParseScriptLine(text, line, out);
    if (!e.empty()) {
      // A kill can cut the last line mid-way; that line alone is dropped when cuts are allowed.
      if (!newline && out.recording && !out.closing) {
        if (allowCut) break;
        return "the recording is incomplete: its last line is cut (the session was cut short); --partial replays the "
               "frames it holds";
      }
      return hadClosing ? "the recording is damaged: " + e : e;
    }
    // The closing line has set out.closing by now, so it stays out of the hash, as it does in
    // Recorder::Close.
    if (!out.closing) {
      hash.Add(text);
      if (newline) hash.Add("\n");
    }
    for (std::size_t i = stepsBefore; i < out.steps.size(); ++i) {
      const ScriptStep& s = out.steps[i];
      // This is 0 for actions other than "dt_ns", so timed adds up the recorded frames alone.
      const std::size_t n = RecordedFrameTimes(s).size();
      timed += n;
      if (facts) {
        facts->inOrder = facts->inOrder && s.frame >= lastFrame;
        lastFrame = std::max(lastFrame, s.frame);
        // A step at frame 10 with 4 times ends at frame 13.
        if (n) facts->lastTimedFrame = std::max<std::uint64_t>(facts->lastTimedFrame, s.frame + n - 1);
      }
    }
    if (facts) {
      out.steps.clear();  // read again as the frames come
      facts->lines = line;
    }
  }
  if (!any) return "the script is empty";
  // A plain script has no closing line to check against, so it is done here.
  if (!out.recording) return {};
  if (!out.closing) {
    if (!allowCut)
      return "the recording is incomplete: it has no closing line (the session was cut short); --partial replays the "
             "frames it holds";
    // Tells the caller that the script holds less than a whole session; with no closing line there
    // is no checksum or count to compare.
    out.cut = true;
    return {};
  }
  // The checksum comes first: if the bytes have changed, the number of timed frames means nothing.
  if (hash.Hex() != out.closing->checksum) return "the recording is damaged: its checksum does not match what it holds";
  if (timed != out.closing->frames)
    return "the recording is damaged: it times " + std::to_string(timed) + " frames, its closing line says " +
           std::to_string(out.closing->frames);
  return {};
}

std::string ParseScript(const std::string& text, Script& out, bool allowCut) {
  // An empty file is what a session killed at once leaves; it is no run.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "the script is empty";
  std::size_t pos = 0;
  return ParseLines(
      [&](std::string& line, bool& newline) {
        if (pos >= text.size()) return false;
        const std::size_t nl = text.find('\n', pos);
        // A last line without a line break runs to the end of the text and reports newline as
        // false, which is how ParseLines recognises a cut. In "a\nb" that is "b"; a text ending in
        // a line break gives no extra empty line.
        const std::size_t end = nl == std::string::npos ? text.size() : nl;
        line.assign(text, pos, end - pos);
        newline = nl != std::string::npos;
        pos = newline ? nl + 1 : text.size();
        return true;
      },
      out, allowCut, nullptr);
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

// The times belong to consecutive frames from s.frame on, and a single number counts as a list of
// one. The conversions rely on the "dt_ns" check.
std::vector<std::int64_t> RecordedFrameTimes(const ScriptStep& s) {
  if (s.action != "dt_ns") return {};
  if (!s.value.is_array()) return {s.value.get<std::int64_t>()};
  std::vector<std::int64_t> out;
  out.reserve(s.value.size());
  for (auto& v : s.value) out.push_back(v.get<std::int64_t>());
  return out;
}

// Rows without an apply function, such as "dt_ns", do nothing here. The script's line number is
// added because the error may come long after the script was read.
std::string ApplyStep(tr::World& w, const ScriptStep& s) {
  const Action* a = FindAction(s.action);
  if (!a || !a->apply) return {};
  std::string e = a->apply(w, s);
  return e.empty() ? e : "script line " + std::to_string(s.line) + ": " + e;
}

}  // namespace app
