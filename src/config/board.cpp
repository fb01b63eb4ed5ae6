// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/board.h"

#include "platform/board_code_page.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"

namespace config {

LoadedBoard load_board(LoadMode mode) {
  LoadedBoard loaded;
  const std::string path = configuration_path();
  if (mode == LoadMode::ReadOnly && !platform::file_exists(path)) {
    loaded.state = BoardLoad::NoConfiguration;
    return loaded;
  }
  LoadResult configuration = load_configuration(path, mode);
  if (configuration.setup_needed) return loaded;
  Board& board = loaded.board;
  board.cfg = configuration.configuration;
  board.areas = configuration.areas;

  // A file of the manager's own is read where it is, or created empty by the
  // manager; a read-only run takes a missing one as empty.
  const bool create = mode == LoadMode::Manager;
  auto readable = [&](std::string_view name, std::string& host) {
    host = platform::resolve(name);
    return create || platform::file_exists(host);
  };
  bool cut = false;
  auto note_cut = [&](std::string_view name) {
    if (cut) board.partly_read.push_back(name);
    cut = false;
  };
  std::string host;
  if (readable(descriptions::kTagFile, host)) board.tags = descriptions::load_tags(host, &cut);
  note_cut(descriptions::kTagFile);
  if (readable(kTrapFile, host)) board.traps = read_trap_lines(host, &cut);
  note_cut(kTrapFile);
  board.settings = load_board_settings(platform::resolve(kBoardSettingsFile), &cut);
  note_cut(kBoardSettingsFile);
  platform::set_board_code_page(board.settings.code_page);
  loaded.state = BoardLoad::Ready;
  return loaded;
}

}  // namespace config
