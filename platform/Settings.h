#pragma once
// The device's stored integers. Kept in one text file (key=value lines) in the data folder.
// Every write replaces the file atomically (temporary file, fsync, rename) after keeping the
// previous good file as a backup; a damaged file falls back to the backup, then to defaults.
// Without a data folder (tests), values live in memory only.
#include <map>
#include <string>
#include <string_view>

namespace tr {

class Settings {
 public:
  Settings() = default;
  // Loads from `dir`/settings.txt; an unreadable or damaged file is reported through Log::Error.
  explicit Settings(std::string dir);

  [[nodiscard]] int GetInt(std::string_view key, int defaultValue) const;
  [[nodiscard]] bool HasKey(std::string_view key) const;
  void SetInt(std::string_view key, int value);  // written through at once
  void DeleteKey(std::string_view key);
  [[nodiscard]] const std::string& Dir() const { return dir_; }
  [[nodiscard]] std::string FilePath() const;

  // Parses key=value lines; false for anything that is not a clean file of integers.
  [[nodiscard]] static bool Parse(const std::string& text, std::map<std::string, int, std::less<>>& out);

 private:
  bool LoadFile(const std::string& path);
  void Save();
  std::string dir_;
  std::map<std::string, int, std::less<>> values_;
};

}  // namespace tr
