// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The edit/view browser over the line list, for options 2 (delete), 3 (edit)
// and 5 (move), and its jump screen.

#include "session/state.h"

namespace editview {

session::Step browser_first_page(session::State& st);
session::Step browser_current_page(session::State& st);
session::Step jump_screen(session::State& st);

}  // namespace editview
