#include "art/Pictures.h"

#include <algorithm>
#include <charconv>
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

bool ParseSize(std::string_view s, int& w, int& h) {
  const size_t x = s.find('x');
  if (x == std::string_view::npos) return false;
  const auto a = std::from_chars(s.data(), s.data() + x, w);
  const auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
  return a.ec == std::errc{} && a.ptr == s.data() + x && b.ec == std::errc{} && b.ptr == s.data() + s.size() && w > 0 && h > 0;
}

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

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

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
    int w = 0, h = 0;
    if (words.size() != 3 || words[0] != "grid" || !IsName(words[1]) || !ParseSize(words[2], w, h)) {
      fault(i, "expected \"grid NAME WxH\" (NAME in a-z, 0-9, _), found \"" + std::string(line) + "\"");
      ++i;
      continue;
    }
    const std::string name(words[1]);
    const size_t header = i++;
    Grid rows;
    bool good = true;
    for (; i < lines.size() && static_cast<int>(rows.size()) < h; ++i) {
      const std::string_view row = lines[i];
      if (row.rfind("grid ", 0) == 0) break;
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
      rows.emplace_back(row);
    }
    if (static_cast<int>(rows.size()) != h) {
      fault(header, "grid " + name + " has " + std::to_string(rows.size()) + " rows, its header says " + std::to_string(h));
      good = false;
    }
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

const Grid& Picture(std::string_view sheet, std::string_view name) {
  Store& s = TheStore();
  if (const Sheet* found = FindSheet(s, sheet))
    for (const auto& [n, g] : found->grids)
      if (n == name) return g;
  const std::lock_guard lock(s.mutex);
  s.missing.push_back(std::string(sheet) + ":" + std::string(name));
  return NothingDrawn();
}

const std::vector<Grid>& Frames(std::string_view sheet) {
  Store& s = TheStore();
  const std::lock_guard lock(s.mutex);
  for (const auto& [n, frames] : s.frames)
    if (n == sheet) return frames;
  std::vector<Grid> frames;
  if (const Sheet* found = FindSheet(s, sheet))
    for (const auto& [n, g] : found->grids) frames.push_back(g);
  if (frames.empty()) {
    s.missing.push_back(std::string(sheet));
    frames.push_back(NothingDrawn());
  }
  s.frames.emplace_back(std::string(sheet), std::move(frames));
  return s.frames.back().second;
}

std::vector<std::string> MissingPictures() {
  Store& s = TheStore();
  const std::lock_guard lock(s.mutex);
  return s.missing;
}

}  // namespace tr::art
