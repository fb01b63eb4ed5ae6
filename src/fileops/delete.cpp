// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/delete.h"

#include <utility>

#include "config/area_list.h"
#include "descriptions/blocks.h"
#include "dos/interpreter.h"
#include "fileops/entry_operations.h"
#include "platform/dos_error.h"
#include "screen/command_output.h"
#include "screen/reply.h"

namespace fileops {

namespace {

// Option 2 on a line that continues the one above it: a line of a
// description, which names no file. Only that line may go.
session::Step delete_description_line(session::State& st) {
  screen::Console& con = st.con;
  const config::Area& area = st.board.areas[st.active_area];
  con.screen_reset();
  con.print("Do you want to DELETE this DESCRIPTION LINE from ");
  con.print(area.list_file_name);
  con.print(" (Y or N). ");
  const std::string answer = con.read_field();
  if (answer == screen::kF1Text) return session::Step::MainMenu;
  st.ui.trap = session::Trap::Delete;
  remove_entry_lines(st.lines, st.ui.page.selected,
                     EntryChoice{false, screen::is_exact_yes(answer)});
  return session::Step::WriteBack;
}

}  // namespace

session::Step delete_entry(session::State& st) {
  screen::Console& con = st.con;
  const config::Area& area = st.board.areas[st.active_area];
  int n = st.ui.page.selected;
  if (st.lines.block_start(n) != n) return delete_description_line(st);
  // An entry in column two (in the leading block) names its file after its indent.
  const std::string entry = entry_in_column_one(st.lines.at(n));
  std::string name = delete_file_name(entry);

  con.screen_reset();
  con.print("Do you want to DELETE the file ");
  con.print(name);
  con.line_end();
  con.line_end();
  con.print("from the BBS Filea Area ");
  con.print(area.name);
  con.print(" (Y or N). ");
  std::string answer = con.read_field();
  if (answer == screen::kF1Text) return session::Step::MainMenu;
  bool delete_file = screen::is_exact_yes(answer);
  bool delete_line = delete_file;
  if (!delete_file) {
    con.line_end();
    con.print_line("Do you want to KEEP the file");
    con.line_end();
    con.print("and DELETE the ONLY the DESCRIPTION from ");
    con.print(area.list_file_name);
    con.print(" (Y or N). ");
    answer = con.read_field();
    if (answer == screen::kF1Text) return session::Step::MainMenu;
    delete_line = screen::is_exact_yes(answer);
  }

  st.ui.trap = session::Trap::Delete;
  const EntryChoice choice{delete_file, delete_line};
  // The file goes only once the descriptions file no longer lists it: a
  // write that fails leaves both the file and its entry.
  st.delete_after_write = file_to_delete(area, st.board.cfg.base_path, entry, choice);
  int removed = remove_entry_lines(st.lines, n, choice);
  if (removed > 1)
    con.notice_screen(std::to_string(removed) + " lines were removed: the entry and the " +
                      std::to_string(removed - 1) + (removed == 2 ? " line" : " lines") +
                      " of its description under it.");
  return session::Step::WriteBack;
}

void delete_file_after_write(session::State& st) {
  const std::string path = std::exchange(st.delete_after_write, std::string());
  if (path.empty()) return;
  dos::run_command("DEL " + path, screen::shown_output(st.con));
  bool still_there = false;
  try {
    still_there = regular_file_at(path);
  } catch (const platform::DosError&) {
  }
  if (!still_there) return;
  screen::Console& con = st.con;
  con.screen_reset();
  con.print_line("The file " + path + " could not be deleted:");
  con.print_line("it stays in the files directory, no longer listed in the descriptions file.");
  con.continue_prompt();
}

}  // namespace fileops
