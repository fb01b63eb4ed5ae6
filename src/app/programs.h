// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Handing over to the setup program or the companion program, and option 9's shell.

#include "session/state.h"
#include "session/step.h"

namespace app {

using session::State;
using session::Step;
using session::Trap;

inline constexpr const char* kSetupProgram = "QORMGRSU.EXE";
inline constexpr const char* kCompanionProgram = "QORMGRSU.SRC";

// Start the setup program in place of the manager. Throws DosError when it
// cannot be started.
Step start_setup_program(State& st);
// The companion program in the current directory, for code 75.
Step start_companion_program(State& st);

// Option 9: the configured shell command with the real terminal handed over.
Step shell_to_dos(State& st);

}  // namespace app
