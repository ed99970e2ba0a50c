#include "platform/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Device.h"

namespace tr {

namespace {
constexpr const char* kFile = "settings.txt";
constexpr const char* kBackup = "settings.bak";
constexpr size_t kMaxFileBytes = 64 * 1024;

bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool WriteAtomically(const std::string& path, const std::string& data) {
  const std::string tmp = path + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}
}  // namespace

Settings::Settings(std::string dir) : dir_(std::move(dir)) {
  if (dir_.empty()) return;
  const std::string main = FilePath();
  const std::string backup = (std::filesystem::path(dir_) / kBackup).string();
  if (!std::filesystem::exists(main) && !std::filesystem::exists(backup)) return;  // first run: defaults
  if (LoadFile(main)) return;
  Log::Error("Settings file " + main + " is damaged; using the last good copy (" + backup + ") or the defaults.");
  if (!LoadFile(backup)) values_.clear();
}

std::string Settings::FilePath() const { return (std::filesystem::path(dir_) / kFile).string(); }

bool Settings::Parse(const std::string& text, std::map<std::string, int, std::less<>>& out) {
  if (text.size() > kMaxFileBytes) return false;
  std::map<std::string, int, std::less<>> values;
  std::istringstream in(text);
  std::string line;
  bool sawEnd = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line == "end") {
      sawEnd = true;
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    const std::string key = line.substr(0, eq);
    for (char c : key)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-')) return false;
    const char* b = line.data() + eq + 1;
    const char* e = line.data() + line.size();
    int v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || p != e || b == e) return false;
    values[key] = v;
  }
  // A file cut short by a crash lacks its end marker.
  if (!sawEnd) return false;
  out = std::move(values);
  return true;
}

bool Settings::LoadFile(const std::string& path) {
  std::string text;
  if (!ReadWhole(path, text)) return false;
  return Parse(text, values_);
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool Settings::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Settings::SetInt(std::string_view key, int value) {
  values_[std::string(key)] = value;
  Save();
}

void Settings::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Save();
}

void Settings::Save() {
  if (dir_.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  std::string data = "# Tamu Run settings\n";
  for (auto& [k, v] : values_) data += k + "=" + std::to_string(v) + "\n";
  data += "end\n";
  const std::string main = FilePath();
  // The file being replaced was good (we loaded or wrote it); keep it as the fallback.
  std::string old;
  if (ReadWhole(main, old)) {
    std::map<std::string, int, std::less<>> check;
    if (Parse(old, check)) (void)WriteAtomically((std::filesystem::path(dir_) / kBackup).string(), old);
  }
  if (!WriteAtomically(main, data))
    Log::Error("Could not write " + main + ": " + std::strerror(errno) + ". Check that the data folder is writable.");
}

}  // namespace tr
