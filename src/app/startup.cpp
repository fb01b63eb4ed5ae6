// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/board_notices.h"
#include "app/manager.h"
#include "app/programs.h"
#include "areas/status_header.h"
#include "config/board.h"
#include "platform/colour.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/temp_files.h"

namespace app {

namespace {

// Temporary files of the manager's own files that a killed write left behind.
void remove_leftovers(const State& st) {
  for (std::string_view own :
       {config::kConfigurationFile, descriptions::kTagFile, config::kTrapFile})
    platform::remove_leftover_temps(platform::resolve(own));
  if (st.board.cfg.all_files_list.empty()) return;
  try {
    platform::remove_leftover_temps(platform::resolve(st.board.cfg.all_files_list));
  } catch (const platform::DosError&) {
    // A list on a drive that is not there has nothing left beside it.
  }
}

// The manager's own files hold a few lines; of one that is far longer, only
// its start was read.
void partly_read_notice(State& st, const std::vector<std::string_view>& files) {
  screen::Console& con = st.con;
  con.screen_reset();
  con.text_colour();
  for (std::string_view file : files)
    con.print_line("Only the first 64 KiB of " + std::string(file) +
                   " were read; the rest of the file is ignored.");
  con.continue_prompt();
}

}  // namespace

Step start_up(State& st) {
  screen::Console& con = st.con;
  screen::Palette& palette = con.palette();
  palette.colour_mode = platform::decide_colour_mode(con.terminal().has_colours());
  st.active_area = 0;
  palette.text = 10, palette.background = 0, palette.highlight = 14, palette.emphasis = 15;

  con.screen_reset();
  con.set_colours(10, 0);
  con.print("Initializing.....  Please Wait.");
  con.present();

  st.board = config::Board();
  config::LoadedBoard loaded = config::load_board(config::LoadMode::Manager);
  if (loaded.state != config::BoardLoad::Ready) return Step::SetupProgram;
  st.board = std::move(loaded.board);
  const config::Configuration& cfg = st.board.cfg;
  st.uploads_area = cfg.uploads_area;
  palette.text = cfg.text_colour;
  palette.background = cfg.background_colour;
  palette.highlight = cfg.highlight_colour;
  palette.emphasis = cfg.emphasis_colour;

  st.active_area =
      cfg.startup_area == config::StartupArea::LastActive ? cfg.last_active_area : cfg.uploads_area;
  areas::settle_empty_area_list(st.board.areas, st.active_area);

  remove_leftovers(st);
  hold_board(st);
  if (!st.board.partly_read.empty()) partly_read_notice(st, st.board.partly_read);

  // A stored number that names no area in the list is no area.
  if (st.active_area >= 1 && st.active_area <= config::kMaxAreas &&
      st.active_area <= st.board.areas.count())
    return Step::ReadActive;
  st.active_area = 0;
  return Step::MainMenu;
}

}  // namespace app
