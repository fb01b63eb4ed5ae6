// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The placement screen: where in the file the selected line goes.

#include "session/state.h"

namespace editview {

// Shows the placement screen (from its first page, or at the current page)
// until the sysop places the selected line or leaves with F1. The caller
// decides where control goes next.
void placement_screen(session::State& st, bool from_first_page);

// The placement screen followed by the browser at its current page.
session::Step place_then_browse(session::State& st);

}  // namespace editview
