// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/board_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace platform {

namespace {

// The open flags decide what arrives here: O_NOFOLLOW turns a symbolic link into ELOOP, and
// opening a socket gives ENXIO.
std::string why_not_opened(int err) {
  switch (err) {
    case ELOOP:
      return "it is a symbolic link";
    case EISDIR:
      return "it is a directory";
    case ENXIO:
      return "it is not a regular file";
    case EACCES:
    case EPERM:
      return "it cannot be created or opened (permission denied)";
    case EROFS:
      return "it cannot be created on a read-only file system";
    default:
      return std::string("it cannot be opened (") + std::strerror(err) + ")";
  }
}

std::string why_not_a_file(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a directory";
  if (S_ISFIFO(mode)) return "it is a FIFO (a named pipe), not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

std::string why_not_locked(int err) {
  if (err == ENOLCK || err == EOPNOTSUPP || err == EINVAL || err == ENOSYS)
    return "the file system it is on has no locks";
  return std::string("it cannot be locked (") + std::strerror(err) + ")";
}

int open_lock_file(const std::string& path, int flags) {
  // Never blocks, so that a FIFO in its place cannot hang the run.
  return ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
}

}  // namespace

// An empty folder stands for the current one, giving "./.QORMGR.LCK" and not a path at the root.
BoardLock::BoardLock(std::string board_dir)
    : path_((board_dir.empty() ? std::string(".") : board_dir) + "/" + kBoardLockFile) {}

BoardLock::~BoardLock() {
  release();
}

// Resetting fd_ makes the next try_acquire() open the file afresh.
BoardLock::Result BoardLock::unavailable(std::string why) {
  why_ = std::move(why);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return Result::Unavailable;
}

// After HeldElsewhere the descriptor stays open: later tries go straight to the lock, and
// tell_holder() writes through it.
BoardLock::Result BoardLock::try_acquire() {
  if (held_) return Result::Acquired;
  if (fd_ < 0) {
    fd_ = open_lock_file(path_, O_RDWR | O_CREAT);
    writable_ = fd_ >= 0;
    // A lock file made earlier locks as well when it can only be read.
    if (fd_ < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
      // ENOENT from the second open only says that there is no file to read, so the first error,
      // which tells why none could be made, is reported instead.
      const int first = errno;
      fd_ = open_lock_file(path_, O_RDONLY);
      if (fd_ < 0) return unavailable(why_not_opened(errno == ENOENT ? first : errno));
    }
    if (fd_ < 0) return unavailable(why_not_opened(errno));
    struct stat st;
    if (::fstat(fd_, &st) != 0) return unavailable(why_not_opened(errno));
    // Checked on the open descriptor, so the type is that of the very file that gets locked.
    if (!S_ISREG(st.st_mode)) return unavailable(why_not_a_file(st.st_mode));
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // An interrupted call counts as held elsewhere, so acquire() tries again.
    if (errno == EWOULDBLOCK || errno == EINTR) return Result::HeldElsewhere;
    return unavailable(why_not_locked(errno));
  }
  held_ = true;
  // Marks left for an earlier holder are not this one's news.
  if (writable_ && ::ftruncate(fd_, 0) == 0) {
    marks_seen_ = 0;
  } else {
    // Marks that cannot be cleared become the baseline: with 3 bytes left over, only a size of 4
    // or more is news.
    struct stat st;
    marks_seen_ = ::fstat(fd_, &st) == 0 ? st.st_size : 0;
  }
  return Result::Acquired;
}

// The deadline is checked after a try, so even a wait of 0 tries once.
bool BoardLock::acquire(int wait_seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait_seconds);
  for (;;) {
    Result r = try_acquire();
    if (r == Result::Acquired) return true;
    if (r == Result::Unavailable || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// Closing the descriptor drops the flock; calling this again does nothing.
void BoardLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  held_ = false;
}

void BoardLock::tell_holder() {
  if (held_ || fd_ < 0 || !writable_) return;
  struct stat st;
  // The mark goes at the current end. Two runs may write the same byte, but the file still grows,
  // which is all the holder checks.
  if (::fstat(fd_, &st) != 0) return;
  // A failed mark only costs the holder its notice.
  (void)!::pwrite(fd_, "+", 1, st.st_size);
}

bool BoardLock::another_started() {
  if (!held_) return false;
  struct stat st;
  if (::fstat(fd_, &st) != 0 || st.st_size <= marks_seen_) return false;
  // Taking in the marks makes several of them count as one notice.
  if (writable_ && ::ftruncate(fd_, 0) == 0)
    marks_seen_ = 0;
  else
    marks_seen_ = st.st_size;
  return true;
}

}  // namespace platform
