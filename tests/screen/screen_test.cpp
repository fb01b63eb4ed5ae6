// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace screen {
namespace {

// Checks the printing rules of Screen, a grid of 25 rows and 80 columns with a cursor and a
// current attribute. Each PrintCase runs its actions on a new Screen, then the cursor and one row
// are compared. The other tests cover scrolling, the attributes that padded and cleared cells
// take, and the way two colour numbers are packed into one attribute.
struct PrintCase {
  const char* what;
  std::function<void(Screen&)> actions;
  int row, column;  // cursor afterwards
  int check_row;
  std::string check_text;  // row text, trailing spaces trimmed
};

TEST(PrintingRules, CursorAndRowsFollowTheRules) {
  // The lambdas in the table capture these strings by reference, so they must live as long as the
  // table.
  const std::string s70(70, 'x'), s80(80, 'y'), s100(100, 'z');
  // A text of up to 80 characters moves to the next row whole if it does not fit. After 77 dots,
  // 123 with its two blanks needs 5 columns and moves down, ending at column 6; after 70
  // characters, 10 more just fit, and the cursor goes on to row 2.
  const PrintCase cases[] = {
      {"line end goes to column 1 of the next row", [](Screen& s) { s.print("abc"), s.line_end(); },
       2, 1, 1, "abc"},
      {"a text that does not fit starts on the next row",
       [&](Screen& s) { s.print(s70), s.print("0123456789AB"); }, 2, 13, 2, "0123456789AB"},
      {"a text that fits exactly stays on the row",
       [&](Screen& s) { s.print(s70), s.print("0123456789"); }, 2, 1, 1, s70 + "0123456789"},
      {"writing column 80 advances at once; a line end then leaves an empty row",
       [&](Screen& s) { s.print(s80), s.line_end(), s.print("next"); }, 3, 5, 3, "next"},
      {"a text longer than 80 is written from where the cursor is",
       [&](Screen& s) { s.print("ab"), s.print(s100); }, 2, 23, 1, "ab" + std::string(78, 'z')},
      {"positioning pads to the column", [](Screen& s) { s.print("ab"), s.tab(10), s.print("c"); },
       1, 11, 1, "ab       c"},
      {"positioning when past the column goes to the next row first",
       [](Screen& s) { s.print("abcdefghij"), s.tab(5), s.print("Q"); }, 2, 6, 2, "    Q"},
      {"positioning to the column the cursor is at writes nothing",
       [](Screen& s) { s.print("abcd"), s.tab(5); }, 1, 5, 1, "abcd"},
      {"a column below 1 counts as 1", [](Screen& s) { s.tab(-3), s.print("x"); }, 1, 2, 1, "x"},
      {"a number is a space, its digits and a space", [](Screen& s) { s.number(42); }, 1, 5, 1,
       " 42"},
      {"a negative number has a minus sign instead", [](Screen& s) { s.number(-7), s.print("|"); },
       1, 5, 1, "-7 |"},
      {"a number that does not fit starts on the next row",
       [&](Screen& s) { s.print(std::string(77, '.')), s.number(123); }, 2, 6, 2, " 123"},
  };
  for (const PrintCase& c : cases) {
    Screen s;
    c.actions(s);
    EXPECT_EQ(s.row(), c.row) << c.what;
    // The cursor also proves blanks that trimming hides: number(42) ends at column 5, so the space
    // after the digits was written.
    EXPECT_EQ(s.column(), c.column) << c.what;
    EXPECT_EQ(s.row_trimmed(c.check_row), c.check_text) << c.what;
  }
}

TEST(PrintingRules, ALineFeedBelowRow24ScrollsRows1To24AndNeverTouchesRow25) {
  Screen s;
  for (int i = 1; i <= 24; ++i) {
    s.print("row " + std::to_string(i));
    // The last row gets no line end here, so nothing has scrolled before the step under test.
    if (i < 24) s.line_end();
  }
  EXPECT_EQ(s.row(), 24);
  s.line_end();
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.row_trimmed(1), "row 2");
  EXPECT_EQ(s.row_trimmed(23), "row 24");
  EXPECT_EQ(s.row_trimmed(24), "");
  EXPECT_EQ(s.row_trimmed(25), "");
  EXPECT_EQ(s.scrolls(), 1);
  // The column-80 advance on row 24 scrolls as well.
  s.print(std::string(80, 'w'));
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.row_trimmed(23), std::string(80, 'w'));
  EXPECT_EQ(s.row_trimmed(25), "");
}

TEST(PrintingRules, PaddingAndClearingUseTheColoursInForce) {
  Screen s;
  s.set_attribute(make_attribute(14, 1));
  s.clear();
  // Unlike scrolling, clear reaches row 25.
  EXPECT_EQ(s.cell(25, 80).attribute, make_attribute(14, 1));
  s.set_attribute(make_attribute(10, 4));
  s.tab(3);
  EXPECT_EQ(s.cell(1, 1), (Cell{' ', make_attribute(10, 4)}));
  // Padding to column 3 fills columns 1 and 2 only, so this cell keeps the colours of the clear.
  EXPECT_EQ(s.cell(1, 3).attribute, make_attribute(14, 1));
}

TEST(Colours, ForegroundsAbove15BlinkAndBackgroundsShowTheirLowThreeBits) {
  // The background stands above the four foreground bits: 1 * 16 + 12 = 0x1C. Foreground 28 is 16
  // + 12, so it blinks in colour 12, and background 9 loses its 8 and shows as 1.
  EXPECT_EQ(make_attribute(12, 1), 0x1C);
  EXPECT_TRUE(blinks(make_attribute(28, 0)));
  EXPECT_EQ(foreground_of(make_attribute(28, 0)), 12);
  EXPECT_EQ(background_of(make_attribute(7, 9)), 1);
  EXPECT_EQ(background_of(make_attribute(7, 15)), 7);
  // The bit that background 15 loses must not turn on blinking.
  EXPECT_FALSE(blinks(make_attribute(15, 15)));
}

}  // namespace
}  // namespace screen
