// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Option 5: move a file with its line, or a comment line, to another area.

#include <string>
#include <vector>

#include "fileops/entry_operations.h"
#include "session/state.h"

namespace fileops {

// A move to another area while it runs.
struct MoveInProgress {
  int source_area = 0;                    // the area the line leaves
  std::string line;                       // the moved line, word for word
  std::vector<std::string> continuation;  // the lines under it that travel with it
  bool comment = false;                   // a comment line: only the line travels
  std::string file_name;                  // the file of an entry
  bool delete_file = false;
  bool delete_line = false;
  bool file_was_there = false;  // the destination held a file of that name before
};

// The source of the move in progress, or 0.
inline int move_source_area(const session::State& st) {
  const MoveInProgress* move = st.running<MoveInProgress>();
  return move ? move->source_area : 0;
}

session::Step move_entry(session::State& st);
session::Step move_questions(session::State& st);
session::Step move_write_source(session::State& st);

}  // namespace fileops
