// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/console.h"

#include <gtest/gtest.h>

#include "screen/scripted_terminal.h"
#include "version.h"

namespace screen {
namespace {

// Drives a Console over a ScriptedTerminal and checks the Screen that results: the text on each
// row, the cursor and the attributes of cells. The fixture gives each test a new pair, and tests
// that loop over cases build one per case so that no rows or colours carry over. Screens that wait
// for a key are checked through the terminal's captured prompts, because the console prints on
// after the key. The last tests send the output of commands through the same console.
struct ConsoleTest : ::testing::Test {
  ScriptedTerminal terminal;
  // Members are built in the order they are declared, so terminal must stand before con, which is
  // given it at construction.
  Console con{terminal};
  const Screen& s() { return con.screen(); }
};

TEST_F(ConsoleTest, ScreenResetShowsTheBannerOnRow1AndLeavesRow2Blank) {
  // The values in order: colour on, text foreground 10, background 1, highlight 14, and 15 for the
  // name in the status header.
  con.palette() = Palette{true, 10, 1, 14, 15};
  con.text_colour();
  con.screen_reset();
  EXPECT_EQ(s().row_text(1), qor::kBannerLine);
  EXPECT_EQ(s().row_trimmed(2), "");
  EXPECT_EQ(s().row(), 3);
  EXPECT_EQ(s().column(), 1);
  // The banner has its own foreground 12 on the palette's background, and the text colour is back
  // in force afterwards.
  EXPECT_EQ(s().cell(1, 1).attribute, make_attribute(12, 1));
  EXPECT_EQ(s().attribute(), make_attribute(10, 1));
}

TEST_F(ConsoleTest, BannerColourIsLightCyanWhenTheBackgroundIsLightRed) {
  con.palette() = Palette{true, 10, 12, 14, 15};
  con.screen_reset();
  // A background of 12 is stored by its low three bits as 4, but the banner goes by the palette's
  // 12 and takes foreground 11 in place of the usual 12.
  EXPECT_EQ(s().cell(1, 1).attribute, make_attribute(11, 12));
}

TEST_F(ConsoleTest, BannerColourFirstSetsOnlyTheForeground) {
  con.palette() = Palette{true, 10, 3, 14, 15};
  con.set_colours(7, 5);
  con.banner_colour();
  // The background 5 in force stays, although the palette asks for 3.
  EXPECT_EQ(s().attribute(), make_attribute(12, 5));
}

TEST_F(ConsoleTest, MonochromeNeverSetsAColour) {
  // The colour numbers are filled in on purpose: if the false flag were ignored anywhere, a cell
  // would differ from the default attribute.
  con.palette() = Palette{false, 10, 12, 14, 15};
  con.screen_reset();
  con.status_header("The ACTIVE File Area is: ", "Games ", "");
  con.prompt_bar(Bar::MoreAreas);
  con.emphasis_colour();
  con.print("x");
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c)
      ASSERT_EQ(s().cell(r, c).attribute, kDefaultAttribute) << r << "," << c;
}

TEST_F(ConsoleTest, PlainScreenResetKeepsTheColoursInForceForTheBanner) {
  con.palette() = Palette{true, 10, 0, 14, 15};
  con.set_colours(13, 2);
  con.plain_screen_reset();
  // The banner is printed before the colours change, so it keeps 13 on 2, while what is printed
  // next gets the palette's 10 on 0.
  EXPECT_EQ(s().cell(1, 1).attribute, make_attribute(13, 2));
  EXPECT_EQ(s().attribute(), make_attribute(10, 0));
}

TEST_F(ConsoleTest, StatusHeaderIsCentredWithHalvesToEven) {
  const struct {
    const char* label;
    std::string name;
    const char* hint;
    // Half of 80 minus the length of the three parts, trailing blanks included. 25 + 6 = 31
    // characters give 24.5, so column 24; 25 + 20 = 45 give 17.5, so column 18.
    int column;
  } cases[] = {
      {"The ACTIVE File Area is: ", "Games ", "", 24},
      {"The ACTIVE File Area is: ", "", " - Use Menu Option 1", 18},
      {"The ACTIVE File Area is: ", "BBS File Areas Not Assigned Yet", " - Use Menu Option 7", 2},
      {"The ACTIVE File Area is: ", std::string(44, 'N'), "", 6},
      {"Uploaded File Area is: ", "Uploads ", " - Use Menu Option 1", 14},
  };
  for (const auto& c : cases) {
    ScriptedTerminal t;
    Console k(t);
    k.screen_reset();
    k.status_header(c.label, c.name, c.hint);
    // row_trimmed drops trailing spaces, so the expected text must lose them too, such as the one
    // after Games.
    std::string expected =
        std::string(static_cast<std::size_t>(c.column - 1), ' ') + c.label + c.name + c.hint;
    while (!expected.empty() && expected.back() == ' ') expected.pop_back();
    EXPECT_EQ(k.screen().row_trimmed(3), "") << c.name;
    EXPECT_EQ(k.screen().row_trimmed(4), expected) << c.name;
    EXPECT_EQ(k.screen().row(), 6) << c.name;
  }
}

TEST_F(ConsoleTest, StatusHeaderColoursLabelNameAndHint) {
  con.palette() = Palette{true, 10, 0, 14, 15};
  con.screen_reset();
  con.status_header("The ACTIVE File Area is: ", "", " - Use Menu Option 1");
  // 45 characters from column 18: label, then the hint in the highlight colour.
  EXPECT_EQ(s().cell(4, 18).attribute, make_attribute(14, 0));
  EXPECT_EQ(s().cell(4, 45).attribute, make_attribute(14, 0));
  EXPECT_EQ(s().attribute(), make_attribute(14, 0));
  ScriptedTerminal t;
  Console k(t);
  k.palette() = con.palette();
  k.screen_reset();
  k.status_header("The ACTIVE File Area is: ", "Games ", "");
  // The label fills 25 columns from column 24, so column 49 is the G of Games, in the name colour.
  EXPECT_EQ(k.screen().cell(4, 24 + 25).attribute, make_attribute(15, 0));
}

TEST_F(ConsoleTest, PromptBarsStandAtTheirColumnsWithTheirBlankRows) {
  const struct {
    Bar bar;
    int column;
    int next_row;  // where the cursor is after the bar printed on row 3
  } cases[] = {
      {Bar::AddLine, 1, 5}, {Bar::Exit, 17, 5},     {Bar::AcceptOrExit, 1, 5},
      {Bar::Accept, 16, 4}, {Bar::MoreAreas, 2, 5},
  };
  for (const auto& c : cases) {
    ScriptedTerminal t;
    Console k(t);
    k.palette() = Palette{true, 10, 0, 14, 15};
    k.screen_reset();
    k.prompt_bar(c.bar);
    std::string expected =
        std::string(static_cast<std::size_t>(c.column - 1), ' ') + std::string(bar_text(c.bar));
    EXPECT_EQ(k.screen().row_trimmed(3), expected);
    EXPECT_EQ(k.screen().row_trimmed(4), "");
    // Accept leaves the cursor on the row right below the bar; the others leave a blank row
    // between.
    EXPECT_EQ(k.screen().row(), c.next_row) << expected;
    EXPECT_EQ(k.screen().cell(3, c.column).attribute, make_attribute(14, 0));
    EXPECT_EQ(k.screen().attribute(), make_attribute(10, 0));
  }
  // At exactly 80 characters the bar itself moves the cursor to row 4, so a single line end
  // reaches row 5. A shorter text would need two.
  EXPECT_EQ(bar_text(Bar::AcceptOrExit).size(), 80u);
}

TEST_F(ConsoleTest, PlainBarKeepsTheColoursInForce) {
  con.palette() = Palette{true, 10, 0, 14, 15};
  con.screen_reset();
  con.prompt_bar(Bar::MoreAreas, BarForm::Plain);
  // The form used when none is given would make this cell 14, the highlight colour.
  EXPECT_EQ(s().cell(3, 2).attribute, make_attribute(10, 0));
}

TEST(Notices, NoticeScreenHasItsMessageOnRow3AndTheContinuePromptOnRow5) {
  // F1 ends a reply without Enter, so this one key answers the continue prompt.
  ScriptedTerminal terminal("{F1}");
  Console con(terminal);
  con.notice_screen("You MUST select a File Area - Menu Option 1");
  ASSERT_EQ(terminal.prompts().size(), 1u);
  const Screen& at = terminal.prompts()[0];
  EXPECT_EQ(at.row_trimmed(3), "You MUST select a File Area - Menu Option 1");
  EXPECT_EQ(at.row_trimmed(4), "");
  EXPECT_EQ(at.row_trimmed(5), "Press ENTER to continue.....");
  EXPECT_EQ(at.row(), 5);
  // The prompt text has 28 characters, so column 30 means one blank was printed after it, which
  // row_trimmed cannot show.
  EXPECT_EQ(at.column(), 30);
}

TEST(Notices, DestinationAndFileNameNotices) {
  // One notice is answered by Enter alone and the other by a word, so the continue prompt must
  // accept either.
  ScriptedTerminal terminal("\nanything\n");
  Console con(terminal);
  con.screen_reset();
  con.destination_notice();
  const Screen& d = terminal.prompts()[0];
  EXPECT_EQ(d.row_trimmed(3),
            "The DESTINATION File Area can NOT be the same as the SOURCE File Area.  Please");
  EXPECT_EQ(d.row_trimmed(4), "select a destination File Area.");
  EXPECT_EQ(d.row_trimmed(5), "");
  EXPECT_EQ(d.row_trimmed(6), "Press ENTER to continue.....");

  con.screen_reset();
  con.file_name_notice();
  const Screen& f = terminal.prompts()[1];
  // This notice leaves a blank row before its text, while the destination notice starts on row 3
  // itself.
  EXPECT_EQ(f.row_trimmed(3), "");
  EXPECT_EQ(f.row_trimmed(4),
            "Filenames MUST include a . between the name and the extension or at the end of");
  EXPECT_EQ(f.row_trimmed(5),
            "the name when there is no extension.  Please RE-ENTER the filename.");
  // Line 1 is shorter than 80 characters, so no empty row follows it.
  EXPECT_EQ(f.row_trimmed(7), "Press ENTER to continue.....");
  EXPECT_FALSE(terminal.keys_left());
}

}  // namespace
}  // namespace screen

