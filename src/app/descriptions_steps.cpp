// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/descriptions_steps.h"

#include "config/configuration.h"
#include "descriptions/descriptions_file.h"
#include "fileops/area_entry_rule.h"
#include "fileops/delete.h"
#include "fileops/merge.h"
#include "platform/dos_path.h"

namespace app {

std::string descriptions_path(const State& st, int area) {
  return config::descriptions_file_path(st.board.areas[area], st.board.cfg.base_path);
}

Step read_active(State& st) {
  screen::Console& con = st.con;
  con.screen_reset();
  std::string path = descriptions_path(st, st.active_area);
  con.print("Reading the file names and file descriptions from ");
  con.print(path);
  con.line_end();
  con.present();
  st.ui.trap = Trap::DescriptionsRead;
  // The new lines replace the list only once the whole file is read, so a
  // read that is given up leaves the lines of the area that was active.
  descriptions::LineList fresh;
  descriptions::ReadReport report = descriptions::read_descriptions(platform::resolve(path), fresh);
  fresh.rule = fileops::area_entry_rule(st.board.areas[st.active_area], st.board.cfg.base_path,
                                        st.board.tags);
  st.lines = std::move(fresh);
  st.lines.modified = false;
  st.lines_area = st.active_area;
  config::save_last_active_area(config::configuration_path(), st.active_area);
  if (!st.starting_up && report.kept_lines > 0) {
    con.line_end();
    con.print_line("Only the first 500 lines of this file can be edited; the other " +
                   std::to_string(report.kept_lines) + " lines");
    con.print_line("are kept as they are and written back unchanged.");
    con.continue_prompt();
  }
  return Step::MainMenu;
}

Step write_back(State& st) {
  if (!st.lines.modified) return Step::MainMenu;
  const std::string path = descriptions_path(st, st.active_area);
  fileops::show_writing(st.con, path);
  descriptions::write_descriptions(platform::resolve(path), st.lines);
  st.lines.modified = false;
  fileops::delete_file_after_write(st);
  // Under delete and move the sysop goes on in the browser.
  if (st.ui.purpose() == session::BrowserPurpose::Delete ||
      st.ui.purpose() == session::BrowserPurpose::Move)
    return Step::BrowserFirstPage;
  return Step::MainMenu;
}

}  // namespace app
