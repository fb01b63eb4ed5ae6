#pragma once
// Option 4, the directory merge, and the single-entry merge of a move.

#include "session/state.h"

namespace fileops {

session::Step merge_start(session::State& st);
session::Step merge_read(session::State& st);
session::Step merge_and_write(session::State& st);

// The moved line into the destination's (the active area's) descriptions
// file, placed by its new-file placement; then the source is read again.
session::Step single_entry_merge(session::State& st);

}  // namespace fileops
