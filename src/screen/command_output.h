// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Giving a command line to the command interpreter with its output shown on
// the screen, as the manager does for DIR, DEL, COPY, RENAME and MD.

#include <string_view>

#include "dos/interpreter.h"
#include "screen/console.h"

namespace screen {

// Prints command output onto the screen: CR LF and LF end a line, a lone CR
// goes back to column 1, every other byte is shown as its glyph.
void print_command_output(Console& con, std::string_view output);

// Runs the line and shows what it prints; true when it succeeded.
bool run_command(Console& con, std::string_view line);

// A runner for operations whose commands are shown on the screen.
dos::CommandRunner shown_on(Console& con);

}  // namespace screen
