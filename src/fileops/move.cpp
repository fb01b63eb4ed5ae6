// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/move.h"

#include "areas/area_selection.h"
#include "config/area_list.h"
#include "descriptions/descriptions_file.h"
#include "descriptions/entry.h"
#include "dos/interpreter.h"
#include "platform/dos_path.h"
#include "screen/command_output.h"
#include "screen/reply.h"

namespace fileops {

namespace {

// Takes an index into the board's areas. Callers add a file name straight to the result, so the
// path has to end with its separator.
std::string files_path(const session::State& st, int area) {
  return config::files_directory_path(st.board.areas[area], st.board.cfg.base_path);
}

// The move is given up: the source is the active area again and the browser
// shows the page it showed when the line was chosen.
session::Step cancel_move(session::State& st) {
  // Must run before end_operation: once the move has ended, move_source_area returns 0 and area 0
  // would become the active one.
  st.active_area = move_source_area(st);
  st.end_operation<MoveInProgress>();
  st.ui.page.first = st.ui.page.saved_first;
  // The saved last line is held to the present line count: a saved 40 with 35 lines left gives 35.
  st.ui.page.last = std::min(st.ui.page.saved_last, st.lines.count());
  return session::Step::BrowserPage;
}

// Returns the field as it was read. Callers that treat F1 as giving up compare it with kF1Text
// first, since is_exact_yes tells them only yes or not yes.
std::string ask(screen::Console& con, std::string_view question, std::string_view name,
                std::string_view rest) {
  con.print(question);
  con.print(name);
  con.print(rest);
  return con.read_field();
}

// Relies on page.selected still being the entry's first line: with two continuation lines, three
// lines go from there. Only the lines in memory change; the callers go on to MoveWriteSource,
// which writes the file.
void remove_moved_lines(session::State& st, const MoveInProgress& move) {
  st.lines.remove_lines(st.ui.page.selected, 1 + static_cast<int>(move.continuation.size()));
}

}  // namespace

// Copies the chosen block into MoveInProgress, then has the destination chosen. From then on
// st.active_area is the destination, and the source is known only through move.source_area. A
// comment line is settled here; an entry with a file goes on to move_questions.
session::Step move_entry(session::State& st) {
  screen::Console& con = st.con;
  // A description line moves with its entry, and the question names the
  // entry's file; the lines above the file's first entry describe no file.
  const int entry = st.lines.block_start(st.ui.page.selected);
  if (entry == 0) {
    con.screen_reset();
    con.print_line("This line stands above the first entry of " +
                   st.board.areas[st.active_area].list_file_name + " and describes no file:");
    con.print_line("it cannot be moved to another area.  It can be edited in option 3.");
    con.continue_prompt();
    return session::Step::BrowserPage;
  }
  // The selection moves up to the entry's first line, because block_size below and the later
  // removal both count from it.
  st.ui.page.selected = entry;
  MoveInProgress& move = st.begin_operation<MoveInProgress>();
  // An entry in column two (in the leading block) goes into the other area
  // as an entry there: in column one.
  move.line = entry_in_column_one(st.lines.at(st.ui.page.selected));
  // The lines that continue the entry travel with it.
  const int block = st.lines.block_size(st.ui.page.selected);
  // Starts at 1 because the first line is already in move.line: a block of 3 adds the lines at
  // selected + 1 and selected + 2.
  for (int k = 1; k < block; ++k) move.continuation.push_back(st.lines.at(st.ui.page.selected + k));
  move.comment = descriptions::comment_tag(move.line, st.board.tags) != 0;
  if (!move.comment) move.file_name = move_file_name(move.line);
  move.source_area = st.active_area;

  areas::AreaChoice choice =
      areas::select_area(st, areas::AreaPurpose::Destination, move.source_area);
  if (choice.exited) return cancel_move(st);
  const config::Area& source = st.board.areas[move.source_area];

  if (move.comment) {
    con.screen_reset();
    std::string answer = ask(con, "Do you want to DELETE the COMMENT LINE from ",
                             source.list_file_name, " (Y or N). ");
    // F1 gives up the whole move, while any other answer but yes still merges the line into the
    // destination and leaves the source's copy.
    if (answer == screen::kF1Text) return cancel_move(st);
    move.delete_line = screen::is_exact_yes(answer);
    if (move.delete_line) {
      remove_moved_lines(st, move);
      return session::Step::MoveWriteSource;
    }
    return session::Step::SingleEntryMerge;
  }

  const std::string& name = move.file_name;
  // A name that is not plain skips the look at the destination, so file_was_there stays false and
  // no question is asked.
  bool plain = descriptions::plain_file_name(name);
  std::string destination_file = files_path(st, st.active_area) + name;
  st.ui.trap = session::Trap::MoveDestinationFiles;
  // In areas that share one files directory the file is already where it goes.
  if (plain &&
      !same_host_directory(files_path(st, move.source_area), files_path(st, st.active_area))) {
    // Noted before make_destination_check_file is given the same path, and kept for
    // move_questions, which passes it on as destination_had_file.
    move.file_was_there = regular_file_at(destination_file);
    if (move.file_was_there) {
      // A file of that name is replaced only with the sysop's consent.
      con.screen_reset();
      con.print_line("The file " + name + " is already in the DESTINATION File Area.");
      con.line_end();
      std::string answer =
          ask(con, "Do you want to REPLACE it with the file being moved", "", " (Y or N). ");
      // Here a plain no cancels too, not just F1: without consent to replace the file there is
      // nothing to move.
      if (!screen::is_exact_yes(answer)) return cancel_move(st);
    } else {
      make_destination_check_file(destination_file);
    }
  }
  return session::Step::MoveQuestions;
}

session::Step move_questions(session::State& st) {
  if (!st.running<MoveInProgress>()) return session::Step::MainMenu;
  screen::Console& con = st.con;
  MoveInProgress& move = *st.running<MoveInProgress>();
  const config::Area& source = st.board.areas[move.source_area];
  const std::string& name = move.file_name;
  con.screen_reset();
  con.print("Do you want to DELETE the file ");
  con.print(name);
  con.line_end();
  con.line_end();
  std::string answer = ask(con, "from the BBS File Area ", source.name, " (Y or N). ");
  if (answer == screen::kF1Text) return cancel_move(st);
  move.delete_file = screen::is_exact_yes(answer);
  // A deleted file takes its line along, so the second question comes only when the file stays. Y
  // sets both flags, N then Y only delete_line, N then N neither, which leaves the source as it
  // was.
  move.delete_line = move.delete_file;
  if (!move.delete_file) {
    con.line_end();
    answer =
        ask(con, "Do you want to KEEP the file and DELETE only the FILENAME & DESCRIPTION from ",
            source.list_file_name, " (Y or N). ");
    if (answer == screen::kF1Text) return cancel_move(st);
    move.delete_line = screen::is_exact_yes(answer);
  }

  con.set_colours(10, con.palette().background);
  // Runs before any line is removed, so an incomplete copy can return through cancel_move with the
  // source's list still whole.
  FileMove moved = move_entry_file(
      source, st.board.areas[st.active_area], st.board.cfg.base_path, name,
      {.delete_original = move.delete_file, .destination_had_file = move.file_was_there},
      dos::runner_with_output(screen::shown_output(con)));
  if (moved == FileMove::CopyIncomplete) {
    con.text_colour();
    con.line_end();
    con.print_line(
        "The file could not be copied to the DESTINATION File Area, so nothing has been");
    con.print_line("moved: the file and its line stay where they are.");
    con.continue_prompt();
    return cancel_move(st);
  }
  if (move.delete_line) {
    remove_moved_lines(st, move);
    return session::Step::MoveWriteSource;
  }
  con.text_colour();
  return session::Step::SingleEntryMerge;
}

// The lines were taken out of st.lines before this step, so running it again writes the same list
// and removes nothing twice. The path comes from source_area because the active area is the
// destination by now.
session::Step move_write_source(session::State& st) {
  if (!st.running<MoveInProgress>()) return session::Step::MainMenu;
  st.ui.trap = session::Trap::MoveSourceWrite;
  const config::Area& source = st.board.areas[st.running<MoveInProgress>()->source_area];
  descriptions::write_descriptions(
      platform::resolve(config::descriptions_file_path(source, st.board.cfg.base_path)), st.lines);
  st.con.text_colour();
  return session::Step::SingleEntryMerge;
}

}  // namespace fileops
