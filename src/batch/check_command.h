// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// qormgr check: a report on the areas of a board, writing nothing. One line a
// finding, "AREA NAME: KIND: DETAIL", then one summary line an area. The kinds:
//   missing    an entry whose file is not in the files directory
//   unlisted   a file without an entry (a merge would add it)
//   twice      a name listed twice in one area
//   elsewhere  a name listed in more than one area
//   orphan     continuation lines at the top of the file, under no entry
//   wide       a line longer than the entry editor holds (230 characters)
//   utf8       a line holding UTF-8 text where the board's texts are single bytes
//   long       a file without a DOS name of its own (dos_name_findings.h)
//   clash      host names one DOS name apart from case
// Each area's descriptions file and files directory are read once, and the
// findings come from sorted or hashed sets of names, so that a big area costs
// little more than reading it.

#include <vector>

#include "batch/board.h"

namespace batch {

// 0 when nothing was found, 1 when something was (or an area could not be read).
int check_areas(const config::Board& board, const std::vector<int>& areas, const Reporter& report);

}  // namespace batch
