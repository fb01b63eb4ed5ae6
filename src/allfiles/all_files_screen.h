// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Option 6: one text file that lists the files of every area marked for it,
// written area by area with the reading shown on the screen.

#include "allfiles/all_files_list.h"
#include "session/state.h"

namespace allfiles {

session::Step all_files_start(session::State& st);
session::Step all_files_area(session::State& st);
session::Step all_files_next_area(session::State& st);

}  // namespace allfiles
