// SPDX-License-Identifier: GPL-3.0-or-later
#include "editview/line_pages.h"

#include <algorithm>

#include "areas/status_header.h"
#include "descriptions/entry.h"

namespace editview {

namespace {

// Keeps the page window over a line list and draws the lines within it for the browser and the
// placement screen. The set_ functions move page.first and page.last, which count from 1, and
// draw_lines reads them and picks the comment or file layout by the line's tag.
constexpr int kNameColumn = 6;
// Thirteen columns after the name: room for an 8.3 name (12 characters) and its separator.
constexpr int kDescriptionColumn = 19;

void draw_file_entry(const session::State& st, const std::string& line, LineStyle style) {
  screen::Console& con = st.con;
  using descriptions::DescriptionFrom;
  const DescriptionFrom from = style == LineStyle::Browser ? DescriptionFrom::RunLastSpace
                               : st.board.cfg.aligned_descriptions == 'Y'
                                   ? DescriptionFrom::RunEnd
                                   : DescriptionFrom::Separator;
  const std::string_view description = descriptions::description_text(line, from);
  con.text_colour();
  con.tab(kNameColumn);
  con.print(descriptions::name_and_separator(line));
  if (!description.empty()) {
    con.emphasis_colour();
    con.tab(kDescriptionColumn);
    con.print(description.substr(0, 60));
  }
  con.line_end();
}

void draw_comment_line(const session::State& st, const std::string& line, LineStyle style) {
  screen::Console& con = st.con;
  con.emphasis_colour();
  // A display setting other than "D" shows comment lines as "F" does.
  if (st.board.cfg.comment_display == 'D') {
    // The start column and the cut change together so that the text ends at column 78 either way:
    // 20 + 59 - 1 or 19 + 60 - 1. The other layout ends there too, with 73 characters from column
    // 6.
    bool browser = style == LineStyle::Browser;
    con.tab(browser ? 20 : 19);
    con.print(std::string_view(line).substr(0, browser ? 59 : 60));
  } else {
    con.tab(kNameColumn);
    con.print(std::string_view(line).substr(0, 73));
  }
  con.line_end();
}

}  // namespace

// An empty list gives first 1 and last 0, a page on which draw_lines shows nothing.
void set_first_page(session::BrowserPage& page, int line_count) {
  page.first = 1;
  page.last = std::min(kPageLines, line_count);
}

void set_next_page(session::BrowserPage& page, int line_count) {
  page.first += kPageLines;
  page.last += kPageLines;
  // With 30 lines the pages run 1-12, 13-24 and 25-30; the next step makes first 37, past the end,
  // and so wraps to 1-12.
  if (page.last > line_count) page.last = line_count;
  if (page.first > line_count) set_first_page(page, line_count);
}

void screen_with_header(const session::State& st, HeaderRow row) {
  st.con.screen_reset();
  if (row == HeaderRow::Three) st.con.locate(2, 1);
  areas::status_header(st.con, st.board.areas, st.active_area, st.uploads_area,
                       st.ui.menu_selection);
}

void draw_lines(const session::State& st, const descriptions::LineList& lines, LineStyle style) {
  screen::Console& con = st.con;
  int group = 0;
  for (int k = st.ui.page.first; k <= st.ui.page.last && k <= lines.count(); ++k) {
    const std::string& line = lines.at(k);
    con.highlight_colour();
    con.number(k);
    if (descriptions::comment_tag(line, st.board.tags) != 0)
      draw_comment_line(st, line, style);
    else
      draw_file_entry(st, line, style);
    if (++group == 3) {
      con.line_end();
      group = 0;
    }
  }
  // An unfinished group gets its empty row as well, so a prompt below stands clear of the lines.
  if (group != 0) con.line_end();
}

}  // namespace editview
