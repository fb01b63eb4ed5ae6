#pragma once
// One area of the board read for a list for callers, its problems reported
// as the all-files run reports them.

#include <ctime>
#include <optional>
#include <vector>

#include "batch/area_blocks.h"
#include "batch/board.h"
#include "batch/listed_blocks.h"

namespace batch {

struct AreaListing {
  AreaBlocks blocks;
  std::vector<ListedBlock> listed;
  bool files_directory_missing = false;
};

// Reads area `number` into `out` (its room used again from area to area).
// False when the area was skipped: its list directory or drive cannot be
// reached, or its descriptions file cannot be read.
bool read_area_listing(const Board& board, int number, std::optional<std::time_t> since,
                       const Reporter& report, AreaListing& out);

// "the list directory GAMES\ does not exist; skipped" and the like.
void report_skipped_area(const config::Area& area, const platform::DosError& e,
                         const Reporter& report);

}  // namespace batch
