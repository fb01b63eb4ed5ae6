// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/command_line.h"

namespace setup {

// Holds the help text and turns the program's arguments into one request, leaving the general
// parsing to cli::read_options and adding the rule that no operands are taken.
const std::string_view kSetupHelp =
    "Usage: qormgrsu [--demo]\n"
    "Set up the QOR File Area Manager for the board in the current directory:\n"
    "program settings, board and sysop names, colours, file areas, comment-line\n"
    "tags and trap lines. It writes QORMGR.DAT, QORMGR.TAG and QORMGR.TRP when\n"
    "the settings are saved.\n"
    "\n"
    "      --demo     create a ready demo board in the current directory and exit\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "See qormgrsu(1) for the setup screens and qormgr(1) for the manager.\n";

SetupCommand read_setup_command_line(const std::vector<std::string>& args) {
  cli::Options options = cli::read_options(args, {"demo"});
  SetupCommand command{options.request, options.error, options.flags.count("demo") > 0};
  // Only a Run request is tested, so a help, version or error request that was already found keeps
  // its meaning. Of several operands, the message names the first.
  if (command.request == cli::Request::Run && !options.operands.empty()) {
    command.request = cli::Request::UsageError;
    command.error = "unexpected argument '" + options.operands[0] + "'";
  }
  return command;
}

}  // namespace setup
