// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// qormgr merge: option 4 for each area named, with no one at the screen.

#include <optional>
#include <vector>

#include "batch/board.h"

namespace batch {

// What a run of qormgr merge asks for; the board's settings fill in what it leaves open.
struct MergeRequest {
  bool dry_run = false;
  bool create_dirs = false;
  // Descriptions of new files from their archives: the board's setting
  // unless the run says otherwise.
  std::optional<bool> diz;
  // And how a FILE_ID.DIZ of several lines is laid out.
  std::optional<config::DizLayout> diz_layout;
  // DOS names for new long-named files (dos_names=rename), likewise.
  std::optional<bool> dos_names;
};

// 0 when every area was merged, 1 when one was skipped or failed.
int merge_areas(const config::Board& board, const std::vector<int>& areas,
                const MergeRequest& options, const Reporter& report);

}  // namespace batch
