// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board written in a test's folder, read from there without changing the
// current directory (the loader itself reads the current one).

#include <string>

#include "config/board.h"

namespace testing_support {

inline config::Board board_in(const std::string& dir) {
  config::Board board;
  config::LoadResult loaded = config::load_configuration(dir + "/QORMGR.DAT");
  board.cfg = loaded.configuration;
  board.areas = loaded.areas;
  board.tags = descriptions::load_tags(dir + "/QORMGR.TAG");
  board.traps = config::read_trap_lines(dir + "/QORMGR.TRP");
  return board;
}

}  // namespace testing_support
