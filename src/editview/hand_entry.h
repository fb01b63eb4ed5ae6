// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hand entry of a new file: a name and a description the sysop types in full.

#include <string>

#include "session/state.h"

namespace editview {

session::Step hand_entry(session::State& st);

}  // namespace editview
