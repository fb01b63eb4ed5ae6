// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The board as both front ends see it: QORMGR.DAT (the configuration and its
// areas), the comment tags, the trap lines and the settings beyond QORMGR.DAT,
// read by one loader.

#include <string>
#include <string_view>
#include <vector>

#include "config/area_list.h"
#include "config/board_settings.h"
#include "config/configuration.h"
#include "config/trap_lines.h"
#include "descriptions/tags.h"

namespace config {

struct Board {
  Configuration cfg;
  AreaList areas;
  descriptions::TagList tags;
  TrapLines traps;
  BoardSettings settings;
  // The manager's own files that were longer than is read of them.
  std::vector<std::string_view> partly_read;
};

// One area of a board, as the operations on an area take it.
struct BoardArea {
  const Board& board;
  const Area& area;
  int number = 0;  // the area's number in the list (0: an area of no number)

  const std::string& base_path() const { return board.cfg.base_path; }
  const descriptions::TagList& tags() const { return board.tags; }
  const TrapLines& traps() const { return board.traps; }
};

inline BoardArea area_of(const Board& board, int number) {
  return {board, board.areas[number], number};
}

enum class BoardLoad {
  Ready,
  NoConfiguration,  // no QORMGR.DAT here (read only: nothing was created)
  SetupNeeded,      // QORMGR.DAT is missing or unfinished: the setup program comes first
};

struct LoadedBoard {
  BoardLoad state = BoardLoad::SetupNeeded;
  Board board;  // read whole only when Ready
};

// The board in the current directory. The manager's mode creates its own
// files where they are missing and rewrites blank area records; read only
// writes nothing, and missing files read as empty. The board's code page
// takes effect for the texts read afterwards.
LoadedBoard load_board(LoadMode mode);

}  // namespace config
