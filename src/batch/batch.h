// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// qormgr's commands for runs without a screen (the board's nightly event,
// cron): merge, all-files and check. Results on stdout, problems on stderr,
// no terminal needed.

#include <string>
#include <vector>

#include "batch/board.h"

namespace batch {

// Whether the word names one of the commands.
bool is_command(const std::string& word);

// Runs the command in args[0] with its arguments. Exit status: 0 when every
// area was done (check: nothing found), 1 when some area was skipped or failed
// (check: something found) or the board is in use, 2 for a usage or
// configuration error.
int run_command(const std::vector<std::string>& args, const Reporter& report);

// Standard output and standard error, with progress lines when stderr is a terminal.
Reporter standard_reporter();

// The commands' usage, as --help prints it.
std::string usage();

}  // namespace batch
