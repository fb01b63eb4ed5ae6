#include "fileops/merge.h"

#include "config/area_list.h"
#include "descriptions/descriptions_file.h"
#include "editview/placement.h"
#include "fileops/capture.h"
#include "fileops/merge_rules.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"

namespace fileops {

namespace {

const config::Area& active_area(const session::State& st) {
  return st.areas[st.active_area];
}

void comment_line_refusal(session::State& st) {
  st.con.print_line("A COMMENT LINE TAG has been detected in this file.  QORManager WILL NOT");
  st.con.print_line("alphabetize a Descriptions File that contains a COMMENT LINE TAG.");
  st.con.continue_prompt();
}

void append_file_lines(const std::string& host, std::vector<std::string>& lines) {
  platform::LineReader reader(host);
  std::string line;
  while (reader.next(line)) lines.push_back(line);
}

}  // namespace

session::Step merge_start(session::State& st) {
  st.con.set_colours(12, 0);
  st.con.screen_reset();
  st.work.clear();
  announce_capture(st);
  return session::Step::MergeCapture;
}

session::Step merge_read(session::State& st) {
  screen::Console& con = st.con;
  const config::Area& area = active_area(st);
  bool at_end = area.placement == 'E';
  if (at_end) st.work.clear();
  st.trap = session::Trap::DirectoryMerge;
  std::string path = config::descriptions_file_path(area, st.cfg.base_path);
  con.line_end();
  con.print("Reading the file names and file descriptions from ");
  con.print(path);
  con.line_end();
  con.present();
  std::string host = platform::resolve(path);
  platform::create_if_missing(host);
  append_file_lines(host, st.work.lines());
  con.line_end();
  if (at_end) read_names_back(st);
  delete_listing_file(st);
  return session::Step::MergeAndWrite;
}

session::Step merge_and_write(session::State& st) {
  screen::Console& con = st.con;
  const config::Area& area = active_area(st);
  bool alphabetize = area.placement == 'A';
  con.print(alphabetize ? "Merging all file names, alphabetizing by filename, and writing "
                        : "Merging all file names, and writing ");
  con.print(area.list_file_name);
  con.line_end();
  con.present();
  clean(st.work.lines(), st.trap_lines, area.list_file_name, st.tags);
  if (alphabetize) {
    if (holds_comment_line(st.work.lines(), st.tags, false))
      comment_line_refusal(st);
    else
      sort_by_name(st.work.lines());
  }
  // The built list stays in st.work until it is written, so that a repeated
  // write after a recovery finds it whole.
  st.lines = st.work;
  st.lines_area = st.active_area;
  st.lines.modified = true;
  return session::Step::WriteBack;
}

session::Step single_entry_merge(session::State& st) {
  screen::Console& con = st.con;
  const config::Area& destination = active_area(st);
  st.trap = session::Trap::SingleEntryMerge;
  std::string host =
      platform::resolve(config::descriptions_file_path(destination, st.cfg.base_path));
  platform::create_if_missing(host);
  std::vector<std::string> lines;
  {
    platform::LineReader reader(host);
    st.trap = session::Trap::Report;
    if (destination.placement != 'E') lines.push_back(st.move.line);
    std::string line;
    while (reader.next(line)) lines.push_back(line);
  }
  if (destination.placement == 'E') lines.push_back(st.move.line);

  con.screen_reset();
  con.print_line("Merging the new file.");
  con.present();
  if (destination.placement == 'A') {
    con.line_end();
    con.print_line("Alphabetizing by filename.");
    if (holds_comment_line(lines, st.tags, true)) {
      con.text_colour();
      comment_line_refusal(st);
    } else if (lines.size() >= 2) {
      sort_whole_lines(lines);
    }
  }
  descriptions::LineList merged;
  merged.lines() = std::move(lines);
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
