#pragma once
// The read and write-back steps of the active area's descriptions file.

#include <string>

#include "app/state.h"
#include "app/step.h"

namespace app {

// DOS path of an area's descriptions file: its list directory (the base path
// in front when it has no drive) and its list file name.
std::string descriptions_path(const State& st, int area);

Step read_active(State& st);
Step write_back(State& st);

}  // namespace app
