// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Option 4's renames of new long-named files, each told on the merge screen.

#include <string>
#include <vector>

#include "fileops/merge_run.h"
#include "session/state.h"

namespace fileops {

// Renames the active area's new long-named files (see dos_renames.h), shows a
// line for each, and keeps the long names for the merged lines. Returns the
// files left for the next merge. Throws DosError.
std::vector<std::string> give_dos_names_on_screen(session::State& st,
                                                  const config::BoardArea& board, MergeRun& run);

// The long names of renames that an earlier merge made but did not see
// written (its journal), kept for the merged lines as the run's own are.
void take_long_names_of_earlier_renames(const config::BoardArea& board, MergeRun& run);

}  // namespace fileops
