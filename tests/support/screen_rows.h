// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rows of a captured screen found by what they show, for tests whose point is
// a row's text and not the row it stands on.

#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.h"

namespace testing_support {

// The number of the first row (1 to 25) that contains `text`, 0 when none does.
int row_showing(const screen::Screen& s, std::string_view text);
// That row without trailing spaces; "(no row shows <text>)" when none does, so
// that a failed comparison names what was looked for.
std::string line_showing(const screen::Screen& s, std::string_view text);
// Rows first..last without trailing spaces, to compare a block of a screen whole.
std::vector<std::string> rows_trimmed(const screen::Screen& s, int first, int last);

// The whole screen as text: each row with its trailing spaces taken off, the
// empty rows after the last row that shows something left out. A test that
// compares it with a literal sees every row at once, and no row number goes
// wrong when another row comes before it.
std::string whole_screen(const screen::Screen& s);

// The first of the screens that shows `text` (a prompt's own words): the one
// a test looks at by name. Null when none does.
const screen::Screen* screen_showing(const std::vector<screen::Screen>& screens,
                                     std::string_view text);

}  // namespace testing_support
