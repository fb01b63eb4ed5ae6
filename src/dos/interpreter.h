// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our DOS-style command interpreter: DIR, DEL/ERASE, COPY, RENAME/REN and
// MD/MKDIR with "> file" redirection, on the host file system under the DOS
// path rules. It parses every line itself; no host shell ever sees a command
// that carries a path or a file name.

#include <functional>
#include <string>
#include <string_view>

namespace dos {

// Receives output as it is produced; lines end with CR LF as DOS writes them.
using OutputSink = std::function<void(std::string_view)>;

// Runs one command line with the built-in interpreter. Normal output goes to
// `out` (or to the redirection file), messages to `err`. True when the
// command succeeded. A redirection file that cannot be made or written whole
// for any reason but a wrong drive or a missing directory (the disk full, a
// file-size limit, no write permission, a read-only disk) is taken back and
// thrown as platform::DosError with the code of its errno, after the DOS
// message: no caller ever reads a cut-off output as a whole one.
bool run_builtin_command(std::string_view line, const OutputSink& out, const OutputSink& err);

// Runs one command line the way the manager gives commands: through $COMSPEC
// (with "/C" and the line as one argument) when COMSPEC is set, otherwise
// with the built-in interpreter (throwing as run_builtin_command does). All
// output goes to `out`.
bool run_command(std::string_view line, const OutputSink& out);

// How an operation gives its command lines: the screen shows their output,
// a run without a screen keeps it. True when the command succeeded.
using CommandRunner = std::function<bool(std::string_view line)>;

// The runner that gives each line to run_command with its output to `out`.
CommandRunner runner_with_output(OutputSink out);

}  // namespace dos
