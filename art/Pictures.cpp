/*
 * Turns the embedded text sheets into grids and animation definitions, and hands them out by name.
 * The first accessor called goes through TheStore, which runs ParseSheet over the content files
 * once; later calls only search the result. ParseSheet cuts the text into lines and words, gives
 * "anim" lines to ParseAnim, reads grids itself and collects faults instead of stopping. A lookup
 * that finds nothing still returns something drawable and notes the name, so callers need no error
 * path.
 */
#include "art/Pictures.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <deque>
#include <mutex>

#include "art/ContentFiles.h"
#include "art/Palette.h"

namespace tr::art {

namespace {

bool IsName(std::string_view s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Both numbers must use up their whole side of the first 'x': "12x8" gives 12 and 8, while
// "12x8x2" and "0x8" are refused. w and h may already be written when this returns false.
bool ParseSize(std::string_view s, int& w, int& h) {
  const size_t x = s.find('x');
  if (x == std::string_view::npos) return false;
  const auto a = std::from_chars(s.data(), s.data() + x, w);
  const auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
  return a.ec == std::errc{} && a.ptr == s.data() + x && b.ec == std::errc{} && b.ptr == s.data() + s.size() && w > 0 && h > 0;
}

// Names of animation states and art pieces: letters of either case, digits and '_'.
bool IsPieceName(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// A minus sign is accepted here, so the caller must check the range itself.
bool ParseNumber(std::string_view s, int& out) {
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// The browser build's library has no floating-point from_chars; strtof rounds the same way.
bool ParseNumber(std::string_view s, float& out) {
  // strtof alone would also take leading spaces, a sign, "inf" or "nan"; the first character rules
  // these out.
  if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) return false;
  // strtof needs a terminating zero, which a view does not promise.
  const std::string text(s);
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// Runs of spaces give no empty words, which lets ParseAnim call front() on any word. The views
// point into the caller's text and must not outlive it.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Blank lines are kept, so that an index plus one is the line number in the file. A final newline
// adds no extra line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // A carriage return left in place would count as a pixel and make each row one too wide.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The sheets are filled before anyone can read them and never change afterwards, so they are read
// without the mutex. It guards frames and missing, which grow during use.
struct Store {
  std::vector<std::pair<std::string, Sheet>> sheets;
  std::deque<std::pair<std::string, std::vector<Grid>>> frames;  // a deque: handed-out references stay valid
  std::vector<std::string> missing;
  std::mutex mutex;
};

Store& TheStore() {
  static Store store;
  static std::once_flag parsed;
  std::call_once(parsed, [] {
    for (const ContentFile& f : ContentFiles())
      if (std::string_view(f.name).rfind("comics/", 0) != 0)  // scripts, not sheets (art/Comics.h)
        store.sheets.emplace_back(f.name, ParseSheet(std::string_view(reinterpret_cast<const char*>(f.data), f.size)));
  });
  return store;
}

const Sheet* FindSheet(Store& s, std::string_view name) {
  for (const auto& [n, sheet] : s.sheets)
    if (n == name) return &sheet;
  return nullptr;
}

const Grid& NothingDrawn() {
  static const Grid g = {"."};
  return g;
}

}  // namespace

namespace {
// One "anim" line; an empty string when it is well formed, else what is wrong.
std::string ParseAnim(const std::vector<std::string_view>& words, AnimDef& a) {
  if (words.size() < 5) return "expected \"anim NAME FPS loop|once FRAME... @N:Operation...\"";
  if (!IsPieceName(words[1])) return "\"" + std::string(words[1]) + "\" is not an animation name";
  a.state = std::string(words[1]);
  if (!ParseNumber(words[2], a.fps) || !(a.fps > 0) || a.fps > 1000)
    return "frame rate \"" + std::string(words[2]) + "\" of " + a.state + " is not a number of frames a second";
  if (words[3] != "loop" && words[3] != "once") return "expected loop or once after the frame rate of " + a.state;
  a.loop = words[3] == "loop";
  size_t k = 4;
  // Frames end at the first word starting with '@'; from there on every word must be an event.
  for (; k < words.size() && words[k].front() != '@'; ++k) {
    if (!IsPieceName(words[k])) return "\"" + std::string(words[k]) + "\" is not an art piece name";
    a.frames.emplace_back(words[k]);
  }
  // Reached by a line such as "anim a 8 loop @0:Op", which has its five words but no frame.
  if (a.frames.empty()) return a.state + " has no frames";
  for (; k < words.size(); ++k) {
    const std::string_view ev = words[k];
    const size_t colon = ev.find(':');
    AnimEvent e;
    // In "@2:Step" the colon is at 2, so the number is the one character from 1 and the operation
    // starts at 3. The tests for '@' and the colon come first, which keeps colon - 1 from going
    // below zero.
    if (ev.front() != '@' || colon == std::string_view::npos || !ParseNumber(ev.substr(1, colon - 1), e.frame) ||
        !IsPieceName(ev.substr(colon + 1)))
      return "expected an event @N:Operation after the frames of " + a.state + ", found \"" + std::string(ev) + "\"";
    if (e.frame < 0 || e.frame >= static_cast<int>(a.frames.size()))
      return "event " + std::string(ev) + " of " + a.state + " is past its " + std::to_string(a.frames.size()) + " frames";
    e.op = std::string(ev.substr(colon + 1));
    a.events.push_back(std::move(e));
  }
  return {};
}
}  // namespace

Sheet ParseSheet(std::string_view text) {
  Sheet sheet;
  const std::vector<std::string_view> lines = Lines(text);
  size_t i = 0;
  auto fault = [&](size_t line, const std::string& what) {
    sheet.faults.push_back("line " + std::to_string(line + 1) + ": " + what);
  };
  while (i < lines.size()) {
    const std::string_view line = lines[i];
    if (line.empty() || line.front() == '#') {
      ++i;
      continue;
    }
    const std::vector<std::string_view> words = Words(line);
    if (!words.empty() && words[0] == "anim") {
      AnimDef a;
      // A definition with a fault is dropped whole, even if its frames were already read.
      if (std::string e = ParseAnim(words, a); !e.empty())
        fault(i, e);
      else if (std::any_of(sheet.anims.begin(), sheet.anims.end(), [&a](const AnimDef& o) { return o.state == a.state; }))
        fault(i, "a second animation named " + a.state);
      else
        sheet.anims.push_back(std::move(a));
      ++i;
      continue;
    }
    int w = 0, h = 0;
    if (words.size() != 3 || words[0] != "grid" || !IsName(words[1]) || !ParseSize(words[2], w, h)) {
      fault(i, "expected \"grid NAME WxH\" (NAME in a-z, 0-9, _) or an anim line, found \"" + std::string(line) + "\"");
      ++i;
      continue;
    }
    const std::string name(words[1]);
    // The header's index is kept for faults that concern the whole grid, as i moves on to the
    // rows.
    const size_t header = i++;
    Grid rows;
    bool good = true;
    // Inside a grid each line counts as a row, even a blank one or one starting with '#'.
    for (; i < lines.size() && static_cast<int>(rows.size()) < h; ++i) {
      const std::string_view row = lines[i];
      // A grid that is short of rows stops at the next header instead of swallowing it, so one
      // mistake does not spoil the grid after it.
      if (row.rfind("grid ", 0) == 0 || row.rfind("anim ", 0) == 0) break;
      if (static_cast<int>(row.size()) != w) {
        fault(i, "row of " + std::to_string(row.size()) + " pixels in grid " + name + " of width " + std::to_string(w));
        good = false;
      }
      for (size_t c = 0; c < row.size(); ++c)
        if (row[c] != '.' && !InPalette(row[c])) {
          fault(i, "'" + std::string(1, row[c]) + "' at column " + std::to_string(c + 1) + " is not a palette letter");
          good = false;
          break;
        }
      // Faulty rows are stored too, so the height check below counts lines and does not report a
      // second fault for them.
      rows.emplace_back(row);
    }
    if (static_cast<int>(rows.size()) != h) {
      fault(header, "grid " + name + " has " + std::to_string(rows.size()) + " rows, its header says " + std::to_string(h));
      good = false;
    }
    // Only accepted grids are compared, so the first good one of a name stays and later ones are
    // left out.
    for (const auto& [other, g] : sheet.grids)
      if (other == name) {
        fault(header, "a second grid named " + name);
        good = false;
        break;
      }
    if (good) sheet.grids.emplace_back(name, std::move(rows));
  }
  return sheet;
}

const std::vector<std::pair<std::string, Sheet>>& AllSheets() { return TheStore().sheets; }

std::vector<AnimDef> ContentAnims() {
  std::vector<AnimDef> all;
  for (const auto& [name, sheet] : AllSheets()) all.insert(all.end(), sheet.anims.begin(), sheet.anims.end());
  return all;
}

const Grid& Picture(std::string_view sheet, std::string_view name) {
  Store& s = TheStore();
  if (const Sheet* found = FindSheet(s, sheet))
    for (const auto& [n, g] : found->grids)
      if (n == name) return g;
  // Only the note of the miss needs the lock. A name asked for twice is listed twice.
  const std::lock_guard lock(s.mutex);
  s.missing.push_back(std::string(sheet) + ":" + std::string(name));
  return NothingDrawn();
}

const std::vector<Grid>& Frames(std::string_view sheet) {
  Store& s = TheStore();
  // Held from the search to the insertion, so two threads cannot both add the same sheet.
  const std::lock_guard lock(s.mutex);
  for (const auto& [n, frames] : s.frames)
    if (n == sheet) return frames;
  std::vector<Grid> frames;
  if (const Sheet* found = FindSheet(s, sheet))
    for (const auto& [n, g] : found->grids) frames.push_back(g);
  // An unknown sheet or one without grids gets a single blank frame, so the list is never empty.
  // It is cached like any other, so the miss is noted once.
  if (frames.empty()) {
    s.missing.push_back(std::string(sheet));
    frames.push_back(NothingDrawn());
  }
  s.frames.emplace_back(std::string(sheet), std::move(frames));
  return s.frames.back().second;
}

std::vector<std::string> MissingPictures() {
  Store& s = TheStore();
  // The copy is made under the lock, so the caller's list stays unaffected by later misses.
  const std::lock_guard lock(s.mutex);
  return s.missing;
}

}  // namespace tr::art
