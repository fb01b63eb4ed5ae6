// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of qormgrsu: no arguments, --demo, --help, --version.

#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"

namespace setup {

struct SetupCommand {
  cli::Request request = cli::Request::Run;
  std::string error;  // UsageError
  bool demo = false;  // Run: create the demo board instead of showing the setup screens
};

SetupCommand read_setup_command_line(const std::vector<std::string>& args);

extern const std::string_view kSetupHelp;

}  // namespace setup