#include "screen/command_output.h"

namespace screen {
namespace {

TEST(CommandOutput, LinesOfCommandOutputFollowThePrintingRules) {
  ScriptedTerminal terminal;
  Console con(terminal);
  con.print("x");
  // The leading CR LF ends the row that holds x; without it the first line would follow x on row
  // 1.
  print_command_output(con, "\r\nFile not found\r\nnext\nover\rO\x07");
  EXPECT_EQ(con.screen().row_trimmed(1), "x");
  EXPECT_EQ(con.screen().row_trimmed(2), "File not found");
  EXPECT_EQ(con.screen().row_trimmed(3), "next");
  // The O replaces the o, and byte 0x07 is stored as a character over the v, so only er is left of
  // the old word.
  EXPECT_EQ(con.screen().row_trimmed(4), "O\aer");  // a lone CR goes back to column 1
}

// A slow command's output is seen while it runs: each piece is shown as it
// comes, not only at the next prompt.
TEST(CommandOutput, EachPieceIsShownAsItComes) {
  ScriptedTerminal terminal;
  Console con(terminal);
  const auto sink = shown_output(con);
  sink("        1 file(s) copied");
  ASSERT_EQ(terminal.shown().size(), 1u);
  EXPECT_EQ(terminal.last().row_trimmed(1), "        1 file(s) copied");
  // The first piece had no line end, so the cursor is still on row 1 and this piece has to end
  // that row itself.
  sink("\r\nFile not found\r\n");
  ASSERT_EQ(terminal.shown().size(), 2u);
  EXPECT_EQ(terminal.last().row_trimmed(2), "File not found");
}

}  // namespace
}  // namespace screen
