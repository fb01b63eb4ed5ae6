// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/merge.h"

#include "descriptions/descriptions_file.h"
#include "dos/interpreter.h"
#include "editview/placement.h"
#include "fileops/area_entry_rule.h"
#include "fileops/arrival_checks.h"
#include "fileops/dos_renames.h"
#include "fileops/dos_renames_screen.h"
#include "fileops/long_name_text.h"
#include "fileops/merge_run.h"
#include "fileops/move.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"
#include "screen/command_output.h"
#include "screen/end_signals.h"

namespace fileops {

namespace {

void comment_line_refusal(session::State& st) {
  st.con.print_line("A COMMENT LINE TAG has been detected in this file.  QORManager WILL NOT");
  st.con.print_line("alphabetize a Descriptions File that contains a COMMENT LINE TAG.");
  st.con.continue_prompt();
}

// Notes that fill the rows under the merge's first lines, with the continue
// prompt after them; a page that the next notes would scroll away waits for
// Enter first, and the next page starts on a cleared screen.
constexpr std::size_t kNotesPerPage = 15;

// True when a note was shown: the screen then waits for Enter before it goes.
bool show_notes(screen::Console& con, const MergeOrder& order,
                const std::vector<std::string>& arrival_notes) {
  std::vector<std::string> notes = arrival_notes;
  for (const NameDescription& d : order.descriptions) notes.push_back(note_line(d));
  // A new file under the manager's alias is no file a DOS program finds.
  for (const AliasedName& a : order.aliased) {
    notes.push_back(long_name_text(a.host_name) + " is listed as " + a.listed +
                    ": DOS programs cannot open it");
    notes.push_back("  under that name.  Set DOS names for new files in the setup.");
  }
  std::size_t shown = 0;
  for (const std::string& note : notes) {
    if (note.empty()) continue;
    if (shown > 0 && shown % kNotesPerPage == 0) {
      con.continue_prompt();
      con.screen_reset();
    }
    con.print_line(note);
    ++shown;
  }
  return shown > 0;
}

// A note of the checks cut to the screen's width.
std::string fitted(std::string line) {
  constexpr std::size_t kWidest = 79;
  if (line.size() > kWidest) line = line.substr(0, kWidest - 3) + "...";
  return line;
}

// The board's checks of the area's new files before the listing: a file that
// fails goes into the hold folder. The names the merge leaves out.
std::vector<std::string> check_new_files(session::State& st, const config::BoardArea& board,
                                         MergeRun& run) {
  run.set_arrival_notes({});
  const ArrivalSettings settings = ArrivalSettings::of(st.board.settings);
  if (!settings.any()) return {};
  st.con.print_line("Checking the new files.");
  st.con.present();
  const HoldFolder hold = hold_folder(st.board.settings.hold_dir, st.board.cfg.base_path);
  const ArrivalReport found = check_arrivals(board, settings, &hold);
  std::vector<std::string> notes;
  for (const HeldUpload& h : found.held) {
    notes.push_back(fitted(h.name + " is held in " + hold.dos_dir + h.held_as + ", not listed:"));
    notes.push_back(fitted("  " + h.reason));
  }
  for (const HeldUpload& h : found.unmoved) {
    notes.push_back(fitted(h.name + " failed a check and is not listed:"));
    notes.push_back(fitted("  " + h.reason));
  }
  for (const auto& [name, note] : found.notes) notes.push_back(fitted(name + ": " + note));
  run.set_arrival_notes(std::move(notes));
  return found.left_out();
}

}  // namespace

config::BoardArea merge_board(const session::State& st) {
  return config::area_of(st.board, st.active_area);
}

session::Step merge_resume_step(const session::State& st) {
  const MergeRun* run = st.running<MergeRun>();
  if (!run) return session::Step::MainMenu;
  switch (run->stage()) {
    case MergeStage::Capture:
      return session::Step::MergeCapture;
    case MergeStage::Gather:
      return session::Step::MergeRead;
    case MergeStage::Clean:
    case MergeStage::Write:
      return session::Step::MergeAndWrite;
    case MergeStage::Done:
      break;
  }
  return session::Step::MainMenu;
}

session::Step merge_start(session::State& st) {
  screen::Console& con = st.con;
  con.set_colours(12, 0);
  con.screen_reset();
  st.begin_operation<MergeRun>();
  con.text_colour();
  con.print("Reading all the filenames in ");
  con.emphasis_colour();
  con.print(st.board.areas[st.active_area].name);
  con.text_colour();
  con.line_end();
  con.present();
  return session::Step::MergeCapture;
}

session::Step merge_capture(session::State& st) {
  const config::BoardArea board = merge_board(st);
  MergeRun& run = *st.running<MergeRun>();
  st.ui.trap = session::Trap::DirectoryCapture;
  std::vector<std::string> too_new;
  take_long_names_of_earlier_renames(board, run);
  if (st.board.settings.give_dos_names) too_new = give_dos_names_on_screen(st, board, run);
  const std::vector<std::string> left_out = check_new_files(st, board, run);
  run.capture(board, dos::runner_with_output(screen::shown_output(st.con)),
              [&](descriptions::LineStore& names) {
                hold_back_too_new(names.lines, too_new);
                hold_back_too_new(names.lines, left_out);
                // The listing is read: keeping it again (the listing file's
                // write) is no longer the capture's trap, and a failure of it
                // is the general trap's.
                st.ui.trap = session::Trap::General;
              });
  return session::Step::MergeRead;
}

session::Step merge_read(session::State& st) {
  screen::Console& con = st.con;
  const config::BoardArea board = merge_board(st);
  MergeRun& run = *st.running<MergeRun>();
  st.ui.trap = session::Trap::DirectoryMerge;
  con.line_end();
  con.print("Reading the file names and file descriptions from ");
  con.print(config::descriptions_file_path(board.area, board.base_path()));
  con.line_end();
  con.present();
  run.gather(board);
  con.line_end();
  run.delete_listing(board, dos::runner_with_output(screen::shown_output(con)));
  return session::Step::MergeAndWrite;
}

namespace {

// Once the merged list is written: what the merge kept until then goes.
void merge_written(session::State& st) {
  if (!st.running<MergeRun>() || st.running<MergeRun>()->dry()) return;
  remove_rename_journal(merge_board(st));
}

}  // namespace

session::Step merge_and_write(session::State& st) {
  screen::Console& con = st.con;
  const config::BoardArea board = merge_board(st);
  MergeRun& run = *st.running<MergeRun>();
  con.print(board.area.placement == config::Placement::Alphabetical
                ? "Merging all file names, alphabetizing by filename, and writing "
                : "Merging all file names, and writing ");
  con.print(board.area.list_file_name);
  con.line_end();
  con.present();
  // A recovery repeats this step after a failed write: the run's list is
  // then cleaned and ordered already, which cleaning and ordering leave so.
  MergeOptions options;
  options.diz_descriptions = st.board.settings.diz_descriptions;
  options.diz_layout = st.board.settings.diz_layout;
  // A hang-up while archives are read ends their reading at once.
  options.archive_limits.stop_requested = [] { return screen::end_signal() != 0; };
  const MergeOrder& order = run.clean_and_order(board, options);
  const bool noted = show_notes(con, order, run.arrival_notes());
  if (order.sort_refused)
    comment_line_refusal(st);
  else if (noted)
    con.continue_prompt();
  // The merged list is the active area's lines from now on: what a write
  // refused for a file changed meanwhile keeps beside it, and what the
  // browser shows.
  st.lines.clear();
  st.lines.line_ends = run.line_ends();
  st.lines.identity = run.read_from();
  st.lines.lines() = run.lines().strings();
  st.lines.rule = area_entry_rule(board.area, board.base_path(), board.tags());
  st.lines_area = st.active_area;
  st.lines.modified = true;
  // The run writes its own list, as a batch merge does.
  show_writing(con, config::descriptions_file_path(board.area, board.base_path()));
  const platform::FileIdentity written = run.write(board);
  if (st.lines.identity.known()) st.lines.identity = written;
  st.lines.modified = false;
  merge_written(st);
  return session::Step::MainMenu;
}

void show_writing(screen::Console& con, const std::string& dos_path) {
  con.screen_reset();
  con.print("Writing the file names and file descriptions to ");
  con.print(dos_path);
  con.line_end();
  con.present();
}

namespace {

// The destination's descriptions file as it was read, to be written back
// over only if it is still that file.
struct DestinationFile {
  std::vector<std::string> lines;
  platform::LineEnds line_ends;
  platform::FileIdentity read_from;
};

DestinationFile read_destination(session::State& st, const std::string& host) {
  platform::create_if_missing(host);
  DestinationFile file{{}, {}, platform::identity_of(host)};
  platform::LineReader reader(host);
  file.line_ends = reader.take_line_ends_of_file();
  st.ui.trap = session::Trap::Report;
  std::string line;
  while (reader.next(line)) file.lines.push_back(line);
  return file;
}

void show_single_entry_progress(session::State& st, config::Placement placement,
                                bool sort_refused) {
  screen::Console& con = st.con;
  con.screen_reset();
  con.print_line("Merging the new file.");
  con.present();
  if (placement == config::Placement::Alphabetical) {
    con.line_end();
    con.print_line("Alphabetizing by filename.");
    if (sort_refused) {
      con.text_colour();
      comment_line_refusal(st);
    }
  }
}

// The source is read again and is the active area once more, at the page
// the move started from.
session::Step back_to_source(session::State& st) {
  int source = st.running<MoveInProgress>()->source_area;
  std::string source_host = platform::resolve(
      config::descriptions_file_path(st.board.areas[source], st.board.cfg.base_path));
  descriptions::LineList fresh;
  descriptions::read_descriptions(source_host, fresh);
  fresh.rule = area_entry_rule(st.board.areas[source], st.board.cfg.base_path, st.board.tags);
  st.lines = std::move(fresh);
  st.lines.modified = false;
  st.lines_area = source;
  st.active_area = source;
  st.end_operation<MoveInProgress>();
  st.ui.page.first = st.ui.page.saved_first;
  st.ui.page.last = std::min(st.ui.page.saved_last, st.lines.count());
  return session::Step::BrowserPage;
}

}  // namespace

session::Step single_entry_merge(session::State& st) {
  if (!st.running<MoveInProgress>()) return session::Step::MainMenu;
  const config::Area& destination = st.board.areas[st.active_area];
  st.ui.trap = session::Trap::SingleEntryMerge;
  std::string host =
      platform::resolve(config::descriptions_file_path(destination, st.board.cfg.base_path));
  DestinationFile file = read_destination(st, host);
  std::vector<std::string> moved{st.running<MoveInProgress>()->line};
  moved.insert(moved.end(), st.running<MoveInProgress>()->continuation.begin(),
               st.running<MoveInProgress>()->continuation.end());
  // The moved file is in the destination's files directory by now.
  descriptions::EntryRule rule =
      area_entry_rule(destination, st.board.cfg.base_path, st.board.tags);
  SingleEntryLines placed =
      single_entry_lines(std::move(file.lines), moved, destination.placement, st.board.tags, rule);
  show_single_entry_progress(st, destination.placement, placed.sort_refused);

  descriptions::LineList merged;
  merged.lines() = std::move(placed.lines);
  merged.rule = std::move(rule);
  merged.line_ends = file.line_ends;
  merged.identity = file.read_from;
  if (destination.placement == config::Placement::ByHand) {
    // The sysop places the moved lines, shown at the end of the destination's file.
    const int count = static_cast<int>(moved.size());
    const int at = merged.move_lines_to_end(static_cast<int>(placed.moved_at) + 1, count);
    editview::placement_screen(st, merged, {at, count}, true);
  }
  descriptions::write_descriptions(host, merged);
  return back_to_source(st);
}

}  // namespace fileops
