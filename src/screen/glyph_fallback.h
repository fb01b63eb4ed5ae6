// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stand-ins for characters that the terminal's locale cannot show, so that a
// screen keeps one cell per byte in every locale.

namespace screen {

// The letter that names the nearest character of the terminal's line-drawing
// set (the VT100 alternate characters: 'q' a horizontal line, 'l' the upper
// left corner, ...), or 0 when the set has nothing near it. Double lines are
// drawn as single ones.
char line_drawing_letter(char32_t c);

// The plain ASCII character nearest to `c`: the letter without its accent, a
// look-alike for symbols and lines, '?' for anything else. ASCII stays itself.
char ascii_stand_in(char32_t c);

}  // namespace screen
