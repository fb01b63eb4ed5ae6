// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Option 2: delete a file of the active area, or only its line.

#include "fileops/entry_operations.h"
#include "session/state.h"

namespace fileops {

session::Step delete_entry(session::State& st);

// After the write-back of a delete: the chosen file's DEL, and a notice when
// the file is still there (now unlisted).
void delete_file_after_write(session::State& st);

}  // namespace fileops
