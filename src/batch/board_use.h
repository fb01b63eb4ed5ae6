// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A batch run holds the board's lock as a manager does, so that neither
// writes beside the other, and a manager started meanwhile says the board is
// in use. A run that writes nothing takes no lock, so that it never keeps a
// manager from starting.

#include "platform/board_lock.h"

namespace batch {

class BoardUse {
 public:
  // Waits up to wait_seconds for a manager that has the board open. A board
  // folder where no lock can be made (a read-only one) is used as the manager
  // uses it: without the lock. A run that writes nothing makes no lock file:
  // where there is none, no manager has the board open.
  BoardUse(int wait_seconds, bool writes);
  bool held() const { return usable_; }
  // A run that writes nothing goes on beside a manager; this tells whether
  // one had the board open when the run began.
  bool open_elsewhere() const { return open_elsewhere_; }

 private:
  platform::BoardLock lock_;
  bool usable_ = false;
  bool open_elsewhere_ = false;
};

}  // namespace batch
