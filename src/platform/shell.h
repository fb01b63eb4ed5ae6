// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Option 9's command line, run with the real terminal.

#include <string>

namespace platform {

// With COMSPEC set: $COMSPEC /C <line>. Otherwise the words COMMAND and
// COMMAND.COM (any case) start the user's $SHELL interactively, in which EXIT
// in any case returns (run_interactive_shell), a line of only
// spaces returns at once, and any other line runs through /bin/sh -c.
// Returns the exit status; throws DosError when nothing could be started.
int run_shell_command(const std::string& line);

}  // namespace platform
