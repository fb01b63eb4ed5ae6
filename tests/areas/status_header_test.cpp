// SPDX-License-Identifier: GPL-3.0-or-later
#include "areas/status_header.h"

#include <gtest/gtest.h>

#include "screen/scripted_terminal.h"

namespace areas {
namespace {

// Checks the status header as it appears on screen. Each call of header() builds numbered areas,
// draws on a scripted terminal and hands back one row, which the test compares whole for different
// active areas, uploads and selections.
struct Header {
  std::string row;
  int active_after;
};

Header header(int area_count, int active, int uploads, int selection) {
  screen::ScriptedTerminal t;
  screen::Console con(t);
  config::AreaList areas;
  for (int i = 1; i <= area_count; ++i) areas[i].name = "Area" + std::to_string(i) + " ";
  areas.set_count(area_count);
  settle_empty_area_list(areas, active);
  con.screen_reset();
  status_header(con, areas, active, uploads, selection);
  std::string row = con.screen().row_trimmed(4);
  // Leading blanks are cut so that expectations hold wherever the text starts. The settled active
  // number is returned too: with no areas, 5 has become 0.
  return {row.substr(row.find_first_not_of(' ')), active};
}

TEST(StatusHeader, LabelNameAndHintByPurpose) {
  EXPECT_EQ(header(12, 2, 0, 3).row, "The ACTIVE File Area is: Area2");
  EXPECT_EQ(header(12, 0, 0, 0).row, "The ACTIVE File Area is:  - Use Menu Option 1");
  EXPECT_EQ(header(12, 0, 3, 7).row, "Uploaded File Area is: Area3  - Use Menu Option 1");
  EXPECT_EQ(header(12, 2, 3, 7).row, "Uploaded File Area is: Area3");
  Header none = header(0, 5, 0, 0);
  EXPECT_EQ(none.row,
            "The ACTIVE File Area is: BBS File Areas Not Assigned Yet - Use Menu Option 7");
  EXPECT_EQ(none.active_after, 0);
}

}  // namespace
}  // namespace areas
