// SPDX-License-Identifier: GPL-3.0-or-later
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
  descriptions::EntryRule rule;  // the area's, for its blocks
  AreaBlocks blocks;
  std::vector<ListedBlock> listed;
  bool files_directory_missing = false;
};

// Reads area `number`'s descriptions file into out.blocks (its room used
// again from area to area). False, and reported, when the area is skipped:
// its list directory or drive cannot be reached, or the file cannot be read.
bool read_area_blocks(const config::Board& board, int number, const Reporter& report,
                      AreaListing& out);

// Fills out.listed from out.blocks, with the facts of the entries' files. A
// missing files directory is reported when `report` is given.
void list_area_blocks(const config::Board& board, int number, std::optional<std::time_t> since,
                      const Reporter* report, AreaListing& out);

// Whether the area's files directory is there, without looking at its
// files; reported when it is not.
bool files_directory_there(const config::Board& board, int number, const Reporter& report);

// Both of the first two.
bool read_area_listing(const config::Board& board, int number, std::optional<std::time_t> since,
                       const Reporter& report, AreaListing& out);

}  // namespace batch
