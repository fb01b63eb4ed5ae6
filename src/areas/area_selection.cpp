// SPDX-License-Identifier: GPL-3.0-or-later
#include "areas/area_selection.h"

#include <algorithm>

#include "areas/status_header.h"
#include "platform/text_number.h"
#include "screen/reply.h"

namespace areas {

namespace {

// A page holds two columns of this many rows, so up to 24 areas, and the right-hand number in a
// row is the left-hand one plus 12.
constexpr int kColumnRows = 12;

// The inclusive range of the left column only; the right column is worked out from it.
struct Page {
  int first, last;
};

// With no areas this gives 1 to 0, a range for which show_page prints no rows.
Page first_page(int count) {
  return {1, std::min(kColumnRows, count)};
}

std::string_view prompt_of(AreaPurpose purpose) {
  switch (purpose) {
    case AreaPurpose::Active:
      return "Select ACTIVE File Area or press ENTER for more..... ";
    case AreaPurpose::Uploads:
      return "Select UPLOADED FILES Area or press ENTER for more.....";
    case AreaPurpose::Destination:
      return "Select DESTINATION File Area or press ENTER for more..... ";
  }
  return {};
}

int prompt_column(AreaPurpose purpose) {
  switch (purpose) {
    case AreaPurpose::Active:
      return 13;
    case AreaPurpose::Uploads:
      return 11;
    case AreaPurpose::Destination:
      return 10;
  }
  return 1;
}

// The result views the caller's string, so it must not outlive that name. Thirty characters from
// column 7 end at column 36, short of the second number at column 40.
std::string_view first_30(const std::string& name) {
  return std::string_view(name).substr(0, 30);
}

void show_page(const session::State& st, AreaPurpose purpose, Page page) {
  screen::Console& con = st.con;
  con.screen_reset();
  con.locate(2, 1);
  status_header(con, st.board.areas, st.active_area, st.uploads_area, st.ui.menu_selection);
  con.prompt_bar(screen::Bar::MoreAreas);
  int count = st.board.areas.count();
  int rows = 0;
  for (int i = page.first; i <= page.last; ++i) {
    con.highlight_colour();
    con.number(i);
    con.text_colour();
    con.tab(7);
    con.print(first_30(st.board.areas[i].name));
    // The last page may fill the right column only in part: with 15 areas, rows 1 to 3 also show
    // 13 to 15 and rows 4 to 12 have a left half only.
    if (i + kColumnRows <= count) {
      con.highlight_colour();
      con.tab(40);
      con.number(i + kColumnRows);
      con.text_colour();
      con.tab(47);
      con.print(first_30(st.board.areas[i + kColumnRows].name));
    }
    con.line_end();
    if (++rows % 3 == 0) con.line_end();
  }
  con.line_end();
  con.highlight_colour();
  con.tab(prompt_column(purpose));
  con.print(prompt_of(purpose));
}

}  // namespace

AreaChoice select_area(session::State& st, AreaPurpose purpose, int source_area) {
  int count = st.board.areas.count();
  Page page = first_page(count);
  for (;;) {
    st.ui.previous_active_area = st.active_area;
    show_page(st, purpose, page);
    std::string reply = st.con.read_field();
    if (reply == screen::kF1Text) return AreaChoice{true, 0};
    // ENTER moves on by both columns. With 30 areas the left column goes from 1-12 to 25-36, cut
    // to 25-30; the next ENTER gives a first of 49, past the count, and so wraps to the first
    // page.
    if (reply.empty()) {
      page.first += 2 * kColumnRows;
      page.last += 2 * kColumnRows;
      if (count < page.last) page.last = count;
      if (count < page.first) page = first_page(count);
      continue;
    }
    double value = platform::numeric_value(reply);
    // The number is checked against the whole list, not the page shown, so an area on another page
    // can be typed at once. Anything out of range draws the same page again.
    if (value < 1 || value > count) continue;
    int chosen = static_cast<int>(platform::whole_number(value));
    if (purpose == AreaPurpose::Destination) {
      // Set before the comparison, so a refused choice leaves the source as the active area when
      // the page is drawn again. For the other purposes the choice is only returned and the caller
      // has to store it.
      st.active_area = chosen;
      if (chosen == source_area) {
        st.con.screen_reset();
        st.con.destination_notice();
        page = first_page(count);
        continue;
      }
    }
    return AreaChoice{false, chosen};
  }
}

}  // namespace areas
