// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Option 6: one text file that lists the files of every area marked for it,
// written area by area with the reading shown on the screen.

#include <chrono>
#include <memory>

#include "allfiles/all_files_list.h"
#include "platform/text_file.h"
#include "session/state.h"

namespace allfiles {

// Option 6 while it writes the all-files list.
struct AllFilesRun {
  int area = 0;  // the area the list is reading
  std::unique_ptr<platform::SafeFileWriter> writer;
  std::chrono::steady_clock::time_point shown;  // when the screen was last shown
  bool unshown = false;                         // the screen changed since it was last shown
};

session::Step all_files_start(session::State& st);
session::Step all_files_area(session::State& st);
session::Step all_files_next_area(session::State& st);

}  // namespace allfiles
