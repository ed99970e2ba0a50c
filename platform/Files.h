#pragma once
// Small stored files read and written so that nothing stored is lost: reads look before they
// take (a FIFO, a device or a huge file is never read whole), writes go through a temporary file
// of their own in the same folder and replace the target only once it is complete on disk.
#include <string>
#include <string_view>
#include <vector>

namespace tr {

enum class ReadStatus {
  Ok,
  Missing,     // no such file
  Unreadable,  // there is something, but it cannot be read (permissions, a folder, a FIFO, a device)
  TooBig,      // a regular file larger than the cap
};

// Reads a regular file of at most `maxBytes` without blocking on special files. `why` gets the reason
// for anything other than Ok. With `allowPipe`, a pipe the caller was handed (--script <(...)) is read
// to its end too; a named FIFO nobody writes to reads as empty rather than hanging.
[[nodiscard]] ReadStatus ReadSmallFile(const std::string& path, size_t maxBytes, std::string& out, std::string* why = nullptr,
                                       bool allowPipe = false);

// Replaces `path` with `data`: a unique temporary file beside it, every write checked, fsync, rename.
// Refuses to replace anything that is not a regular file. False with the reason in `why` on failure;
// the old file is then untouched.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* why = nullptr);

// Removes what a writer killed mid-write left of its temporary files for `bases` in `dir`:
// "<base>.XXXXXX" as WriteFileAtomically names them, regular files of this user last written
// over a minute ago, and only while no other copy holds the folder's lock `lockName`. Returns how
// many went.
int RemoveStaleTemporaries(const std::string& dir, const std::vector<std::string>& bases, const char* lockName);

// An advisory lock on a folder, held while it lives. Never waits longer than `waitMs` for
// another process that holds it (0: one try); then Busy(). The lock file must be a regular file.
class FolderLock {
 public:
  explicit FolderLock(const std::string& dir, const char* name = ".lock", int waitMs = 0);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  [[nodiscard]] bool Held() const { return fd_ >= 0; }
  // Not held because another process holds it (else Error() says what is wrong).
  [[nodiscard]] bool Busy() const { return busy_; }
  [[nodiscard]] const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
  std::string error_;
};

// Checks (creating it when missing) the folder that holds settings and the device identifier.
// Empty when usable, else what is wrong with it.
[[nodiscard]] std::string PrepareDataFolder(const std::string& dir);

}  // namespace tr
