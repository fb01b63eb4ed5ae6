// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/board_notices.h"
#include "app/manager.h"
#include "app/programs.h"
#include "areas/status_header.h"
#include "config/board_settings.h"
#include "config/configuration.h"
#include "config/trap_lines.h"
#include "descriptions/tags.h"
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
  if (st.cfg.all_files_list.empty()) return;
  try {
    platform::remove_leftover_temps(platform::resolve(st.cfg.all_files_list));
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

  st.areas = config::AreaList();
  config::LoadResult loaded = config::load_configuration(config::configuration_path());
  if (loaded.setup_needed) return Step::SetupProgram;
  st.cfg = loaded.configuration;
  st.areas = loaded.areas;
  st.uploads_area = st.cfg.uploads_area;
  palette.text = st.cfg.text_colour;
  palette.background = st.cfg.background_colour;
  palette.highlight = st.cfg.highlight_colour;
  palette.emphasis = st.cfg.emphasis_colour;

  st.active_area = st.cfg.startup_area == config::StartupArea::LastActive ? st.cfg.last_active_area
                                                                          : st.cfg.uploads_area;
  areas::settle_empty_area_list(st.areas, st.active_area);

  remove_leftovers(st);
  hold_board(st);

  bool tags_cut = false, traps_cut = false, settings_cut = false;
  st.tags = descriptions::load_tags(platform::resolve(descriptions::kTagFile), &tags_cut);
  st.trap_lines = config::read_trap_lines(platform::resolve(config::kTrapFile), &traps_cut);
  st.board =
      config::load_board_settings(platform::resolve(config::kBoardSettingsFile), &settings_cut);
  std::vector<std::string_view> cut;
  if (tags_cut) cut.push_back(descriptions::kTagFile);
  if (traps_cut) cut.push_back(config::kTrapFile);
  if (settings_cut) cut.push_back(config::kBoardSettingsFile);
  if (!cut.empty()) partly_read_notice(st, cut);

  // A stored number that names no area in the list is no area.
  if (st.active_area >= 1 && st.active_area <= config::kMaxAreas &&
      st.active_area <= st.areas.count())
    return Step::ReadActive;
  st.active_area = 0;
  return Step::MainMenu;
}

}  // namespace app
