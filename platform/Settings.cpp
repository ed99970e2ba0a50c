#include "platform/Settings.h"

#include <cctype>
#include <charconv>
#include <filesystem>

#include "platform/Device.h"
#include "platform/Files.h"

namespace tr {

namespace {
constexpr const char* kFile = "settings.txt";
constexpr const char* kBackup = "settings.bak";
constexpr const char* kLock = "settings.lock";
constexpr size_t kMaxFileBytes = 64 * 1024;

bool ValidKey(std::string_view key) {
  if (key.empty()) return false;
  // The cast is needed because isalnum is undefined for the negative values a plain char can hold.
  // '=' is refused, so the first one in a line ends the key.
  for (char c : key)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-')) return false;
  return true;
}
}  // namespace

Settings::Settings(std::string dir) : dir_(std::move(dir)) {
  if (dir_.empty()) return;
  if (const int n = RemoveStaleTemporaries(dir_, {kFile, kBackup, "device-id"}, kLock))
    Log::Info("Removed " + std::to_string(n) + " temporary file(s) left by a save that was cut short.");
  const std::string main = FilePath();
  const std::string backup = (std::filesystem::path(dir_) / kBackup).string();
  std::string text, why;
  const ReadStatus st = ReadSmallFile(main, kMaxFileBytes, text, &why);
  if (st == ReadStatus::Unreadable) {
    // Not the same as damaged: the values may be fine, we just cannot see them. Never replace them.
    untouchable_ = true;
    Log::Error("Cannot read the settings (" + why + "); playing on the defaults and leaving the file as it is.");
    return;
  }
  if (st == ReadStatus::Ok && Parse(text, values_)) return;
  std::string old;
  if (st == ReadStatus::Missing && ReadSmallFile(backup, kMaxFileBytes, old) == ReadStatus::Missing) return;  // first run
  Log::Error("Settings file " + main + " is damaged; using the last good copy (" + backup + ") or the defaults.");
  if (!LoadFile(backup)) values_.clear();
}

std::string Settings::FilePath() const { return (std::filesystem::path(dir_) / kFile).string(); }

// Fills a local map and moves it to out only at the end marker, so a rejected text leaves out
// unchanged. A key given twice keeps its last value.
bool Settings::Parse(const std::string& text, Values& out) {
  if (text.size() > kMaxFileBytes) return false;
  Values values;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    const size_t next = nl == std::string::npos ? text.size() : nl + 1;
    std::string_view line(text.data() + pos, (nl == std::string::npos ? text.size() : nl) - pos);
    pos = next;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == "end") {
      // The marker closes the file: anything after it means the file is not what we wrote.
      if (pos != text.size()) return false;
      out = std::move(values);
      return true;
    }
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || !ValidKey(line.substr(0, eq))) return false;
    const char* b = line.data() + eq + 1;
    const char* e = line.data() + line.size();
    int v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    // The whole value must be one int: for 12x the parse stops at x, so p falls short of e, and a
    // number beyond the int range sets ec.
    if (ec != std::errc() || p != e || b == e) return false;
    values[std::string(line.substr(0, eq))] = v;
  }
  return false;  // a file cut short by a crash lacks its end marker
}

std::string Settings::Format(const Values& values) {
  std::string data = "# Tamu Run settings\n";
  // Skips a key that ValidKey refuses, because one such line would make Parse reject the whole
  // file.
  for (auto& [k, v] : values)
    if (ValidKey(k)) data += k + "=" + std::to_string(v) + "\n";
  return data + "end\n";
}

bool Settings::LoadFile(const std::string& path) {
  std::string text;
  if (ReadSmallFile(path, kMaxFileBytes, text) != ReadStatus::Ok) return false;
  return Parse(text, values_);
}

int Settings::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

bool Settings::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Settings::SetInt(std::string_view key, int value) {
  // Changes may run later (the lock was busy): they own what they need.
  Update([k = std::string(key), value](Values& v) { v[k] = value; });
}

int Settings::RaiseInt(std::string_view key, int value) {
  Update([k = std::string(key), value](Values& v) {
    auto it = v.find(k);
    if (it == v.end())
      v.emplace(k, value);
    else if (it->second < value)
      it->second = value;
  });
  return GetInt(key, value);
}

void Settings::DeleteKey(std::string_view key) {
  if (!HasKey(key)) return;
  Update([k = std::string(key)](Values& v) {
    if (auto it = v.find(k); it != v.end()) v.erase(it);
  });
}

void Settings::Report(const std::string& why) {
  if (!saveFailed_) Log::Error("Could not store the settings (" + why + "); the change holds until the game closes.");
  saveFailed_ = true;
}

void Settings::Update(const std::function<void(Values&)>& change) {
  change(values_);  // the game sees it at once, stored or not
  if (dir_.empty()) return;
  if (untouchable_) {  // said so once at load
    saveFailed_ = true;
    return;
  }
  pending_.push_back(change);
  (void)Store(0);
}

void Settings::Pump() {
  if (!pending_.empty()) (void)Store(0);
}

bool Settings::Flush(int waitMs) {
  if (pending_.empty() || Store(waitMs)) return true;
  pending_.clear();
  Log::Error("The personal best and settings could not be saved: another process held " +
             (std::filesystem::path(dir_) / kLock).string() + " for longer than " + std::to_string(waitMs) + " ms.");
  saveFailed_ = true;
  return false;
}

bool Settings::Store(int waitMs) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  FolderLock lock(dir_, kLock, waitMs);
  if (lock.Busy()) {
    if (!toldBusy_) Log::Info("Another copy of the game holds the settings; they are stored once it lets go.");
    toldBusy_ = true;
    return false;
  }
  auto changes = std::move(pending_);
  pending_.clear();
  if (!lock.Held()) {
    Report(lock.Error());
    return true;
  }
  // Under the lock, the stored file is the truth: another copy may have written since we loaded.
  const std::string main = FilePath();
  std::string old, why;
  const ReadStatus st = ReadSmallFile(main, kMaxFileBytes, old, &why);
  if (st == ReadStatus::Unreadable) {
    untouchable_ = true;
    Report(why);
    return true;
  }
  Values stored;
  const bool oldGood = st == ReadStatus::Ok && Parse(old, stored);
  if (oldGood) {
    for (auto& change : changes) change(stored);
    values_ = std::move(stored);
  }  // a damaged file: go on from what we hold, the changes already in it
  const std::string data = Format(values_);
  // The file being replaced was good; keep it as the fallback.
  if (oldGood && old != data) (void)WriteFileAtomically((std::filesystem::path(dir_) / kBackup).string(), old);
  if (!WriteFileAtomically(main, data, &why)) Report(why + "; check that the data folder is writable");
  return true;
}

}  // namespace tr
