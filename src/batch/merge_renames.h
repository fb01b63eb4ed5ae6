// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// qormgr merge with --dos-names: the renames of new long-named files before
// the merge, one line each on stdout ("AREA: renamed LONG NAME to NEW.EXT").

#include <string>
#include <vector>

#include "batch/board.h"
#include "descriptions/line_store.h"
#include "fileops/merge_operation.h"

namespace batch {

// Where the lines of an area's renames go.
struct RenameLines {
  std::string label;
  const Reporter& report;
};

// Renames the area's new long-named files and puts their long names into
// `how`; returns the files too new to be renamed, which the merge holds back.
// Throws DosError.
std::vector<std::string> rename_before_merge(const config::BoardArea& mb, const RenameLines& lines,
                                             fileops::MergeOptions& how);

// The long names of renames that an earlier merge made but did not see
// written (its journal), into `how`.
void take_long_names_of_earlier_renames(const config::BoardArea& mb, fileops::MergeOptions& how);

// A dry run's renames: told as "would rename", none made; the captured names
// become what the listing would give after them (in the order of the
// manager's DIR with `in_dos_order`), and their long names go into `how`.
void plan_before_dry_merge(const config::BoardArea& mb, const RenameLines& lines,
                           descriptions::LineStore& names, bool in_dos_order,
                           fileops::MergeOptions& how);

}  // namespace batch
