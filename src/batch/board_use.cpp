#include "batch/board_use.h"

#include <chrono>
#include <thread>

#include "platform/dos_path.h"
#include "platform/text_file.h"

namespace batch {

BoardUse::BoardUse(int wait_seconds, bool writes) : lock_(".") {
  if (!writes && !platform::file_exists(platform::resolve(platform::kBoardLockFile))) {
    usable_ = true;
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
