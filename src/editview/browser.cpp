// SPDX-License-Identifier: GPL-3.0-or-later
#include "editview/browser.h"

#include "editview/line_pages.h"
#include "screen/reply.h"

namespace editview {

namespace {

using session::BrowserPurpose;

std::string_view question_of(BrowserPurpose purpose) {
  switch (purpose) {
    case BrowserPurpose::Delete:
      return "   Enter the LINE # of File to DELETE or Press ENTER for more files ";
    case BrowserPurpose::Move:
      return "Enter LINE # of File & Description to MOVE or Press ENTER for more files ";
    case BrowserPurpose::Edit:
    case BrowserPurpose::None:
      break;
  }
  return "Enter LINE # of File Name & Description to EDIT or Press ENTER for more ";
}

// Groups the purposes just as question_of does, Edit and None sharing the last return, so the step
// taken agrees with the question on screen. A purpose added to one switch needs its case in the
// other.
session::Step step_for_chosen_line(BrowserPurpose purpose) {
  switch (purpose) {
    case BrowserPurpose::Delete:
      return session::Step::DeleteEntry;
    case BrowserPurpose::Move:
      return session::Step::MoveEntry;
    case BrowserPurpose::Edit:
    case BrowserPurpose::None:
      break;
  }
  return session::Step::EditEntry;
}

// Each pass redraws the page and reads one reply, until F1, a line number or, when the purpose is
// Edit, F3 ends the loop. A number out of range redraws the same page.
session::Step browse(session::State& st) {
  screen::Console& con = st.con;
  const BrowserPurpose purpose = st.ui.purpose();
  for (;;) {
    screen_with_header(st, HeaderRow::Three);
    con.prompt_bar(purpose == BrowserPurpose::Delete ? screen::Bar::Exit : screen::Bar::AddLine);
    st.ui.page.saved_first = st.ui.page.first;
    st.ui.page.saved_last = st.ui.page.last;
    draw_lines(st, st.lines, LineStyle::Browser);
    con.highlight_colour();
    con.print(question_of(purpose));
    std::string reply = con.read_field();

    if (purpose == BrowserPurpose::Edit && reply == screen::kF3Text)
      return session::Step::AddCommentLine;
    if (reply == screen::kF1Text) return session::Step::JumpScreen;
    if (reply.empty()) {
      set_next_page(st.ui.page, st.lines.count());
      continue;
    }
    long long n = screen::whole_number_reply(reply);
    if (n >= 1 && n <= st.lines.count()) {
      st.ui.page.selected = static_cast<int>(n);
      return step_for_chosen_line(purpose);
    }
  }
}

}  // namespace

session::Step browser_first_page(session::State& st) {
  set_first_page(st.ui.page, st.lines.count());
  return browse(st);
}

// Draws from the page bounds as they stand, so an earlier step must have set them.
session::Step browser_current_page(session::State& st) {
  return browse(st);
}

session::Step jump_screen(session::State& st) {
  screen::Console& con = st.con;
  screen_with_header(st, HeaderRow::Four);
  con.prompt_bar(screen::Bar::Exit);
  con.text_colour();
  con.print("JUMP to LINE # 1 -");
  con.number(st.lines.count());
  con.line_end();
  con.highlight_colour();
  con.line_end();
  con.print("Enter LINE # to JUMP to or press Function Key F1 to EXIT ");
  std::string reply = con.read_field();
  if (reply == screen::kF1Text) return session::Step::WriteBack;
  long long v = screen::whole_number_reply(reply);
  int count = st.lines.count();
  // With 50 lines, 51 asks again and 0 goes to the first page.
  if (v > count) return session::Step::JumpScreen;
  if (v < 1) return session::Step::BrowserFirstPage;
  st.ui.page.first = static_cast<int>(v);
  st.ui.page.last = std::min(static_cast<int>(v) + kPageLines - 1, count);
  return session::Step::BrowserPage;
}

}  // namespace editview
