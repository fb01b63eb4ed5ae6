// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blocks of an area that a list for callers shows, with the facts of
// each entry's file: every block, or, for the new-files list, the entries
// whose files changed since a time and the comment lines above them.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "batch/area_blocks.h"
#include "batch/entry_files.h"

namespace batch {

struct ListedBlock {
  const Block* block;
  std::optional<FileFacts> file;  // entries only; nothing when the file is missing
};

// A comment line heads the entries below it up to the next comment line (a
// run of comment lines heads them together); with `since`, a run is listed
// only above an entry that is, and a missing file is never new.
std::vector<ListedBlock> listed_blocks(const AreaBlocks& area, EntryFiles& files,
                                       std::optional<std::time_t> since);

// The number of entries among them.
std::size_t entry_count(const std::vector<ListedBlock>& listed);

// Local midnight at the start of the day `days` days before `now`.
std::time_t start_of_day_before(std::time_t now, int days);

// YYYY-MM-DD of the local date.
std::string iso_date(std::time_t t);

}  // namespace batch
