#pragma once
// Option 4, the directory merge, and the single-entry merge of a move.

#include "app/state.h"

namespace fileops {

app::Step merge_start(app::State& st);
app::Step merge_read(app::State& st);
app::Step merge_and_write(app::State& st);

// The moved line into the destination's (the active area's) descriptions
// file, placed by its new-file placement; then the source is read again.
app::Step single_entry_merge(app::State& st);

}  // namespace fileops
