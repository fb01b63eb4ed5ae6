#include "batch/board_use.h"

#include <chrono>
#include <thread>

namespace batch {

BoardUse::BoardUse(int wait_seconds, bool writes, bool without_lock) : lock_(".") {
  // A run that writes nothing needs no exclusion: it takes no lock and never
  // opens the lock file, whatever stands at its name.
  if (!writes) {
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
