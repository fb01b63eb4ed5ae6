// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// qormgr purge: the entries whose file is gone (as the check's "missing"
// finds them) taken out of each area's descriptions file with the lines that
// continue them, through the safe writer. A dry run shows the change as a
// diff that patch -p0 applies in the board's folder, and writes nothing.
// Areas named by purge_keep= (files offline on purpose) are left alone.

#include <vector>

#include "batch/board.h"

namespace batch {

// 0 when every area was purged (or had nothing to purge), 1 when an area
// could not be read or written.
int purge_areas(const config::Board& board, const std::vector<int>& areas, bool dry_run,
                const Reporter& report);

}  // namespace batch
