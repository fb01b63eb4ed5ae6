// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output of a command line shown on the screen, as the manager shows its
// DIR, DEL, COPY, RENAME and MD. Running the line is the interpreter's
// (dos/interpreter.h); the screen only prints what it is given.

#include <functional>
#include <string_view>

#include "screen/console.h"

namespace screen {

// Prints command output onto the screen: CR LF and LF end a line, a lone CR
// goes back to column 1, every other byte is shown as its glyph.
void print_command_output(Console& con, std::string_view output);

// A sink for a command's output that prints each piece as it comes and shows
// the screen at once, so that a slow command's output is seen while it runs.
std::function<void(std::string_view)> shown_output(Console& con);

}  // namespace screen
