// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the manager tells the sysop about other programs working on the same
// board: the board's lock (held elsewhere, or not to be had), a second
// manager started meanwhile, and a descriptions file that another program
// changed after it was read here.

#include "platform/file_identity.h"
#include "session/state.h"
#include "session/step.h"

namespace app {

// Takes the board's lock at start-up; says so when another manager holds it
// (and leaves that one a mark) or when no lock can be held at all.
void hold_board(session::State& st);

// At the main menu: once after each later manager's start.
void tell_of_later_managers(session::State& st);

// A write of a descriptions file refused because another program changed
// the file: the notice, and the step to go on with after the refused `step`.
session::Step refused_write(session::State& st, session::Step step,
                            const platform::FileChanged& changed);

}  // namespace app
