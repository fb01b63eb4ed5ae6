#include "fileops/merge.h"

#include "descriptions/descriptions_file.h"
#include "editview/placement.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"
#include "screen/command_output.h"

namespace fileops {

namespace {

void comment_line_refusal(session::State& st) {
  st.con.print_line("A COMMENT LINE TAG has been detected in this file.  QORManager WILL NOT");
  st.con.print_line("alphabetize a Descriptions File that contains a COMMENT LINE TAG.");
  st.con.continue_prompt();
}

}  // namespace

MergeBoard merge_board(const session::State& st) {
  return MergeBoard{st.areas[st.active_area], st.cfg.base_path, st.trap_lines, st.tags};
}

session::Step merge_start(session::State& st) {
  screen::Console& con = st.con;
  con.set_colours(12, 0);
  con.screen_reset();
  st.work = descriptions::LineStore();
  st.merge_in_lines = false;
  st.merge_names.clear();
  con.text_colour();
  con.print("Reading all the filenames in ");
  con.emphasis_colour();
  con.print(st.areas[st.active_area].name);
  con.text_colour();
  con.line_end();
  con.present();
  return session::Step::MergeCapture;
}

session::Step merge_capture(session::State& st) {
  const MergeBoard board = merge_board(st);
  st.trap = session::Trap::DirectoryCapture;
  descriptions::LineStore names = capture_listing_names(board, screen::shown_on(st.con));
  st.trap = session::Trap::Ignore;
  rewrite_listing(board, names.lines);
  st.merge_names = names.lines;
  st.work = std::move(names);
  return session::Step::MergeRead;
}

session::Step merge_read(session::State& st) {
  screen::Console& con = st.con;
  const MergeBoard board = merge_board(st);
  st.trap = session::Trap::DirectoryMerge;
  con.line_end();
  con.print("Reading the file names and file descriptions from ");
  con.print(config::descriptions_file_path(board.area, board.base_path));
  con.line_end();
  con.present();
  st.work_line_ends = gather_lines_to_merge(board, st.work, &st.work_identity);
  con.line_end();
  delete_listing(board, screen::shown_on(con));
  return session::Step::MergeAndWrite;
}

session::Step merge_and_write(session::State& st) {
  screen::Console& con = st.con;
  const MergeBoard board = merge_board(st);
  con.print(board.area.placement == 'A'
                ? "Merging all file names, alphabetizing by filename, and writing "
                : "Merging all file names, and writing ");
  con.print(board.area.list_file_name);
  con.line_end();
  con.present();
  // The built list moves into st.lines to be written. A recovery repeats this
  // step after a failed write: the list is then taken back from st.lines,
  // already cleaned and ordered, which cleaning and ordering leave as it is.
  if (st.merge_in_lines) {
    // The store keeps its text: the captured names point into it.
    st.work.lines.clear();
    for (const std::string& line : st.lines.lines()) st.work.append(line);
    st.merge_in_lines = false;
  }
  MergeOptions options;
  options.diz_descriptions = st.board.diz_descriptions;
  MergeOrder order = clean_and_order(board, st.work, st.merge_names, options);
  for (const NameDescription& d : order.descriptions) {
    const std::string note = note_line(d);
    if (!note.empty()) con.print_line(note);
  }
  if (order.sort_refused) comment_line_refusal(st);
  st.lines.clear();
  st.lines.lines() = st.work.strings();
  st.lines.line_ends = st.work_line_ends;
  st.lines.identity = st.work_identity;
  // A repeat of this step needs the captured names, not the rest.
  descriptions::LineStore names;
  for (std::string_view n : st.merge_names) names.append(n);
  st.merge_names = names.lines;
  st.work = std::move(names);
  st.merge_in_lines = true;
  st.lines_area = st.active_area;
  st.lines.modified = true;
  return session::Step::WriteBack;
}

session::Step single_entry_merge(session::State& st) {
  screen::Console& con = st.con;
  const config::Area& destination = st.areas[st.active_area];
  st.trap = session::Trap::SingleEntryMerge;
  std::string host =
      platform::resolve(config::descriptions_file_path(destination, st.cfg.base_path));
  platform::create_if_missing(host);
  const platform::FileIdentity read_from = platform::identity_of(host);
  std::vector<std::string> lines;
  platform::LineEnds line_ends;
  {
    platform::LineReader reader(host);
    line_ends = reader.take_line_ends_of_file();
    st.trap = session::Trap::Report;
    std::string line;
    while (reader.next(line)) lines.push_back(line);
  }
  SingleEntryLines placed =
      single_entry_lines(std::move(lines), st.move.line, destination.placement, st.tags);

  con.screen_reset();
  con.print_line("Merging the new file.");
  con.present();
  if (destination.placement == 'A') {
    con.line_end();
    con.print_line("Alphabetizing by filename.");
    if (placed.sort_refused) {
      con.text_colour();
      comment_line_refusal(st);
    }
  }
  descriptions::LineList merged;
  merged.lines() = std::move(placed.lines);
  merged.line_ends = line_ends;
  merged.identity = read_from;
  if (destination.placement == 'B') {
    // The placement screen works on the line list: the destination's lines
    // borrow it, and the source's lines come back after.
    merged.move_to_end(1);
    std::swap(st.lines, merged);
    st.page.selected = st.lines.count();
    editview::placement_screen(st, true);
    std::swap(st.lines, merged);
  }
  descriptions::write_descriptions(host, merged);

  // The source is read again and is the active area once more.
  int source = st.move_source_area;
  std::string source_host =
      platform::resolve(config::descriptions_file_path(st.areas[source], st.cfg.base_path));
  descriptions::LineList fresh;
  descriptions::read_descriptions(source_host, fresh);
  st.lines = std::move(fresh);
  st.lines.modified = false;
  st.lines_area = source;
  st.active_area = source;
  st.move_source_area = 0;
  st.page.first = st.page.saved_first;
  st.page.last = std::min(st.page.saved_last, st.lines.count());
  return session::Step::BrowserPage;
}

}  // namespace fileops
