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

// A path on a drive letter the drive map does not give: said plainly (the
// drive, the path, the QORMGR_DRIVES entry to add), then the step is given up
// as its recovery's decline gives it up; never the fatal report.
Step unmapped_drive(State& st, const platform::UnmappedDrive& error);

}  // namespace app::traps
