// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <numeric>

#include "editview/editview_board.h"

namespace {

using testing_support::at;
using testing_support::EditBoard;
using testing_support::Harness;
using testing_support::line_numbers;
using testing_support::numbered_lines;

// Both ends are included, so range(25, 30) holds six numbers; b must not be less than a.
std::vector<int> range(int a, int b) {
  std::vector<int> v(static_cast<std::size_t>(b - a + 1));
  std::iota(v.begin(), v.end(), a);
  return v;
}

const char* kEditQuestion =
    "Enter LINE # of File Name & Description to EDIT or Press ENTER for more";

// Prompt 0 is the screen before the first reply, so prompt(n) shows what the first n replies led
// to. Here prompt 1 follows the menu choice 3 and prompt 4 follows F1.
TEST(Browser, AnEmptyListShowsOnlyHeaderBarAndQuestion) {
  Harness h("3\n1\n\n{F1}");
  EditBoard{}.write(h);
  h.run();
  const screen::Screen& p = h.prompt(1);
  EXPECT_EQ(p.row_trimmed(2), "");
  EXPECT_NE(p.row_trimmed(3).find("The ACTIVE File Area is: Games"), std::string::npos);
  EXPECT_EQ(p.row_trimmed(5),
            "*****   Press Function Key F1 to EXIT - - Function Key F3 to ADD a LINE   *****");
  EXPECT_EQ(p.row_trimmed(6), "");
  EXPECT_EQ(p.row_trimmed(7), kEditQuestion);
  EXPECT_EQ(h.prompt(2).row_trimmed(7), kEditQuestion);  // 1 is refused
  EXPECT_EQ(h.prompt(3).row_trimmed(7), kEditQuestion);  // ENTER redraws
  const screen::Screen& jump = h.prompt(4);
  // The last line number is the line count, so an empty list reads "1 - 0". Only the first 21
  // characters are compared, the blank after the 0 included.
  EXPECT_EQ(jump.row_text(8).substr(0, 21), "JUMP to LINE # 1 - 0 ");
}

TEST(Browser, ThirtyLinesPageByTwelveAndWrap) {
  Harness h("3\n\n\n\n");
  EditBoard{numbered_lines(30)}.write(h);
  h.run();
  EXPECT_EQ(line_numbers(h.prompt(1)), range(1, 12));
  EXPECT_EQ(line_numbers(h.prompt(2)), range(13, 24));
  EXPECT_EQ(line_numbers(h.prompt(3)), range(25, 30));
  EXPECT_EQ(line_numbers(h.prompt(4)), range(1, 12));
  // Twelve lines start at row 7 and a blank row follows each group of three, which fills rows 7 to
  // 22 and puts the question on row 23.
  EXPECT_EQ(h.prompt(1).row_trimmed(23), kEditQuestion);
}

TEST(Browser, APageOfSevenLinesHasGroupsOfThreeThreeAndOne) {
  Harness h("5\n");
  EditBoard{numbered_lines(7)}.write(h);
  h.run();
  const screen::Screen& p = h.prompt(1);
  const std::vector<std::pair<int, std::string>> rows = {
      {7, " 1   FILE1.ZIP     Description 1"},
      {8, " 2   FILE2.ZIP     Description 2"},
      {9, " 3   FILE3.ZIP     Description 3"},
      {10, ""},
      {11, " 4   FILE4.ZIP     Description 4"},
      {14, ""},
      {15, " 7   FILE7.ZIP     Description 7"},
      {16, ""},
      {17, "Enter LINE # of File & Description to MOVE or Press ENTER for more files"},
  };
  for (const auto& [row, text] : rows) EXPECT_EQ(p.row_trimmed(row), text) << row;
  // Columns count from 1: the number's digit is in column 2, the name starts in column 6 and the
  // description in column 20, each part with its own attribute.
  EXPECT_EQ(p.cell(7, 2).attribute, screen::make_attribute(14, 0));
  EXPECT_EQ(p.cell(7, 6).attribute, screen::make_attribute(10, 0));
  EXPECT_EQ(p.cell(7, 20).attribute, screen::make_attribute(15, 0));
}

TEST(Browser, TheDeleteBrowserHasTheExitBarAndItsQuestion) {
  Harness h("2\n");
  EditBoard{numbered_lines(2)}.write(h);
  h.run();
  const screen::Screen& p = h.prompt(1);
  EXPECT_EQ(p.row_trimmed(5), at(17, "*****   Press Function Key F1 to EXIT   *****"));
  // The leading blanks are part of the comparison, as row_trimmed keeps them.
  EXPECT_EQ(p.row_trimmed(10),
            "   Enter the LINE # of File to DELETE or Press ENTER for more files");
}

TEST(Browser, JumpScreen) {
  const struct {
    const char* reply;
    std::vector<int> shown;  // empty: the jump screen again
  } cases[] = {
      {"25\n", range(25, 30)}, {"31\n", {}},          {"0\n", range(1, 12)}, {"\n", range(1, 12)},
      {"abc\n", range(1, 12)}, {"7\n", range(7, 18)},
  };
  for (const auto& c : cases) {
    Harness h(std::string("3\n{F1}") + c.reply);
    EditBoard{numbered_lines(30)}.write(h);
    h.run();
    // Three replies leave prompts 0 to 3. This is an ASSERT because prompt(3) is read below.
    ASSERT_EQ(h.prompt_count(), 4u) << c.reply;
    const screen::Screen& jump = h.prompt(2);
    EXPECT_EQ(jump.row_trimmed(6), at(17, "*****   Press Function Key F1 to EXIT   *****"));
    EXPECT_EQ(jump.row_text(8).substr(0, 22), "JUMP to LINE # 1 - 30 ");
    EXPECT_EQ(jump.row_trimmed(10), "Enter LINE # to JUMP to or press Function Key F1 to EXIT");
    if (c.shown.empty()) {
      // Row 10 tells the two screens apart: in the browser it is the blank row after the first
      // group.
      EXPECT_EQ(h.prompt(3).row_trimmed(10), jump.row_trimmed(10)) << c.reply;
    } else {
      EXPECT_EQ(line_numbers(h.prompt(3)), c.shown) << c.reply;
    }
  }
}

TEST(Browser, F1AtTheJumpScreenWritesBackAndEndsAtTheMainMenu) {
  // Two F1 replies are needed, as the first only opens the jump screen and the second leaves it.
  Harness h("3\n{F1}{F1}");
  EditBoard{numbered_lines(3)}.write(h);
  h.run();
  EXPECT_EQ(h.prompt(3).row_trimmed(3), at(22, "*****   QOR File Area Manager   *****"));
}

TEST(Browser, HowEntriesAndCommentLinesAreShown) {
  const std::string long_comment = "--- " + std::string(100, 'c');
  const std::string long_description = "LONG.ZIP " + std::string(70, 'd');
  const struct {
    std::string line;
    // 'D' puts a comment line in the description column; 'X' gives the same row as 'F'.
    char display;
    std::vector<std::string> rows;
  } cases[] = {
      {"NOSPACE.ZIP", 'F', {" 1   NOSPACE.ZIP"}},
      {"TRAIL.ZIP ", 'F', {" 1   TRAIL.ZIP"}},
      {"FOO.ZIP     A game", 'F', {" 1   FOO.ZIP       A game"}},
      {"VERYLONGNAME.ZIP A game", 'F', {" 1   VERYLONGNAME.ZIP", at(19, " A game")}},
      {"ABCDEFGH.TXT x", 'F', {" 1   ABCDEFGH.TXT  x"}},
      {long_description, 'F', {" 1   LONG.ZIP      " + std::string(59, 'd')}},
      {long_comment, 'F', {" 1   " + long_comment.substr(0, 73)}},
      {long_comment, 'D', {" 1" + std::string(17, ' ') + long_comment.substr(0, 59)}},
      {long_comment, 'X', {" 1   " + long_comment.substr(0, 73)}},
      {" continued text", 'F', {" 1" + std::string(16, ' ') + " continued text"}},
  };
  for (const auto& c : cases) {
    Harness h("3\n");
    EditBoard b{{c.line}};
    b.comment_display = c.display;
    b.write(h);
    h.run();
    // Rows are checked from row 7, where the list starts; a second one is expected only where the
    // description moved down.
    for (std::size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(h.prompt(1).row_trimmed(7 + static_cast<int>(i)), c.rows[i])
          << c.line << " " << c.display;
  }
}

TEST(Browser, ANumberAtTheStartOfTheReplyChoosesTheLine) {
  Harness h("3\n12abc\n");
  EditBoard{numbered_lines(20)}.write(h);
  h.run();
  EXPECT_EQ(h.state.ui.page.selected, 12);
  EXPECT_EQ(h.prompt(2).row_trimmed(8), "FILE12.ZIP");  // the entry editor shows the old name
  Harness redraw("3\nabc\n{F2}\n");
  EditBoard{numbered_lines(20)}.write(redraw);
  redraw.run();
  // Neither "abc" nor F2 chooses a line or turns the page: both prompts still show 1 to 12, where
  // a bare ENTER would have gone on to 13.
  for (std::size_t p : {2u, 3u}) EXPECT_EQ(line_numbers(redraw.prompt(p)), range(1, 12));
}

}  // namespace
