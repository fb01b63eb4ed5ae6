// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame of a program that shows its screens on the real terminal.

#include <functional>

#include "screen/console.h"

namespace screen {

// Sets the locale, opens the ncurses terminal, and runs `body` on a console
// drawn on it; returns what `body` returns. When the terminal cannot be
// opened (standard input or output is not a terminal, among others), or a
// failure ends `body`, the terminal is closed and the failure is reported on
// standard error under `program`'s name; the exit status is 1. When the
// program is asked to end (EndRequest) and `body` does not deal with it, the
// terminal is closed and the status is that of the request.
int run_on_terminal(const char* program, const std::function<int(Console&)>& body);

}  // namespace screen
