// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of qormgr: no arguments starts the manager on the screen;
// a first word that is not an option names a command, whose own options
// follow it; --help and --version answer at once.

#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"

namespace app {

struct ManagerCommand {
  cli::Request request = cli::Request::Run;
  std::string error;              // UsageError
  std::string command;            // Run: the command word, empty for the screen
  std::vector<std::string> args;  // Run: the words after the command word
  std::string board;              // --board DIR (-C DIR): the board's folder, empty for the current
};

ManagerCommand read_manager_command_line(const std::vector<std::string>& args);

extern const std::string_view kManagerHelp;

}  // namespace app
