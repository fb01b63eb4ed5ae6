// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lock that says a board is in use: an advisory lock on the hidden file
// ".QORMGR.LCK" in the board folder, held for as long as a manager (or a run
// without a screen) works on the board. The file stays in place; only the
// lock comes and goes. No merge ever lists the file, as DOS hides it.

#include <string>

namespace platform {

inline constexpr const char* kBoardLockFile = ".QORMGR.LCK";

class BoardLock {
 public:
  // The lock of the board in host directory board_dir; nothing is held yet.
  explicit BoardLock(std::string board_dir);
  ~BoardLock();
  BoardLock(const BoardLock&) = delete;
  BoardLock& operator=(const BoardLock&) = delete;

  enum class Result {
    Acquired,       // this run holds the board
    HeldElsewhere,  // another run holds it
    Unavailable,    // the lock file cannot be made (a read-only board folder, say)
  };
  Result try_acquire();
  // Waits up to wait_seconds for another run to let go; true once held.
  bool acquire(int wait_seconds);
  void release();
  bool held() const { return held_; }

 private:
  std::string path_;
  int fd_ = -1;
  bool held_ = false;
};

}  // namespace platform
