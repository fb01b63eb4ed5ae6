// SPDX-License-Identifier: GPL-3.0-or-later
#include "editview/comment_lines.h"

#include "config/trap_lines.h"
#include "descriptions/entry.h"
#include "descriptions/line_list.h"
#include "editview/entry_editor.h"
#include "editview/placement.h"
#include "screen/reply.h"

namespace editview {

namespace {

// A negative setting counts as 0; cast to size_t unclamped it would ask for an enormous string and
// throw.
std::string spacing(const session::State& st) {
  return std::string(static_cast<std::size_t>(std::max(0, st.board.tags.spacing)), ' ');
}

// Either key makes the callers draw their current screen again and drop what was typed on it.
bool is_restart(const std::string& reply) {
  return reply == screen::kF2Text || reply == screen::kF3Text;
}

// The result may point into the tag passed in, so that string must outlive its use. A tag that
// starts with a space would not show on screen, so a word stands for it.
std::string_view display_form(const std::string& tag) {
  if (tag.empty()) return {};
  if (tag.front() == ' ') return "SPACEBAR";
  return tag;
}

// Row i shows slots i and i + 5, which sit at indexes i - 1 and i + 4: row 1 reads indexes 0 and
// 5, row 5 reads 4 and 9. The numbers printed are the ones add_comment_line and edit_comment_line
// take as replies, so the two must change together.
void tag_table(session::State& st) {
  screen::Console& con = st.con;
  for (int i = 1; i <= 5; ++i) {
    con.highlight_colour();
    con.number(i);
    con.tab(5);
    con.emphasis_colour();
    con.print(display_form(st.board.tags.slots[static_cast<std::size_t>(i - 1)]));
    con.highlight_colour();
    con.tab(40);
    con.number(i + 5);
    con.tab(45);
    con.emphasis_colour();
    con.print(display_form(st.board.tags.slots[static_cast<std::size_t>(i + 4)]));
    con.line_end();
  }
}

void tag_heading_and_table(session::State& st) {
  screen::Console& con = st.con;
  con.screen_reset();
  con.prompt_bar(screen::Bar::Exit);
  con.text_colour();
  con.print_line("Begin your COMMENT LINE with one of these Comment Line Tags:");
  con.line_end();
  tag_table(st);
  con.line_end();
}

void length_rules(screen::Console& con) {
  con.print_line("Enter a Comment Line.  The total length of a comment line MUST NOT exceed 230");
  con.print_line("characters.");
  con.line_end();
}

void tag_notice(session::State& st) {
  screen::Console& con = st.con;
  con.screen_reset();
  con.prompt_bar(screen::Bar::Exit);
  con.text_colour();
  con.print_line("Your Comment Line MUST begin with one of the initialized Comment Line Tags.");
  con.print_line("QORManager WILL NOT accept *** NOT USED *** as a Comment Line Tag.");
  con.continue_prompt();
}

// A slot that cannot start a comment line: the not-used marker, or empty.
bool unusable(const std::string& tag) {
  return tag.empty() || tag == config::kNotUsed;
}

}  // namespace

// True means the addition was refused and the notice has been shown; false leaves the screen
// untouched.
bool refuse_when_full(session::State& st) {
  if (st.lines.can_add()) return false;
  screen::Console& con = st.con;
  con.screen_reset();
  con.prompt_bar(screen::Bar::Exit);
  con.text_colour();
  con.print_line("This descriptions file already holds " + std::to_string(descriptions::kMaxLines) +
                 " lines, as many as it can;");
  con.print_line("no line can be added to it.  Nothing has been changed.");
  con.continue_prompt();
  return true;
}

// Only shows the notice: the caller cuts the line and stores the result itself.
void length_notice(const session::State& st, const std::string& cut_line, CutLineNotice form) {
  const bool comment_line = form == CutLineNotice::CommentLine;
  screen::Console& con = st.con;
  con.screen_reset();
  con.prompt_bar(screen::Bar::AddLine);
  con.text_colour();
  con.print_line("The Comment Line you entered exceeds the 230 character maximum and has been");
  con.print_line("truncated as shown below:");
  if (comment_line) con.line_end();
  con.emphasis_colour();
  con.line_end();
  con.print_line(cut_line);
  if (comment_line) con.highlight_colour();
  con.line_end();
  con.continue_prompt();
}

// The new line goes to the end and becomes the selection. Added to four lines it is number 5 and
// goes on to placement; as the first line of an empty list it has nowhere else to go, so the
// browser follows at once.
session::Step accept_new_line(session::State& st, std::string line) {
  if (!st.lines.append(std::move(line))) {
    // Called here for its notice; the line has already been turned down, so the result is not
    // needed.
    refuse_when_full(st);
    return session::Step::BrowserPage;
  }
  st.ui.page.selected = st.lines.count();
  st.ui.page.selected_lines = 1;
  st.lines.modified = true;
  if (st.lines.count() > 1) return session::Step::PlacementFirstPage;
  return session::Step::BrowserFirstPage;
}

// The line is built from the chosen tag, the spacing and the typed text, then checked as a whole.
// A full list is refused first, before anything is typed in vain. F1 leads to hand entry from the
// tag question, but back to the browser from the text.
session::Step add_comment_line(session::State& st) {
  if (refuse_when_full(st)) return session::Step::BrowserPage;
  screen::Console& con = st.con;
  for (;;) {
    tag_heading_and_table(st);
    con.highlight_colour();
    con.print("Select your Comment Line Tag or press Function Key F1 to EXIT..... ? ");
    std::string reply = con.read_field();
    con.emphasis_colour();
    if (reply == screen::kF1Text) return session::Step::HandEntry;
    if (is_restart(reply)) continue;
    std::string line;
    // ENTER alone starts with an empty line, so the tag can be typed as part of the text. A number
    // outside 1 to 10 adds only the spacing; whether the line has a tag is settled by the check
    // further down.
    if (!reply.empty()) {
      long long slot = screen::whole_number_reply(reply);
      if (slot >= 1 && slot <= 10) line = st.board.tags.slots[static_cast<std::size_t>(slot - 1)];
      line += spacing(st);
    }
    con.highlight_colour();
    con.line_end();
    length_rules(con);
    con.emphasis_colour();
    con.print(line);
    std::string text = con.read_line();
    if (text == screen::kF1Text) return session::Step::BrowserPage;
    if (is_restart(text)) continue;
    line += text;
    // The limit covers tag, spacing and text together, so the length is measured only once they
    // are joined.
    if (line.size() > kMaxEditedLine) {
      line.resize(kMaxEditedLine);
      length_notice(st, line);
    }
    // The tag is looked up in the finished line, not taken from the slot chosen, so a typed tag
    // counts too. Slots are numbered from 1, with 0 for no match. A match on an unusable slot is
    // refused as well, and the entry starts again from the tag table.
    int tag = descriptions::comment_tag(line, st.board.tags);
    if (tag == 0 || unusable(st.board.tags.slots[static_cast<std::size_t>(tag - 1)])) {
      tag_notice(st);
      continue;
    }
    return accept_new_line(st, line);
  }
}

// Works in two stages, the tag and then the text. A new tag is stored in the list as soon as it is
// chosen, so F1 on the text screen leaves that change in place, and F2 or F3 there repeats the
// text stage only.
session::Step edit_comment_line(session::State& st) {
  screen::Console& con = st.con;
  int p = st.ui.page.selected;
  int t = descriptions::comment_tag(st.lines.at(p), st.board.tags);
  if (t == 0) return session::Step::Review;  // no longer a comment line
  for (bool tagged = false; !tagged;) {
    tag_heading_and_table(st);
    con.text_colour();
    con.print("The Comment Line Tag currently selected is ");
    con.emphasis_colour();
    con.print(st.board.tags.slots[static_cast<std::size_t>(t - 1)]);
    con.line_end();
    con.line_end();
    con.highlight_colour();
    con.print("Select a NEW Comment Line Tag or press ENTER for no change..... ? ");
    std::string reply = con.read_field();
    con.emphasis_colour();
    if (reply == screen::kF1Text) return session::Step::BrowserPage;
    if (is_restart(reply)) continue;
    // ENTER keeps the tag and moves on to the text, so it is tested before the range check, which
    // would ask again.
    if (reply.empty()) break;
    long long u = screen::whole_number_reply(reply);
    if (u < 1 || u > 10) continue;
    // Choosing the current slot again changes nothing, so the list is not marked as modified.
    if (u == t) break;
    const std::string& new_tag = st.board.tags.slots[static_cast<std::size_t>(u - 1)];
    if (unusable(new_tag)) {
      tag_notice(st);
      continue;
    }
    const std::string& line = st.lines.at(p);
    // The old tag is cut off by its length, so t must still be the old slot here and is updated
    // only after the line is set. Changing "*" to "--" turns "* Games" into "-- Games"; a line no
    // longer than its old tag becomes the new tag alone.
    std::size_t old_length = st.board.tags.slots[static_cast<std::size_t>(t - 1)].size();
    st.lines.set(p, new_tag + (line.size() > old_length ? line.substr(old_length) : std::string()));
    t = static_cast<int>(u);
    st.lines.modified = true;
    tagged = true;
  }
  for (;;) {
    con.screen_reset();
    con.prompt_bar(screen::Bar::Exit);
    con.text_colour();
    con.line_end();
    length_rules(con);
    con.emphasis_colour();
    con.print_line(st.lines.at(p));
    std::string text = con.read_line();
    if (text == screen::kF1Text) return session::Step::BrowserPage;
    if (is_restart(text)) continue;
    // ENTER keeps the line as it stands, with any new tag. Typed text replaces everything after
    // the tag: with tag "*" and spacing 1, "Games" is stored as "* Games".
    if (!text.empty()) {
      st.lines.set(p, st.board.tags.slots[static_cast<std::size_t>(t - 1)] + spacing(st) + text);
      st.lines.modified = true;
    }
    break;
  }
  // Checked even when no text was typed, since a longer tag alone can push a line over: at the
  // limit, going from a tag of one character to one of three costs the last two characters of the
  // line.
  if (st.lines.at(p).size() > kMaxEditedLine) {
    std::string cut = st.lines.at(p).substr(0, kMaxEditedLine);
    length_notice(st, cut);
    st.lines.set(p, cut);
    st.lines.modified = true;
  }
  return session::Step::Review;
}

}  // namespace editview
