#pragma once
// Option 5: move a file with its line, or a comment line, to another area.

#include <string>

#include "session/state.h"

namespace fileops {

// The file name a line stands for in a move: up to the first "." of its first
// twelve characters and at most three characters after it, to a space.
std::string move_file_name(const std::string& line);

session::Step move_entry(session::State& st);
session::Step move_questions(session::State& st);
session::Step move_write_source(session::State& st);

}  // namespace fileops
