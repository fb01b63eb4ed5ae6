// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sysop's own shell for option 9's default command, in which EXIT typed
// in any case returns to the manager as the screen says.

#include <string>
#include <vector>

namespace platform {

// Runs $SHELL (or /bin/sh) interactively with the terminal inherited and
// waits for it; returns its exit status. For bash, zsh and the POSIX shells
// that read $ENV, a start-up file in a private temporary directory first
// reads the sysop's own one and then makes EXIT end the shell; the sysop's
// files are left alone and the directory is removed afterwards. Any other
// shell runs as it stands. Throws DosError when it cannot be started.
int run_interactive_shell();

}  // namespace platform
