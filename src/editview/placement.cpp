// SPDX-License-Identifier: GPL-3.0-or-later
#include "editview/placement.h"

#include "editview/line_pages.h"
#include "screen/reply.h"

namespace editview {

// Pages through the list until the sysop types a line number, then moves the placed block there.
// ENTER turns the page, and F1 returns without touching the list, so the block stays where the
// caller had put it.
void placement_screen(session::State& st, descriptions::LineList& lines, PlacedLines placed,
                      bool from_first_page) {
  screen::Console& con = st.con;
  if (from_first_page) set_first_page(st.ui.page, lines.count());
  for (;;) {
    screen_with_header(st, HeaderRow::Four);
    con.prompt_bar(screen::Bar::AddLine);
    draw_lines(st, lines, LineStyle::Placement);
    con.highlight_colour();
    con.print("Enter NEW LINE # for the PLACEMENT of this entry or Press ENTER for more ");
    std::string reply = con.read_field();
    if (reply == screen::kF1Text) return;
    if (reply.empty()) {
      set_next_page(st.ui.page, lines.count());
      continue;
    }
    long long q = screen::whole_number_reply(reply);
    // The range is checked on the wide value before it is narrowed to int. A number outside 1 to
    // count draws the same page again.
    if (q >= 1 && q <= lines.count()) {
      lines.modified = true;
      lines.move_lines_to_position(placed.first, placed.count, static_cast<int>(q));
      return;
    }
  }
}

session::Step place_then_browse(session::State& st) {
  placement_screen(st, st.lines, {st.ui.page.selected, st.ui.page.selected_lines}, true);
  return session::Step::BrowserPage;
}

}  // namespace editview
