// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recovery.h"

#include "config/area_list.h"
#include "dos/interpreter.h"
#include "screen/command_output.h"
#include "screen/reply.h"

namespace app {

namespace {

// Asks the sysop about a directory or drive that made a step fail, and returns the answer as a
// bool to the trap code. True sends control to the step set for that recovery, false lets it give
// up or return to the menu. Both screens share one layout, with the directory shown as the area
// list holds it.
std::string ask_on_recovery_screen(State& st, std::string_view message,
                                   const std::string& directory, std::string_view question) {
  screen::Console& con = st.con;
  con.screen_reset();
  con.prompt_bar(screen::Bar::MoreAreas, screen::BarForm::Plain);
  con.print_line(message);
  con.line_end();
  con.print_line(directory);
  con.line_end();
  con.print(question);
  return con.read_field();
}

}  // namespace

bool missing_directory_screen(State& st, const std::string& held_directory) {
  std::string reply =
      ask_on_recovery_screen(st, "The SUBDIRECTORY listed below DOES NOT EXIST.", held_directory,
                             "Enter Y to CREATE this subdirectory..... ");
  // An empty directory is still shown and asked about, but even a yes then counts as giving up.
  if (!screen::starts_with_yes(reply) || held_directory.empty()) return false;
  std::string full = config::full_path(held_directory, st.cfg.base_path);
  dos::run_command("MD " + full.substr(0, full.size() - 1), screen::shown_output(st.con));
  return true;
}

bool drive_not_ready_screen(State& st, const std::string& held_directory) {
  std::string reply =
      ask_on_recovery_screen(st, "The Floppy Drive is NOT responding properly.", held_directory,
                             "Enter Y if you have corrected the problem or just press ENTER..... ");
  return screen::starts_with_yes(reply);
}

}  // namespace app
