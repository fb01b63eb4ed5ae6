// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pages of twelve lines, as the browser and the placement screen show them.

#include "session/state.h"

namespace editview {

inline constexpr int kPageLines = 12;

enum class LineStyle {
  Browser,    // descriptions from the last space of the run, at column 19
  Placement,  // descriptions from the character after the separator, at column 19
};

void set_first_page(session::BrowserPage& page, int line_count);
// Twelve lines on, wrapping to the first page after the last.
void set_next_page(session::BrowserPage& page, int line_count);

// Screen reset and the status header: from row 2 for the browser (header on
// row 3), else where the reset leaves the cursor (header on row 4).
enum class HeaderRow { Three, Four };
void screen_with_header(const session::State& st, HeaderRow row);

// The lines of `lines` from page.first to page.last, in groups of three
// followed by an empty row.
void draw_lines(const session::State& st, const descriptions::LineList& lines, LineStyle style);

}  // namespace editview
