// SPDX-License-Identifier: GPL-3.0-or-later
#include "areas/area_selection.h"

#include <gtest/gtest.h>

#include "app/app_harness.h"
#include "support/screen_rows.h"

namespace {

using testing_support::ConfigBytes;
using testing_support::Harness;
using testing_support::line_showing;
using testing_support::read_file;

// A board of n areas named "Area 1", "Area 2", ... in record order, each with its directory.
ConfigBytes board_of(Harness& h, int n) {
  // The configuration is returned unwritten, so that a test can still set the active or the
  // uploads area before calling write. The directories, though, are made at once. With n = 0 there
  // are neither areas nor directories.
  ConfigBytes b;
  b.area_order('N');
  b.board_name("Board").sysop_name("Sysop");
  for (int i = 1; i <= n; ++i) {
    std::string dir = "AREA" + std::to_string(i) + "\\";
    b.area(dir, dir, "FILES.BBS", "Area " + std::to_string(i));
    testing_support::make_dir(h.board / ("AREA" + std::to_string(i)));
  }
  return b;
}

// Columns count from 1, so at(13, text) puts 12 blanks before the text. A column below 1 would
// wrap round to a huge count of blanks.
std::string at(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

// Area numbers shown on a page, left column then right column, row by row.
std::vector<int> shown(const screen::Screen& s) {
  std::vector<int> numbers;
  for (int r = 7; r <= 22; ++r) {
    std::string row = s.row_text(r);
    // A number is known by a blank with a digit after it, which keeps blank rows and the prompt
    // out of the result. The string index 39 is screen column 40, where the right half begins.
    auto number_at = [&](std::size_t column) {
      return row[column] == ' ' && std::isdigit(static_cast<unsigned char>(row[column + 1]));
    };
    // Five characters end before the name, which starts at index 6, so a digit in a name like
    // "Area 1" cannot get into the number.
    if (number_at(0)) numbers.push_back(std::stoi(row.substr(0, 5)));
    if (number_at(39)) numbers.push_back(std::stoi(row.substr(39, 5)));
  }
  return numbers;
}

// A page holds 24 areas in two columns of 12, with a blank row after every third. Area 12 is thus
// on row 7 + 11 + 3 = 21, with area 24 beside it.
TEST(AreaSelection, AFullPageOfThirtyAreasAndItsRows) {
  Harness h("1\n");
  board_of(h, 30).write(h.board / "QORMGR.DAT");
  h.run();
  // Prompt 0 is the main menu, so the first page of the list is prompt 1.
  const screen::Screen& p = h.prompt(1);
  EXPECT_EQ(p.row_trimmed(2), "");
  EXPECT_EQ(p.row_trimmed(3).substr(p.row_trimmed(3).find_first_not_of(' ')),
            "The ACTIVE File Area is:  - Use Menu Option 1");
  EXPECT_EQ(p.row_trimmed(5),
            at(2, "*****   Press Function Key F1 to EXIT - Press ENTER for more Areas   *****"));
  EXPECT_EQ(p.row_trimmed(6), "");
  // The left entry is 12 characters long and the 27 blanks bring it to 39, where the right column
  // begins. On row 21 the entry has 13 characters and so takes 26 blanks.
  EXPECT_EQ(p.row_trimmed(7), " 1    Area 1" + std::string(27, ' ') + " 13    Area 13");
  EXPECT_EQ(p.row_trimmed(9), " 3    Area 3" + std::string(27, ' ') + " 15    Area 15");
  for (int r : {10, 14, 18, 22, 23}) EXPECT_EQ(p.row_trimmed(r), "") << r;
  EXPECT_EQ(p.row_trimmed(21), " 12   Area 12" + std::string(26, ' ') + " 24    Area 24");
  EXPECT_EQ(p.row_trimmed(24), at(13, "Select ACTIVE File Area or press ENTER for more....."));
  // The prompt has 52 characters, so the cursor stands one blank beyond its end.
  EXPECT_EQ(p.column(), 13 + 53);
  EXPECT_EQ(p.cell(7, 2).attribute, screen::make_attribute(14, 0));
  EXPECT_EQ(p.cell(7, 7).attribute, screen::make_attribute(10, 0));
}

TEST(AreaSelection, PagingWrapsAround) {
  const struct {
    int areas;
    std::vector<std::vector<int>> pages;  // pages shown after Enter, Enter
  } cases[] = {
      {5, {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}}},
      {13,
       {{1, 13, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
        {1, 13, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
        {1, 13, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}},
      {30, {{}, {25, 26, 27, 28, 29, 30}, {}}},
      {0, {{}, {}, {}}},
  };
  for (const auto& c : cases) {
    // With no areas option 1 only gives a notice; option 7 shows the empty list.
    Harness h(c.areas == 0 ? "7\n\n\n{F1}" : "1\n\n\n{F1}");
    board_of(h, c.areas).write(h.board / "QORMGR.DAT");
    h.run();
    const std::size_t first = 1;
    for (std::size_t p = 0; p < 3; ++p) {
      std::vector<int> expected = c.pages[p];
      // The full pages of the 30-area board are filled in here in the order shown() reads them,
      // row by row: 1, 13, 2, 14 and so on. Page 1 has only areas 25 to 30, and the Enter after it
      // leads back to the first page.
      if (c.areas == 30 && p != 1) {
        for (int i = 1; i <= 12; ++i) expected.push_back(i), expected.push_back(i + 12);
      }
      EXPECT_EQ(shown(h.prompt(first + p)), expected) << c.areas << " areas, page " << p;
    }
  }
}

TEST(AreaSelection, RepliesThatChooseAndRepliesThatRedraw) {
  // Halves round to the even number: 2.5 gives 2 and 3.5 gives 4. The range is checked before
  // rounding, since 0.6 and 30.2 are refused although they would round to 1 and 30. Quotes are
  // dropped, and a comma ends the number.
  const struct {
    const char* reply;
    int chosen;  // 0: the page is shown again
  } cases[] = {
      {"27\n", 27}, {"2.5\n", 2},  {"3.5\n", 4}, {"0.6\n", 0},   {"abc\n", 0},
      {"31\n", 0},  {"30.2\n", 0}, {"{F2}", 0},  {"\"5\"\n", 5}, {" 7,8\n", 7},
  };
  for (const auto& c : cases) {
    Harness h(std::string("1\n") + c.reply);
    board_of(h, 30).write(h.board / "QORMGR.DAT");
    h.run();
    if (c.chosen == 0) {
      // Main menu, page, and the page again. Asserted, since prompt 2 is read next.
      ASSERT_EQ(h.prompt_count(), 3u) << c.reply;
      EXPECT_EQ(h.prompt(2).row_trimmed(24), h.prompt(1).row_trimmed(24)) << c.reply;
      EXPECT_EQ(h.state.active_area, 0);
    } else {
      EXPECT_EQ(h.state.active_area, c.chosen) << c.reply;
      // The chosen area's file was read and its number saved; the main menu follows.
      EXPECT_NE(line_showing(h.last_prompt(), "The ACTIVE File Area is")
                    .find("Area " + std::to_string(c.chosen)),
                std::string::npos);
      // Records are 128 bytes long, so this is byte 280 of the file. One byte is enough for the
      // numbers chosen here.
      EXPECT_EQ(read_file(h.board / "QORMGR.DAT")[2 * 128 + 24], static_cast<char>(c.chosen));
    }
  }
}

TEST(AreaSelection, F1LeavesOption1WithNothingChanged) {
  Harness h("1\n{F1}");
  // Area 2 is active from the start, so that "unchanged" can be told from the 0 of a board with no
  // active area.
  board_of(h, 3).last_active_area(2).write(h.board / "QORMGR.DAT");
  std::string before;
  h.run();
  EXPECT_EQ(h.state.active_area, 2);
  EXPECT_EQ(h.prompt_count(), 3u);
}

TEST(AreaSelection, NamesAreCutTo30AndThreeDigitNumbersEndBeforeTheirNames) {
  Harness h("1\n\n\n\n\n");
  ConfigBytes b;
  b.area_order('N');
  for (int i = 1; i <= 120; ++i)
    b.area("D\\", "D\\", "FILES.BBS", std::string(40, static_cast<char>('A' + i % 26)));
  b.write(h.board / "QORMGR.DAT");
  h.run();
  // At 24 areas a page, four Enters after the first page lead to areas 97 to 120. Each name
  // repeats the letter 'A' + i % 26: 97 gives 'T' and 112 gives 'I'.
  const screen::Screen& page5 = h.prompt(5);  // areas 97 to 108 and 109 to 120
  EXPECT_EQ(page5.row_text(7).substr(0, 6), " 97   ");
  EXPECT_EQ(page5.row_text(7).substr(6, 31), std::string(30, 'T') + " ");
  EXPECT_EQ(page5.row_text(11).substr(0, 6), " 100  ");
  EXPECT_EQ(page5.row_text(11).substr(39, 7), " 112   ");
  EXPECT_EQ(page5.row_text(11).substr(46, 31), std::string(30, 'I') + " ");
}

TEST(UploadsArea, ChoosingSavesOnlyItsFourBytesAndTheHeaderNamesTheUploadsArea) {
  Harness h("7\n3\n");
  board_of(h, 5).uploads_area(2).write(h.board / "QORMGR.DAT");
  std::string before = read_file(h.board / "QORMGR.DAT");
  h.run();
  const screen::Screen& page = h.prompt(1);
  std::string header = page.row_trimmed(3);
  EXPECT_EQ(header.substr(header.find_first_not_of(' ')),
            "Uploaded File Area is: Area 2  - Use Menu Option 1");
  // The prompt follows the list: five areas end on row 12 and it stands on row 14, where a full
  // page has it on row 24.
  EXPECT_EQ(page.row_trimmed(14),
            at(11, "Select UPLOADED FILES Area or press ENTER for more....."));
  EXPECT_EQ(page.column(), 11 + 55);  // no space after the prompt
  std::string after = read_file(h.board / "QORMGR.DAT");
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    // Bytes 284 to 287 hold the uploads area, low byte first. Every other byte must stay as it
    // was, among them the active area's number at 280.
    if (i >= 2 * 128 + 28 && i < 2 * 128 + 32) continue;
    ASSERT_EQ(before[i], after[i]) << i;
  }
  EXPECT_EQ(after.substr(2 * 128 + 28, 4), std::string("\x03\0\0\0", 4));
  EXPECT_EQ(h.state.uploads_area, 3);
  EXPECT_EQ(h.state.ui.menu_selection, 0);
  EXPECT_NE(
      line_showing(h.last_prompt(), "The ACTIVE File Area is").find("The ACTIVE File Area is:"),
      std::string::npos);
}

TEST(UploadsArea, WithNoAreasTheListIsEmptyAndF1Leaves) {
  // With no areas even 1 is out of range, so it shows the page again, as Enter does.
  Harness h("7\n1\n\n{F1}");
  board_of(h, 0).write(h.board / "QORMGR.DAT");
  h.run();
  EXPECT_EQ(shown(h.prompt(1)), std::vector<int>{});
  EXPECT_EQ(h.prompt(1).row_trimmed(7), "");
  EXPECT_EQ(h.prompt(1).row_trimmed(8),
            at(11, "Select UPLOADED FILES Area or press ENTER for more....."));
  EXPECT_EQ(h.prompt_count(), 5u);  // main menu, three pages, main menu
  EXPECT_EQ(h.state.ui.menu_selection, 0);
}

TEST(DestinationArea, TheSourceAreaGivesTheNoticeAndTheListStartsAgain) {
  Harness h("2\n\n5\n");
  board_of(h, 30).write(h.board / "QORMGR.DAT");
  // select_area is called directly here, without run(), so the configuration has to be loaded
  // first. No main menu is shown, and the page is prompt 0.
  h.load_configuration();
  h.state.active_area = 2;
  areas::AreaChoice choice = areas::select_area(h.state, areas::AreaPurpose::Destination, 2);
  EXPECT_FALSE(choice.exited);
  EXPECT_EQ(choice.area, 5);
  // Choosing a destination makes it the active area as well, in place of the source, 2.
  EXPECT_EQ(h.state.active_area, 5);
  ASSERT_EQ(h.prompt_count(), 3u);
  EXPECT_EQ(h.prompt(0).row_trimmed(24),
            at(10, "Select DESTINATION File Area or press ENTER for more....."));
  EXPECT_EQ(h.prompt(1).row_trimmed(3),
            "The DESTINATION File Area can NOT be the same as the SOURCE File Area.  Please");
  EXPECT_EQ(h.prompt(1).row_trimmed(6), "Press ENTER to continue.....");
  EXPECT_EQ(shown(h.prompt(2)).front(), 1);  // the first page again
}

TEST(DestinationArea, F1Exits) {
  Harness h("{F1}");
  board_of(h, 3).write(h.board / "QORMGR.DAT");
  h.load_configuration();
  h.state.active_area = 1;
  EXPECT_TRUE(areas::select_area(h.state, areas::AreaPurpose::Destination, 1).exited);
}

}  // namespace
