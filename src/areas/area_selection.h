// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen that picks a file area from the area list, page by page: for the
// active area (option 1), the uploads area (option 7) and the destination of
// a move.

#include "session/state.h"

namespace areas {

enum class AreaPurpose { Active, Uploads, Destination };

struct AreaChoice {
  bool exited = false;  // F1
  int area = 0;
};

// Shows pages until F1 or a valid area number. For a destination the active
// area holds the area being tried; choosing `source_area`, the move's source,
// shows the destination notice and starts again at the first page.
AreaChoice select_area(session::State& st, AreaPurpose purpose, int source_area = 0);

}  // namespace areas
