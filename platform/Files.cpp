/*
 * Wraps POSIX file calls so that callers get a status or a reason in words. Reads and locks check
 * the opened descriptor, not the path, so the thing examined is the thing used. Writes fill a
 * temporary file and rename it over the target. WriteFileAtomically takes no lock itself; a caller
 * such as DeviceIdFor holds a FolderLock around it, and RemoveStaleTemporaries needs the same lock
 * name to stay clear of such a writer.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace tr {

namespace {
std::string Reason(const std::string& path, int err) { return path + ": " + std::strerror(err); }

// One write may take fewer bytes than asked, so the loop resumes at `done`: if 4 of 10 bytes go
// out, the next call offers 6. On false, errno holds the cause for the caller's message.
bool WriteAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of zero sets no errno, so one is supplied here.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

ReadStatus ReadSmallFile(const std::string& path, size_t maxBytes, std::string& out, std::string* why, bool allowPipe) {
  auto fail = [&](ReadStatus s, const std::string& reason) {
    if (why) *why = reason;
    return s;
  };
  // O_NONBLOCK: opening a FIFO with no writer must not hang the game.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Copied first, because the lstat below may overwrite errno.
    const int err = errno;
    if (err == ENOENT) {
      // A dangling link is something the player put there; leave it alone.
      struct stat ls {};
      if (::lstat(path.c_str(), &ls) == 0 && S_ISLNK(ls.st_mode)) return fail(ReadStatus::Unreadable, Reason(path, err));
      return fail(ReadStatus::Missing, Reason(path, err));
    }
    return fail(ReadStatus::Unreadable, Reason(path, err));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(ReadStatus::Unreadable, Reason(path, err));
  }
  const bool pipe = allowPipe && S_ISFIFO(st.st_mode);
  if (!S_ISREG(st.st_mode) && !pipe) {
    ::close(fd);
    return fail(ReadStatus::Unreadable, path + ": not a regular file");
  }
  // Left non-blocking, a read from a pipe whose writer is still busy would fail with EAGAIN and be
  // reported as Unreadable.
  if (pipe) (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);  // wait for the writer's lines
  if (!pipe && static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return fail(ReadStatus::TooBig, path + ": larger than " + std::to_string(maxBytes) + " bytes");
  }
  std::string text;
  if (!pipe) text.reserve(static_cast<size_t>(st.st_size));
  char chunk[1 << 16];
  // The size is checked again while reading, since a pipe has no size up front and a file can grow
  // after fstat. With a cap of 256, a text of 256 bytes goes round once more to find the end; 257
  // bytes leave the loop and are TooBig.
  while (text.size() <= maxBytes) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return fail(ReadStatus::Unreadable, Reason(path, err));
    }
    if (n == 0) break;
    text.append(chunk, static_cast<size_t>(n));
  }
  ::close(fd);
  if (text.size() > maxBytes) return fail(ReadStatus::TooBig, path + ": larger than " + std::to_string(maxBytes) + " bytes");
  // Assigned only on success; after any failure the caller's string is as it was.
  out = std::move(text);
  return ReadStatus::Ok;
}

bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return fail(path + ": exists and is not a regular file");
  // Unique per writer: two copies of the game never share a half-written temporary file.
  std::string tmp = path + ".XXXXXX";
  // mkostemp writes the letters it picked into `tmp`, so the later unlink and rename name the real
  // file.
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return fail(Reason(tmp, errno));
  // The umask can only be read by setting it, so it is put back at once. mkostemp creates the file
  // as 0600; the fchmod gives it the mode of an ordinary new file, 0644 under a mask of 022.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  (void)::fchmod(fd, 0666 & ~mask);
  // The data must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (!WriteAll(fd, data) || ::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail(Reason(path, err));
  }
  // close can still report a failed write, and at this point the old target is untouched.
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return fail(Reason(path, err));
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    return fail(Reason(path, err));
  }
  return true;
}

// Every early return leaves fd_ at -1, so Held() is false and error_ says why.
FolderLock::FolderLock(const std::string& dir, const char* name, int waitMs) {
  const std::string path = (std::filesystem::path(dir) / name).string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    error_ = Reason(path, errno);
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = path + ": not a regular file";
    ::close(fd);
    return;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  // flock is asked not to block, and the loop retries every 10 ms until the deadline; with waitMs
  // 0 the first refusal ends it. The steady clock keeps a change of the system time from
  // stretching the wait.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EINTR) continue;
    if (err == EWOULDBLOCK && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    busy_ = err == EWOULDBLOCK;
    error_ = busy_ ? path + ": held by another process" : Reason(path, err);
    ::close(fd);
    return;
  }
  fd_ = fd;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

int RemoveStaleTemporaries(const std::string& dir, const std::vector<std::string>& bases, const char* lockName) {
  FolderLock lock(dir, lockName);
  if (!lock.Held()) return 0;  // another copy may be writing one right now
  // mkostemp's six characters.
  auto ours = [&](const std::string& name) {
    for (const std::string& base : bases) {
      // Seven more characters are the dot and the six letters. For the base "device-id",
      // "device-id.a1B2c3" matches, while "device-id.damaged" is one character too long and is
      // kept.
      if (name.size() != base.size() + 7 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.') continue;
      bool letters = true;
      for (size_t i = base.size() + 1; i < name.size(); ++i)
        letters = letters && std::isalnum(static_cast<unsigned char>(name[i]));
      if (letters) return true;
    }
    return false;
  };
  const auto now = std::chrono::system_clock::now();
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::directory_entry& e = *it;
    const std::string path = e.path().string();
    struct stat st {};
    // lstat looks at a link itself, so a link with a matching name is skipped.
    if (!ours(e.path().filename().string()) || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
      continue;
    // Spares a fresh file whose writer may not hold the lock; a time stamp in the future counts as
    // fresh too.
    if (now - std::chrono::system_clock::from_time_t(st.st_mtime) < std::chrono::minutes(1)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

std::string PrepareDataFolder(const std::string& dir) {
  if (dir.empty()) return "the data folder name is empty";
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    const int err = errno;
    // Only a missing folder is created; any other error is returned as it is.
    if (err != ENOENT) return "cannot use the data folder " + Reason(dir, err);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot create the data folder " + dir + ": " + ec.message();
    // `st` was not filled by the failed call above, and the folder check below needs it.
    if (::stat(dir.c_str(), &st) != 0) return "cannot use the data folder " + Reason(dir, errno);
  }
  if (!S_ISDIR(st.st_mode)) return "the data folder " + dir + " is not a folder";
  if (::access(dir.c_str(), R_OK | W_OK | X_OK) != 0) return "cannot use the data folder " + Reason(dir, errno);
  return {};
}

}  // namespace tr
