// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recovery.h"

#include "config/area_list.h"
#include "dos/interpreter.h"
#include "platform/dos_path.h"
#include "screen/command_output.h"
#include "screen/reply.h"

namespace app {

namespace {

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
  if (!screen::starts_with_yes(reply) || held_directory.empty()) return false;
  std::string full = config::full_path(held_directory, st.cfg.base_path);
  if (full.back() == '\\') full.pop_back();
  // MD makes one level: each missing directory of the path is made, from the
  // top, and what the interpreter said of the last one is kept.
  std::string said;
  const dos::OutputSink shown = screen::shown_output(st.con);
  for (std::size_t at = full.find('\\');; at = full.find('\\', at + 1)) {
    const std::string part = at == std::string::npos ? full : full.substr(0, at);
    const bool drive_only = part.size() == 2 && part[1] == ':';
    if (!part.empty() && !drive_only && !platform::is_dos_directory(part)) {
      said.clear();
      dos::run_command("MD " + part, [&](std::string_view out) {
        said += out;
        shown(out);
      });
    }
    if (at == std::string::npos) break;
  }
  if (platform::is_dos_directory(full)) return true;
  // Not made: why, once, and the recovery gives up as a decline does.
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  screen::Console& con = st.con;
  con.screen_reset();
  con.print_line("The subdirectory " + full + " could not be created:");
  con.print_line(said.empty() ? std::string("the command interpreter gave no reason.") : said);
  con.continue_prompt();
  return false;
}

bool drive_not_ready_screen(State& st, const std::string& held_directory) {
  std::string reply =
      ask_on_recovery_screen(st, "The Floppy Drive is NOT responding properly.", held_directory,
                             "Enter Y if you have corrected the problem or just press ENTER..... ");
  return screen::starts_with_yes(reply);
}

}  // namespace app
