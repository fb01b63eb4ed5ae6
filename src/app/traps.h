// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dos_error.h"
#include "session/state.h"
#include "session/step.h"

namespace app::traps {

using session::State;
using session::Step;
using session::Trap;

// What the trap in force does with a failure; returns where control goes next.
Step handle(State& st, const platform::DosError& error);

// The fatal error report from the cursor on; ends the run.
Step fatal_report(State& st, int code);

// The general error trap without its screen reset: the report, or for code 75
// the companion program in place of the manager.
Step report_trap(State& st, int code);

}  // namespace app::traps
