// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of qorcmd: qorcmd /C "COMMAND LINE", --help, --version.

#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"

namespace cli {

struct InterpreterCommand {
  Request request = Request::Run;
  std::string error;  // UsageError
  std::string line;   // Run: the DOS command line, its words joined by single spaces
};

InterpreterCommand read_interpreter_command_line(const std::vector<std::string>& args);

extern const std::string_view kInterpreterHelp;

}  // namespace cli
