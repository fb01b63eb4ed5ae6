// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lock that says a board is in use: an advisory lock on the hidden file
// ".QORMGR.LCK" in the board folder, held for as long as a manager (or a run
// without a screen) works on the board. The file stays in place; only the
// lock comes and goes. No merge ever lists the file, as DOS hides it.
//
// The file is never followed through a symbolic link and must be a regular
// file; when it cannot be made, opened or locked, the lock is unavailable and
// says why. A run that finds the board held can leave a mark in the file (one
// byte appended), which the holder sees: so the first manager learns that a
// second one was started.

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
    Unavailable,    // no lock can be held: why_unavailable() says why
  };
  Result try_acquire();
  // Waits up to wait_seconds for another run to let go; true once held.
  bool acquire(int wait_seconds);
  void release();
  bool held() const { return held_; }

  // The lock file's host path, and after Unavailable what stood in the way
  // ("it is a symbolic link", "the file system has no locks", ...).
  const std::string& path() const { return path_; }
  const std::string& why_unavailable() const { return why_; }

  // After HeldElsewhere: leaves the mark for the holder to find.
  void tell_holder();
  // For the holder: true when another run has left its mark since the lock
  // was taken or since the last time this said so.
  bool another_started();

 private:
  Result unavailable(std::string why);

  std::string path_;
  int fd_ = -1;
  bool writable_ = false;
  bool held_ = false;
  long long marks_seen_ = 0;
  std::string why_;
};

}  // namespace platform
