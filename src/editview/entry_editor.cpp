// SPDX-License-Identifier: GPL-3.0-or-later
#include "editview/entry_editor.h"

#include "config/area_list.h"
#include "descriptions/entry.h"
#include "dos/interpreter.h"
#include "editview/line_pages.h"
#include "platform/ascii.h"
#include "screen/command_output.h"
#include "screen/reply.h"

namespace editview {

namespace {

// Lets the sysop rename the selected entry, retype its description and then choose whether to move
// it. edit_entry runs the name step first, and the description step reads the line again, so it
// works on the renamed text. A changed or kept description leads to review_screen, where F2 moves
// the entry's block to the end of the list and hands over to the placement screen. The steps share
// the selected line number in st.ui.page and the list in st.lines.
bool aligned(const session::State& st) {
  return st.board.cfg.aligned_descriptions == 'Y';
}

// A line without a blank has no separator to search for, so its text is taken by position: a
// 15-character line gives its last two characters, and one of 13 or fewer gives nothing.
std::string rest_after_rename(const session::State& st, const std::string& line) {
  if (line.find(' ') != std::string::npos)
    return std::string(descriptions::description_text(line, aligned(st)));
  return line.size() > 13 ? line.substr(13) : std::string();
}

enum class NameStep { Exit, Restart, Done };

// Exit leaves the editor, Restart draws the screen again after a name that cannot be used, and
// Done goes on to the description, whether or not the name changed.
NameStep name_step(session::State& st) {
  screen::Console& con = st.con;
  const std::string& line = st.lines.at(st.ui.page.selected);
  std::string old_name(descriptions::name_field(line));
  con.text_colour();
  con.print_line(old_name);
  con.highlight_colour();
  con.line_end();
  con.print("Enter NEW File NAME or press ENTER..... ? ");
  std::string reply = con.read_field();
  if (reply == screen::kF1Text) return NameStep::Exit;
  if (reply.empty()) return NameStep::Done;
  if (!descriptions::typed_name_ok(reply)) {
    con.file_name_notice();
    return NameStep::Restart;
  }
  std::string new_name = platform::upper_ascii(reply);
  std::string rest = rest_after_rename(st, line);
  // With nothing after the name, a blank still follows it when the old line was longer than the
  // new name and one blank: "OLD.ZIP" (7) renamed to "A.ZIP" (5) becomes "A.ZIP ", as 7 > 6.
  std::string rebuilt =
      (!rest.empty() || line.size() > new_name.size() + 1) ? new_name + " " + rest : new_name;
  // A rename the interpreter refuses (the new name is taken, the file is
  // gone) leaves the line naming the file that is there; its message stays
  // on the screen.
  if (descriptions::plain_file_name(old_name) && descriptions::plain_file_name(new_name) &&
      !dos::run_command(rename_command(st, old_name, new_name), screen::shown_output(con)))
    return NameStep::Done;
  // Reached after a successful rename, or when one of the names is not a plain file name; then no
  // command has run and just the text of the line changes.
  st.lines.modified = true;
  st.lines.set(st.ui.page.selected, rebuilt);
  return NameStep::Done;
}

}  // namespace

std::string rename_command(const session::State& st, const std::string& old_name,
                           const std::string& new_name) {
  const config::Area& area = st.board.areas[st.active_area];
  return "RENAME " + config::full_path(area.files_directory, st.board.cfg.base_path) + old_name +
         " " + new_name;
}

session::Step edit_entry(session::State& st) {
  screen::Console& con = st.con;
  for (;;) {
    screen_with_header(st, HeaderRow::Four);
    con.prompt_bar(screen::Bar::AcceptOrExit, screen::BarForm::Plain);
    // Read afresh on each pass. Comment lines and lines without a dot name no file to rename, so
    // they skip the name step.
    const std::string& line = st.lines.at(st.ui.page.selected);
    bool comment = descriptions::comment_tag(line, st.board.tags) != 0;
    if (descriptions::has_dot(line) && !comment) {
      NameStep step = name_step(st);
      if (step == NameStep::Exit) return session::Step::BrowserPage;
      if (step == NameStep::Restart) continue;
    }
    break;
  }

  // The description step, on the same screen.
  con.emphasis_colour();
  if (descriptions::comment_tag(st.lines.at(st.ui.page.selected), st.board.tags) != 0)
    return session::Step::EditCommentLine;
  std::string line = st.lines.at(st.ui.page.selected);
  con.line_end();
  con.line_end();
  if (!descriptions::has_dot(line)) con.print(std::string_view(line).substr(0, 12));
  con.print(descriptions::description_text(line, aligned(st)));
  con.line_end();
  con.highlight_colour();
  con.line_end();
  con.print_line("Enter a new file description");
  con.line_end();
  con.emphasis_colour();
  std::string reply = con.read_line();
  // A rename made in the name step stands when F1 leaves here.
  if (reply == screen::kF1Text) return session::Step::BrowserPage;
  if (!reply.empty()) {
    st.lines.modified = true;
    std::string changed = std::string(descriptions::name_field(line)) + " " + reply;
    if (changed.size() > kMaxEditedLine) changed.resize(kMaxEditedLine);
    st.lines.set(st.ui.page.selected, changed);
  }
  return session::Step::Review;
}

session::Step review_screen(session::State& st) {
  screen::Console& con = st.con;
  int p = st.ui.page.selected;
  screen_with_header(st, HeaderRow::Four);
  con.prompt_bar(screen::Bar::Accept);
  con.emphasis_colour();
  con.line_end();
  con.print_line(std::string_view(st.lines.at(p)).substr(0, 79));
  con.text_colour();
  con.line_end();
  con.print("The current placement of this entry is line #");
  con.emphasis_colour();
  con.number(p);
  con.line_end();
  con.highlight_colour();
  con.line_end();
  con.print("Press Function Key F2 to CHANGE the PLACEMENT of this entry..... ? ");
  std::string reply = con.read_field();
  if (reply != screen::kF2Text) return session::Step::BrowserPage;
  // The entry goes with the lines that continue it.
  const int n = st.lines.block_size(p);
  // The block is counted before the move, since p no longer points at it afterwards. The selection
  // follows the block, because place_then_browse reads its start and length from these two fields.
  st.ui.page.selected = st.lines.move_lines_to_end(p, n);
  st.ui.page.selected_lines = n;
  st.lines.modified = true;
  return session::Step::PlacementFirstPage;
}

}  // namespace editview
