// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Option 5: move a file with its line, or a comment line, to another area.

#include "fileops/entry_operations.h"
#include "session/state.h"

namespace fileops {

session::Step move_entry(session::State& st);
session::Step move_questions(session::State& st);
session::Step move_write_source(session::State& st);

}  // namespace fileops
