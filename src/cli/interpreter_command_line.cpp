// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/interpreter_command_line.h"

#include <strings.h>

namespace cli {

// Turns the words after the program's name into one DOS command line, and holds the help text.
// read_options takes the leading options first; a help, version or error result from it is passed
// on as it is, and only a Run request has its operands checked for /C.
const std::string_view kInterpreterHelp =
    "Usage: qorcmd /C \"COMMAND LINE\"\n"
    "Run one DOS command line with the QOR File Area Manager's built-in command\n"
    "interpreter, on the Linux file system under the DOS path rules.\n"
    "\n"
    "Commands: DIR, DEL (ERASE), COPY, RENAME (REN) and MD (MKDIR), with\n"
    "\"> FILE\" or \">> FILE\" to send the output to a file.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Drive letters map to Linux directories through QORMGR_DRIVES, for example\n"
    "QORMGR_DRIVES='C=/srv/bbs;A=/media/floppy'; C: is / unless mapped.\n"
    "  qorcmd /C \"DIR C:\\FILES\\GAMES\"\n"
    "The exit status is 0 when the command succeeded, 1 when it failed, 2 for a\n"
    "usage error. See qorcmd(1) for how each command maps onto Linux.\n";

InterpreterCommand read_interpreter_command_line(const std::vector<std::string>& args) {
  Options options = read_options(args);
  InterpreterCommand command;
  command.request = options.request;
  command.error = options.error;
  if (options.request != Request::Run) return command;
  const std::vector<std::string>& words = options.operands;
  // An error is assumed until the last branch sets Run, so a failing branch has only its message
  // to fill in.
  command.request = Request::UsageError;
  if (words.empty()) {
    command.error = "missing /C and the command line";
  } else if (::strcasecmp(words[0].c_str(), "/C") != 0) {
    command.error = "expected /C before the command line, not '" + words[0] + "'";
  } else if (words.size() == 1) {
    command.error = "missing the command line after /C";
  } else {
    command.request = Request::Run;
    // The words "DIR" and "C:\FILES" give the same line as the single word "DIR C:\FILES". Spaces
    // inside a word are kept, but quotes the shell removed are not put back.
    for (std::size_t i = 1; i < words.size(); ++i) command.line += (i > 1 ? " " : "") + words[i];
  }
  return command;
}

}  // namespace cli
