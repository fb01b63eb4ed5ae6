// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/board_use.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace batch {

namespace {

// Whether another run holds the lock: a shared lock is refused while it
// does. The file is only looked at: never followed through a link, never
// waited for (a FIFO in its place), and only a regular file counts.
bool lock_held_elsewhere() {
  int fd = ::open(platform::kBoardLockFile, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool held = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_SH | LOCK_NB) != 0 &&
              errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

}  // namespace

BoardUse::BoardUse(int wait_seconds, bool writes, bool without_lock) : lock_(".") {
  // A run that writes nothing needs no exclusion: it takes no lock and only
  // looks whether a manager holds one.
  if (!writes) {
    outcome_ = Outcome::Free;
    open_elsewhere_ = lock_held_elsewhere();
    return;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait_seconds);
  for (;;) {
    switch (lock_.try_acquire()) {
      case platform::BoardLock::Result::Acquired:
        outcome_ = Outcome::Held;
        return;
      case platform::BoardLock::Result::Unavailable:
        outcome_ = without_lock ? Outcome::Free : Outcome::CannotLock;
        return;
      case platform::BoardLock::Result::HeldElsewhere:
        break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::string BoardUse::why() const {
  return std::string(platform::kBoardLockFile) + ": " + lock_.why_unavailable();
}

}  // namespace batch
