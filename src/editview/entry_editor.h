// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry editor of option 3: rename the file, give it a new description,
// then the review screen, from which F2 leads to the placement screen.

#include "descriptions/entry.h"
#include "session/state.h"

namespace editview {

using descriptions::kMaxEditedLine;

session::Step edit_entry(session::State& st);
session::Step review_screen(session::State& st);

// The rename command for a file of the active area.
std::string rename_command(const session::State& st, const std::string& old_name,
                           const std::string& new_name);

}  // namespace editview
