#include "batch/board_use.h"

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/dos_path.h"

namespace batch {

namespace {

// Anything at all at the lock file's name, a dangling symbolic link included.
bool anything_at(const std::string& host_path) {
  struct stat st;
  return ::lstat(host_path.c_str(), &st) == 0;
}

}  // namespace

BoardUse::BoardUse(int wait_seconds, bool writes, bool without_lock) : lock_(".") {
  if (!writes && !anything_at(platform::resolve(platform::kBoardLockFile))) {
    outcome_ = Outcome::Free;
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
