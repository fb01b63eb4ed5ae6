// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hand entry of a new file: a name and a description the sysop types in full.

#include <string>

#include "session/state.h"

namespace editview {

// The line of a new entry as hand entry makes it: the name, the name padding
// (spaces), and one space and the description when there is one; cut at 230
// characters. `cut` tells whether it was.
std::string new_entry_line(const std::string& name, int name_padding,
                           const std::string& description, bool* cut = nullptr);

session::Step hand_entry(session::State& st);

}  // namespace editview
