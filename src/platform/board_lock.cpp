// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/board_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/dos_error.h"
#include "platform/file_io.h"

namespace platform {

BoardLock::BoardLock(std::string board_dir)
    : path_((board_dir.empty() ? std::string(".") : board_dir) + "/" + kBoardLockFile) {}

BoardLock::~BoardLock() {
  release();
}

BoardLock::Result BoardLock::try_acquire() {
  if (held_) return Result::Acquired;
  if (fd_ < 0) {
    try {
      fd_ = open_regular(path_, O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
    } catch (const DosError&) {
      // A lock file made earlier locks as well when it can only be read.
      try {
        fd_ = open_regular(path_, O_RDONLY | O_NOFOLLOW);
      } catch (const DosError&) {
        return Result::Unavailable;
      }
    }
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    held_ = true;
    return Result::Acquired;
  }
  return errno == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unavailable;
}

bool BoardLock::acquire(int wait_seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait_seconds);
  for (;;) {
    Result r = try_acquire();
    if (r == Result::Acquired) return true;
    if (r == Result::Unavailable || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

void BoardLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  held_ = false;
}

}  // namespace platform
