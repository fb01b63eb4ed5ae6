// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/board_use.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/dos_path.h"
#include "platform/text_file.h"

namespace batch {

namespace {

// Whether another run holds the lock: a shared lock is refused while it
// does, and is let go at once when it is not.
bool lock_held_elsewhere() {
  int fd = ::open(platform::kBoardLockFile, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

}  // namespace

BoardUse::BoardUse(int wait_seconds, bool writes) : lock_(".") {
  if (!writes) {
    usable_ = true;
    open_elsewhere_ = lock_held_elsewhere();
    return;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait_seconds);
  for (;;) {
    platform::BoardLock::Result r = lock_.try_acquire();
    if (r != platform::BoardLock::Result::HeldElsewhere) {
      usable_ = true;
      return;
    }
    if (std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace batch
