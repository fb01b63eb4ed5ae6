#pragma once
// Option 2: delete a file of the active area, or only its line.

#include <string>

#include "session/state.h"

namespace fileops {

// The file name a line stands for here: its first twelve characters without spaces.
std::string delete_file_name(const std::string& line);

session::Step delete_entry(session::State& st);

}  // namespace fileops
