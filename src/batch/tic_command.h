// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// qormgr tic: the files that came by file echo. Each TIC file in the inbound
// folder (tic_inbound) is checked before anything moves: its keywords, its
// file's name (a plain name, never a path), size and CRC-32, the echo's area
// (tic_area) and the sender's password (tic_password). A good one's file
// passes the board's arrival checks, moves into its area with its time, and
// gets its entry from the long description by the area's placement (at the
// end where the sysop places by hand); files it replaces go into the hold
// folder, never deleted. A TIC that fails goes into the hold folder with its
// file and the reason. The order makes every stop safe: the file moves, the
// descriptions file is written, then the TIC goes; a run that finds a TIC
// whose file is already in its area finishes the work.

#include "batch/board.h"

namespace batch {

struct TicRequest {
  bool dry_run = false;
};

// 0 when every TIC went in, 1 when one was held or a fault stopped one.
int process_tics(const config::Board& board, const TicRequest& request, const Reporter& report);

}  // namespace batch
