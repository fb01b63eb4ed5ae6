// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The placement screen: where in the file the selected line goes.

#include "session/state.h"

namespace editview {

// The lines that are placed: the first and how many travel with it.
struct PlacedLines {
  int first = 0;
  int count = 1;
};

// Shows the placement screen for `lines` (from its first page, or at the
// current page) until the sysop places `placed` or leaves with F1. The caller
// decides where control goes next.
void placement_screen(session::State& st, descriptions::LineList& lines, PlacedLines placed,
                      bool from_first_page);

// The placement screen for the selected lines of the line list, followed by
// the browser at its current page.
session::Step place_then_browse(session::State& st);

}  // namespace editview
