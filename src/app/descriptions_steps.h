// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The read and write-back steps of the active area's descriptions file.

#include <string>

#include "session/state.h"
#include "session/step.h"

namespace app {

using session::State;
using session::Step;
using session::Trap;

// DOS path of an area's descriptions file: its list directory (the base path
// in front when it has no drive) and its list file name.
std::string descriptions_path(const State& st, int area);

Step read_active(State& st);
Step write_back(State& st);

}  // namespace app
