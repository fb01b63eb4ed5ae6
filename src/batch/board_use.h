// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A batch run holds the board's lock as a manager does, so that neither
// writes beside the other, and a manager started meanwhile says the board is
// in use. A run that writes nothing takes no lock, so that it never keeps a
// manager from starting.

#include <string>

#include "platform/board_lock.h"

namespace batch {

class BoardUse {
 public:
  enum class Outcome {
    Held,        // the run holds the lock
    Free,        // no lock is needed or, asked for, the run goes on without one
    InUse,       // a manager (or another run) holds the lock
    CannotLock,  // no lock can be held here: why() says why
  };
  // Waits up to wait_seconds for a manager that has the board open. A run
  // that writes nothing takes no lock. A board where no lock can be held
  // (the lock file is not a regular file, the folder cannot be written, the
  // file system has no locks) is in use, unless without_lock lets the run go
  // on without it.
  BoardUse(int wait_seconds, bool writes, bool without_lock);
  Outcome outcome() const { return outcome_; }
  // The lock file and what stood in the way, for CannotLock.
  std::string why() const;
  // A run that writes nothing goes on beside a manager; this tells whether
  // one had the board open when the run began.
  bool open_elsewhere() const { return open_elsewhere_; }

 private:
  platform::BoardLock lock_;
  Outcome outcome_ = Outcome::InUse;
  bool open_elsewhere_ = false;
};

}  // namespace batch
