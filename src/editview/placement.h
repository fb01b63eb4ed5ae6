#pragma once
// The placement screen: where in the file the selected line goes.

#include "app/state.h"

namespace editview {

// Shows the placement screen (from its first page, or at the current page)
// until the sysop places the selected line or leaves with F1. The caller
// decides where control goes next.
void placement_screen(app::State& st, bool from_first_page);

// The placement screen followed by the browser at its current page.
app::Step place_then_browse(app::State& st);

}  // namespace editview
