/*
 * Streams a running session to a file as JSON lines that the script reader can play back. Open
 * writes the header lines, then Event and FrameTime add theirs through Line, which hashes the text
 * and buffers it until Flush writes it out. Close adds the closing line with the frame count and
 * the hash. The first failure is kept in error_ and turns later lines and flushes into no-ops, so
 * a caller may go on and ask for the reason at the end.
 */
#include "session/Recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "session/Fields.h"

namespace app {

Recorder::~Recorder() {
  // Without Close (the session ended abnormally) the recording stays without its closing line.
  Flush();
  if (fd_ >= 0) ::close(fd_);
}

std::string Recorder::Open(const std::string& path, std::uint64_t seed,
                           const std::vector<std::pair<std::string, std::string>>& sets,
                           const std::optional<std::string>& scene) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd_ < 0)
    return "cannot write the recording " + path + ": " + std::strerror(errno) + " (check the folder exists and is writable)";
  path_ = path;
  // This has to be the first line: ReadRecordingMark refuses the mark anywhere else.
  Line(nlohmann::json{{"recording", kRecordingVersion}});
  Line(nlohmann::json{{"seed", seed}});
  if (!sets.empty() || scene) {
    nlohmann::json boot = nlohmann::json::object();
    if (!sets.empty()) {
      boot["set"] = nlohmann::json::array();
      // Each pair becomes a two-element list, the form ReadBoot expects. An object would lose the
      // order and any repeated field.
      for (auto& [k, v] : sets) boot["set"].push_back({k, v});
    }
    if (scene) boot["scene"] = *scene;
    Line(nlohmann::json{{"boot", boot}});
  }
  // Written at once, so a disk that refuses the header already shows in Open's result.
  Flush();
  return error_;
}

void Recorder::FrameTime(std::uint64_t frame, std::int64_t ns) {
  ++frames_;
  Line(nlohmann::json{{"frame", frame}, {"dt_ns", ns}});
}

void Recorder::Line(const nlohmann::json& j) {
  if (fd_ < 0 || !error_.empty()) return;
  // Text the player typed goes out as it came; bytes that are not UTF-8 become U+FFFD, never an abort.
  std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // The newline is part of the hashed text, as it is when ParseLines checks the recording.
  hash_.Add(text);
  pending_ += text;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFlush_ >= std::chrono::seconds(1) || pending_.size() > (1u << 16)) Flush();
}

void Recorder::Flush() {
  lastFlush_ = std::chrono::steady_clock::now();
  if (fd_ < 0 || pending_.empty() || !error_.empty()) return;
  size_t done = 0;
  // write may take only part of the buffer, so the loop goes on from the first byte not yet
  // written.
  while (done < pending_.size()) {
    const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 sets no errno, so it is reported as a full disk.
    if (n <= 0) {
      error_ = "cannot write the recording " + path_ + ": " + std::strerror(n < 0 ? errno : ENOSPC);
      return;
    }
    done += static_cast<size_t>(n);
  }
  pending_.clear();
}

std::string Recorder::Close() {
  if (fd_ < 0) return {};
  // Hex is evaluated before Line hashes this line, so the checksum covers the lines before it and
  // not the closing line itself.
  Line(nlohmann::json{{"end", {{"frames", frames_}, {"checksum", hash_.Hex()}}}});
  Flush();
  // fsync gives EINVAL for files that cannot be synced, such as a pipe; that is not a lost
  // recording.
  if (error_.empty() && ::fsync(fd_) != 0 && errno != EINVAL)
    error_ = "cannot write the recording " + path_ + ": " + std::strerror(errno);
  // The descriptor is closed even after an error, but the earlier message is kept.
  if (::close(fd_) != 0 && error_.empty()) error_ = "cannot write the recording " + path_ + ": " + std::strerror(errno);
  fd_ = -1;
  return error_;
}

void Recorder::Event(const tr::World& w, const tr::InputEvent& e) {
  if (fd_ < 0) return;
  // Events apply at the start of the next frame.
  if (auto j = EventLine(w, e, w.FrameIndex() + 1)) Line(*j);
}

namespace {
// The shortest decimal that reads back as the same float: the replay reads the very same value,
// and the recording compresses far better than with a double's seventeen digits.
double ShortestFloat(float f) {
  // JSON has no infinity or NaN.
  if (!std::isfinite(f)) return 0;
  return std::strtod(FormatFloat(f).c_str(), nullptr);
}
}  // namespace

std::optional<nlohmann::json> EventLine(const tr::World& w, const tr::InputEvent& e, std::uint64_t frame) {
  nlohmann::json j{{"frame", frame}};
  switch (e.kind) {
    case tr::InputEvent::Kind::Touch: {
      const char* ph = e.phase == tr::TouchPhase::Began   ? "began"
                       : e.phase == tr::TouchPhase::Moved ? "moved"
                       : e.phase == tr::TouchPhase::Ended ? "ended"
                                                          : "stationary";
      // Positions go out as fractions of the screen, so the middle is 0.5, 0.5; the replay
      // multiplies by the screen size again.
      j["touch"] = nlohmann::json::array({{{"id", e.id},
                                           {"phase", ph},
                                           {"x", ShortestFloat(e.position.x / tr::kScreenWidth)},
                                           {"y", ShortestFloat(e.position.y / tr::kScreenHeight)}}});
      break;
    }
    case tr::InputEvent::Kind::Key:
      j["key"] = e.name;
      j["down"] = e.down;
      break;
    case tr::InputEvent::Kind::Button:
      // The action is the line's key, and the script's "press", "release" and "click" rows put it
      // back into the event.
      j[e.action] = e.name;
      break;
    case tr::InputEvent::Kind::Focus:
      j["focus"] = e.down;
      break;
    case tr::InputEvent::Kind::Text:
      j["text"] = {{e.name, e.text}};
      break;
    case tr::InputEvent::Kind::Wheel:
      j["wheel"] = e.wheel;
      j["ctrl"] = e.down;
      break;
    case tr::InputEvent::Kind::Typed:
    case tr::InputEvent::Kind::Backspace: {
      // Typing goes to the focused field; replay sets that field's resulting text.
      const tr::UiInput* focus = nullptr;
      for (tr::Component* c : w.AllComponents())
        if (auto* in = dynamic_cast<const tr::UiInput*>(c); in && in->focused) focus = in;
      if (!focus) return std::nullopt;
      // The field must not have received the event yet: with "ab" in it, typing "c" records "abc"
      // and a backspace records "a".
      std::string t = focus->text;
      if (e.kind == tr::InputEvent::Kind::Typed)
        t += e.text;
      else
        t = tr::WithoutLastChar(t);
      j["text"] = {{focus->Obj().name, t}};
      break;
    }
    case tr::InputEvent::Kind::Call:
      return std::nullopt;
  }
  return j;
}

}  // namespace app
