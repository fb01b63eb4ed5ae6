// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Options 1 and 7: choosing the active area and the uploads area.

#include "session/state.h"
#include "session/step.h"

namespace app {

using session::State;
using session::Step;
using session::Trap;

Step choose_active_area(State& st);
Step choose_uploads_area(State& st);

}  // namespace app
