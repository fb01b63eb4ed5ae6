// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of the setup program: the board being set up and the screen it is
// set up on.

#include <functional>
#include <string>

#include "screen/console.h"
#include "setup/setup_data.h"

namespace setup {

struct Session {
  Session(screen::Console& console, std::string board_directory)
      : con(console), directory(std::move(board_directory)) {}

  screen::Console& con;
  std::string directory;  // host directory of QORMGR.DAT
  SetupData data;
  bool changed = false;
  // Starts the manager in place of the setup program; a stand-in in tests.
  std::function<void(const std::string& path)> start_manager;
};

}  // namespace setup
