#pragma once
// Another process holding a data folder's lock (settings.lock) until Release() or the end of the
// holder: what a second copy of the game does while it saves.
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/Files.h"

namespace trtest {

class LockHolder {
 public:
  explicit LockHolder(const std::string& dir) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      tr::FolderLock lock(dir, "settings.lock", 10000);
      const char held = lock.Held() ? 'y' : 'n';
      (void)!::write(ready[1], &held, 1);
      char c;
      (void)!::read(release[0], &c, 1);  // until the parent closes its end
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char held = 'n';
    held_ = ::read(ready[0], &held, 1) == 1 && held == 'y';
    ::close(ready[0]);
  }
  ~LockHolder() { Release(); }
  [[nodiscard]] bool Held() const { return held_; }
  void Release() {
    if (release_ < 0) return;
    ::close(release_);
    release_ = -1;
    ::waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

}  // namespace trtest
