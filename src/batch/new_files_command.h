// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// qormgr new-files: the all-files list's form holding only the entries whose
// files changed in the last days.

#include <string>

#include "batch/board.h"

namespace batch {

// The list's file when no other is named: in the board's directory.
inline constexpr const char* kNewFilesList = "NEWFILES.TXT";

struct NewFilesRun {
  int days = 7;
  std::string output;    // host path; empty: NEWFILES.TXT in the board's directory
  bool dry_run = false;  // the list on stdout, nothing written
};

// 0 when every area was listed, 1 when one was skipped or the list failed.
int write_new_files(const config::Board& board, const NewFilesRun& run, const Reporter& report);

}  // namespace batch
