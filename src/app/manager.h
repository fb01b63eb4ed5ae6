// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manager's step machine: start-up, the main menu and the options.

#include <stdexcept>

#include "session/state.h"
#include "session/step.h"

namespace app {

using session::State;
using session::Step;
using session::Trap;

// A failure before the first error trap is armed: the program stops with the
// system's own report.
struct StartupFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Carries out one step and says which comes next. A DosError is handed to the
// trap in force.
Step run(Step step, State& st);

// Runs from `first` until the manager ends; returns the exit status. Asked to
// end by a signal, it first writes back the lines' unsaved changes.
int run_manager(State& st, Step first = Step::StartUp);

Step start_up(State& st);
Step main_menu(State& st);

}  // namespace app
