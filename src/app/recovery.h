// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recovery screens: a missing directory that the sysop may have created,
// a drive that is not ready.

#include <string>

#include "session/state.h"

namespace app {

using session::State;
using session::Step;
using session::Trap;

// Shows the directory as held in the area list and offers to create it. True
// when the sysop said yes and the creation command was given (its result is
// not examined: the repeated step tells). An empty directory cannot be created.
bool missing_directory_screen(State& st, const std::string& held_directory);

// True when the sysop says the drive is ready again.
bool drive_not_ready_screen(State& st, const std::string& held_directory);

}  // namespace app
