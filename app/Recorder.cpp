/*
 * Writes a session as JSON Lines that the script reader can replay. Open writes the seed and
 * start-up options first; after that, input events arrive through the hook set by Attach, and
 * frame times through FrameTime.
 */
#include "app/Recorder.h"

#include <nlohmann/json.hpp>

namespace app {

// Truncates an existing file. After a failed open the stream tests false, which turns FrameTime
// and Event into no-ops.
bool Recorder::Open(const std::string& path, std::uint64_t seed, const std::vector<std::pair<std::string, std::string>>& sets,
                    const std::optional<std::string>& scene, std::string& error) {
  out_.open(path, std::ios::trunc);
  if (!out_) {
    error = "cannot write the recording " + path + " (check the folder exists and is writable)";
    return false;
  }
  out_ << nlohmann::json{{"seed", seed}}.dump() << "\n";
  if (!sets.empty() || scene) {
    nlohmann::json boot = nlohmann::json::object();
    if (!sets.empty()) {
      boot["set"] = nlohmann::json::array();
      // Each pair becomes a two-string array, such as ["Master.hp", "6"], the shape
      // ParseScriptLine demands.
      for (auto& [k, v] : sets) boot["set"].push_back({k, v});
    }
    if (scene) boot["scene"] = *scene;
    out_ << nlohmann::json{{"boot", boot}}.dump() << "\n";
  }
  return true;
}

// The hook holds plain references to this recorder and the world, so both must outlive its use.
// Assigning it replaces an earlier listener.
void Recorder::Attach(tr::World& world) {
  world.onInputEvent = [this, &world](const tr::InputEvent& e) { Event(world, e); };
}

void Recorder::FrameTime(std::uint64_t frame, std::int64_t ns) {
  if (!out_) return;
  out_ << nlohmann::json{{"frame", frame}, {"dt_ns", ns}}.dump() << "\n";
}

void Recorder::Event(const tr::World& w, const tr::InputEvent& e) {
  if (!out_) return;
  const std::uint64_t frame = w.FrameIndex() + 1;  // events apply at the start of the next frame
  nlohmann::json j{{"frame", frame}};
  switch (e.kind) {
    case tr::InputEvent::Kind::Touch: {
      const char* ph = e.phase == tr::TouchPhase::Began   ? "began"
                       : e.phase == tr::TouchPhase::Moved ? "moved"
                       : e.phase == tr::TouchPhase::Ended ? "ended"
                                                          : "stationary";
      // Positions are stored as fractions of the screen, and ApplyStep multiplies them back: half
      // the width is written as 0.5.
      j["touch"] = nlohmann::json::array(
          {{{"id", e.id}, {"phase", ph}, {"x", e.position.x / tr::kScreenWidth}, {"y", e.position.y / tr::kScreenHeight}}});
      break;
    }
    case tr::InputEvent::Kind::Key:
      j["key"] = e.name;
      j["down"] = e.down;
      break;
    case tr::InputEvent::Kind::Button:
      // The action itself is the key, giving for example {"frame": 12, "press": "NAME"}.
      j[e.action] = e.name;
      break;
    case tr::InputEvent::Kind::Focus:
      j["focus"] = e.down;
      break;
    case tr::InputEvent::Kind::Text:
      j["text"] = {{e.name, e.text}};
      break;
    case tr::InputEvent::Kind::Typed:
    case tr::InputEvent::Kind::Backspace: {
      // Typing goes to the focused field; replay sets that field's resulting text.
      const tr::UiInput* focus = nullptr;
      for (tr::Component* c : w.AllComponents())
        if (auto* in = dynamic_cast<const tr::UiInput*>(c); in && in->focused) focus = in;
      if (!focus) return;
      // With "ab" in the field, typing "c" records "abc" and a backspace records "a".
      std::string t = focus->text;
      if (e.kind == tr::InputEvent::Kind::Typed)
        t += e.text;
      else
        t = tr::WithoutLastChar(t);
      j["text"] = {{focus->Obj().name, t}};
      break;
    }
  }
  out_ << j.dump() << "\n";
  // Flushed per event, so input already recorded survives a crash of the game; frame times wait in
  // the buffer until a flush or until it fills.
  out_.flush();
}

}  // namespace app
