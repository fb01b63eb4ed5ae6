#pragma once
// The directory listing capture: the names of the files in the active area's
// files directory, through the command interpreter's DIR.

#include "session/state.h"

namespace fileops {

// The "Reading all the filenames in" line.
void announce_capture(session::State& st);
// The listing command, the listing read back and turned into names (into
// st.work), and the listing file rewritten with them.
session::Step capture_names(session::State& st);
// Appends the names kept in the listing file to st.work.
void read_names_back(session::State& st);
void delete_listing_file(session::State& st);

}  // namespace fileops
