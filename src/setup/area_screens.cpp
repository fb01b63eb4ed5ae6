// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/area_screens.h"

#include <algorithm>

#include "config/configuration.h"
#include "screen/reply.h"
#include "setup/field_screen.h"

namespace setup {

namespace {

// Runs the paged list of file areas and the screens that edit, assign, unassign or remove one.
// edit_areas draws a page, reads a reply and passes the chosen or added area to edit_area, which
// sends an unassigned one through edit_unassigned_area first. They change the session's records in
// place and set its changed flag. An area's number is its index plus one, so a removal renumbers
// the areas after it.
constexpr int kAreasPerPage = 15;
constexpr int kNameColumn = 7;
constexpr int kNameWidth = 33;
constexpr int kDirectoryColumn = 42;

// A star in the first byte of the files directory is the mark tested here; the name plays no part.
bool marked_unassigned(const platform::Record& area) {
  return config::byte_at(area, config::dat::kFilesDirectory) == '*';
}

std::string area_name(const platform::Record& area) {
  if (marked_unassigned(area)) return std::string(config::kUnassigned);
  std::string name = shown_value(area, kAreaFields[3]);
  return name.empty() ? "(no name yet)" : name;
}

// Rounds up: 15 areas make one page, 16 make two. An empty list still counts as one page, which
// keeps the remainder in edit_areas from dividing by zero.
int page_count(const Session& s) {
  int n = static_cast<int>(s.data.records.areas.size());
  return std::max(1, (n + kAreasPerPage - 1) / kAreasPerPage);
}

void draw_list(Session& s, int page) {
  screen::Console& con = s.con;
  con.screen_reset();
  setup_title(con, "FILE AREAS");
  con.highlight_colour();
  con.tab(2);
  con.print("No.");
  con.tab(kNameColumn);
  con.print("Area Name");
  con.tab(kDirectoryColumn);
  con.print_line("Files Directory");
  int first = page * kAreasPerPage;
  int last = std::min(first + kAreasPerPage, static_cast<int>(s.data.records.areas.size()));
  for (int k = first; k < last; ++k) {
    const platform::Record& area = s.data.records.areas[static_cast<std::size_t>(k)];
    std::string number = std::to_string(k + 1);
    con.text_colour();
    // Right-aligns the number to end in column 4: "7" starts in column 4, "300" in column 2.
    con.tab(5 - static_cast<int>(number.size()));
    con.print(number);
    con.emphasis_colour();
    con.tab(kNameColumn);
    // Cut to 33 characters, a name ends by column 39, short of the directory column.
    con.print(area_name(area).substr(0, kNameWidth));
    con.text_colour();
    con.tab(kDirectoryColumn);
    con.print_line(marked_unassigned(area) ? "" : shown_value(area, kAreaFields[0]));
  }
  if (s.data.records.areas.empty()) {
    con.tab(kNameColumn);
    con.print_line("No file areas yet.");
  }
  con.text_colour();
  con.locate(21, 1);
  con.print("Page " + std::to_string(page + 1) + " of " + std::to_string(page_count(s)) +
            ".  A adds an area; ENTER shows the next page.");
  con.line_end();
  con.highlight_colour();
  con.print("Enter Area Number or press Function Key F1 to RETURN..... ");
}

// Anything other than a lone Y or y counts as no, an empty reply included.
bool confirm(screen::Console& con, const std::string& question) {
  con.highlight_colour();
  con.print(question + " (Y or N)?..... ");
  return screen::is_exact_yes(con.read_field());
}

// Returns false when the area was removed.
bool edit_unassigned_area(Session& s, std::size_t index) {
  screen::Console& con = s.con;
  for (;;) {
    con.screen_reset();
    setup_title(con, "FILE AREA " + std::to_string(index + 1));
    con.tab(4);
    con.print_line("This area is not assigned.");
    con.line_end();
    con.tab(4);
    con.print_line("A  Assign it as a new area");
    con.tab(4);
    con.print_line("R  Remove it (the areas after it move up)");
    con.line_end();
    con.highlight_colour();
    con.print("Enter Selection or press Function Key F1 to RETURN..... ");
    std::string reply = con.read_field();
    if (reply == screen::kF1Text) return true;
    if (reply == "A" || reply == "a") {
      s.data.records.areas[index] = new_area_record();
      s.changed = true;
      return true;
    }
    if ((reply == "R" || reply == "r") &&
        confirm(con, "Remove area " + std::to_string(index + 1))) {
      s.data.records.areas.erase(s.data.records.areas.begin() + static_cast<std::ptrdiff_t>(index));
      s.changed = true;
      return false;
    }
  }
}

void edit_area(Session& s, std::size_t index) {
  screen::Console& con = s.con;
  for (;;) {
    if (marked_unassigned(s.data.records.areas[index])) {
      // After a removal this index holds the next area or lies past the end, so the record must
      // not be touched again.
      if (!edit_unassigned_area(s, index)) return;
      // True comes back both for F1 and for an assignment; a record still marked leaves nothing to
      // edit.
      if (marked_unassigned(s.data.records.areas[index])) return;
    }
    std::string title = "FILE AREA " + std::to_string(index + 1);
    FieldScreen screen{title,
                       &kAreaFields,
                       {{'U', "Mark this area unassigned"},
                        {'R', "Remove this area (the areas after it move up)"}}};
    char choice = edit_fields(s, s.data.records.areas[index], screen);
    // For other choices, a refused confirmation falls through to the loop, which shows the area
    // again.
    if (choice == 0) return;
    con.line_end();
    if (choice == 'U' && confirm(con, "Mark area " + std::to_string(index + 1) + " unassigned")) {
      s.data.records.areas[index] = unassigned_area_record();
      s.changed = true;
      return;
    }
    if (choice == 'R' && confirm(con, "Remove area " + std::to_string(index + 1) + ", " +
                                          area_name(s.data.records.areas[index]))) {
      s.data.records.areas.erase(s.data.records.areas.begin() + static_cast<std::ptrdiff_t>(index));
      s.changed = true;
      return;
    }
  }
}

}  // namespace

void edit_areas(Session& s) {
  screen::Console& con = s.con;
  int page = 0;
  for (;;) {
    // A removal may have emptied the last page: with 16 areas on page index 1, removing one leaves
    // only page index 0.
    page = std::min(page, page_count(s) - 1);
    draw_list(s, page);
    std::string reply = con.read_field();
    if (reply == screen::kF1Text) return;
    if (reply.empty()) {
      // Wraps from the last page to the first.
      page = (page + 1) % page_count(s);
      continue;
    }
    if (reply == "A" || reply == "a") {
      if (static_cast<int>(s.data.records.areas.size()) >= config::kMaxAreas) {
        con.line_end();
        show_message(con, "The manager holds at most 300 file areas.");
        continue;
      }
      s.data.records.areas.push_back(new_area_record());
      s.changed = true;
      std::size_t index = s.data.records.areas.size() - 1;
      // Turns to the page of the new area, so the list shows it on return: index 30 is on page
      // index 2.
      page = static_cast<int>(index) / kAreasPerPage;
      edit_area(s, index);
      continue;
    }
    // A reply that begins with no number gives 0, fails the range test and just redraws the list.
    // The test is made in long long, before the casts, so a huge number cannot be narrowed into a
    // valid one.
    long long n = screen::whole_number_reply(reply);
    if (n >= 1 && n <= static_cast<long long>(s.data.records.areas.size())) {
      page = static_cast<int>(n - 1) / kAreasPerPage;
      edit_area(s, static_cast<std::size_t>(n - 1));
    }
  }
}

}  // namespace setup
