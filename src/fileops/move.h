#pragma once
// Option 5: move a file with its line, or a comment line, to another area.

#include <string>

#include "app/state.h"

namespace fileops {

// The file name a line stands for in a move: up to the first "." of its first
// twelve characters and at most three characters after it, to a space.
std::string move_file_name(const std::string& line);

app::Step move_entry(app::State& st);
app::Step move_questions(app::State& st);
app::Step move_write_source(app::State& st);

}  // namespace fileops
