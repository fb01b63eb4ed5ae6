// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Option 4, the directory merge, and the single-entry merge of a move: the
// screens around the operations of merge_run.h and merge_operation.h. Each of
// option 4's steps runs the stages of one trap: the capture
// (DirectoryCapture), the gather (DirectoryMerge), the clean and order with
// the write (DirectoryMerge). A recovery resumes at the step of the stage
// that failed.

#include "fileops/merge_operation.h"
#include "session/state.h"

namespace fileops {

// The active area's board for a merge.
config::BoardArea merge_board(const session::State& st);

// The step that runs the merge's stage in progress (the main menu once none is).
session::Step merge_resume_step(const session::State& st);

session::Step merge_start(session::State& st);
// The directory listing and the names it gives.
session::Step merge_capture(session::State& st);
session::Step merge_read(session::State& st);
// The merged list cleaned and ordered, written by the run, and made the
// active area's lines.
session::Step merge_and_write(session::State& st);

// The screen of a descriptions file being written.
void show_writing(screen::Console& con, const std::string& dos_path);

// The moved line into the destination's (the active area's) descriptions
// file, placed by its new-file placement; then the source is read again.
session::Step single_entry_merge(session::State& st);

}  // namespace fileops
