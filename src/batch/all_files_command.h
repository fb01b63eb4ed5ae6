// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// qormgr all-files: option 6's list with no one at the screen.

#include "batch/board.h"

namespace batch {

// 0 when every area was listed, 1 when one was skipped or the list failed.
int write_all_files(const config::Board& board, bool dry_run, const Reporter& report);

}  // namespace batch
