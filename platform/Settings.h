#pragma once
// The device's stored integers. Kept in one text file (key=value lines, closed by "end") in the
// data folder. Every write takes the folder's lock, re-reads the file, applies its one change,
// keeps the previous good file as a backup and replaces the file atomically; so two copies of the
// game on one folder never undo each other. A damaged file falls back to the backup, then to the
// defaults; a file that exists but cannot be read is never overwritten.
// The lock is never waited for during play: while another process holds it a change holds in
// memory and is stored by a later Pump (each frame), once the lock frees; never without the lock.
// Without a data folder (tests), values live in memory only.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tr {

class Settings {
 public:
  using Values = std::map<std::string, int, std::less<>>;

  Settings() = default;
  // Loads from `dir`/settings.txt; an unreadable or damaged file is reported through Log::Error.
  explicit Settings(std::string dir);

  [[nodiscard]] int GetInt(std::string_view key, int defaultValue) const;
  [[nodiscard]] bool HasKey(std::string_view key) const;
  void SetInt(std::string_view key, int value);  // written through at once
  // Stores `value` only when it beats the stored one, as stored now (another copy of the game may
  // have raised it since this one loaded). Returns the value kept.
  int RaiseInt(std::string_view key, int value);
  void DeleteKey(std::string_view key);
  [[nodiscard]] const std::string& Dir() const { return dir_; }
  [[nodiscard]] std::string FilePath() const;
  // True once a change could not be stored (it still holds in memory for this session).
  [[nodiscard]] bool SaveFailed() const { return saveFailed_; }
  // Changes waiting for the lock.
  [[nodiscard]] bool Pending() const { return !pending_.empty(); }
  // Stores the waiting changes if the lock is free now; never waits.
  void Pump();
  // At exit: waits up to `waitMs` for the lock to store what is waiting. False (and SaveFailed)
  // when it could not, with the reason logged.
  bool Flush(int waitMs);

  // Parses key=value lines; false for anything that is not a clean file of integers closed by "end".
  [[nodiscard]] static bool Parse(const std::string& text, Values& out);
  // The file text for `values` (Parse reads it back to the same values).
  [[nodiscard]] static std::string Format(const Values& values);

 private:
  bool LoadFile(const std::string& path);
  void Update(const std::function<void(Values&)>& change);
  // Stores the pending changes under the lock, waiting for it up to `waitMs`; false while it is busy.
  bool Store(int waitMs);
  void Report(const std::string& why);
  std::string dir_;
  std::vector<std::function<void(Values&)>> pending_;
  bool toldBusy_ = false;
  Values values_;
  bool untouchable_ = false;  // the file is there but cannot be read: leave it alone
  bool saveFailed_ = false;
};

}  // namespace tr
