// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/app_harness.h"

namespace {

using testing_support::ConfigBytes;
using testing_support::Harness;
using testing_support::read_file;
using testing_support::two_area_board;

// Screen columns count from 1, so the text gets column - 1 leading blanks: at(22, x) puts 21
// before x. The column must be at least 1, since 0 would turn into a huge size in the cast.
std::string at(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

TEST(MainMenu, RowsAndColumns) {
  Harness h("");
  two_area_board()
      .menu_file("FILES.BBS  X")
      .last_active_area(1)
      .startup_mode(1)
      .write(h.board / "QORMGR.DAT");
  h.run();
  const screen::Screen& m = h.prompt(0);
  const std::string rows[] = {
      "  QOR File Area Manager 1.0  -  keeps the download areas of your BBS in order",
      "",
      at(22, "*****   QOR File Area Manager   *****"),
      "",
      at(22, "1    CHOOSE The ACTIVE BBS Files Area"),
      at(22, "2    DELETE A File Or Description"),
      at(22, "3    EDIT/VIEW The Descriptions File"),
      at(22, "4    MERGE NEW Files & FILES.BBS  X"),
      at(22, "5    MOVE A File To Another File Area"),
      at(22, "6    PREPARE All Files List For BBS"),
      at(22, "7    SET The Uploaded Files Area"),
      at(22, "8    SETUP The QOR File Area Manager"),
      at(22, "9    SHELL To DOS Command Level"),
      "",
      at(24, "The ACTIVE File Area is: Games"),  // 31 characters: (80 - 31) / 2 = 24.5 -> 24
      "",
      at(26, "Operated By: Jo Sysop, SYSOP"),  // (60 - 8) / 2 = 26
      at(34, "Night Owl BBS"),                 // (80 - 13) / 2 = 33.5 -> 34
      "",
      at(12, "Enter Selection or press Function Key F1 to EXIT....."),
  };
  // Rows count from 1 and the array from 0, so row r is held against rows[r - 1]; the bound of 20
  // has to follow the number of entries.
  for (int r = 1; r <= 20; ++r) EXPECT_EQ(m.row_trimmed(r), rows[r - 1]) << "row " << r;
  EXPECT_EQ(m.row(), 20);
  // The prompt's 53 characters fill columns 12 to 64. The cursor waits at 66, one blank further
  // on, which the trimmed row cannot show.
  EXPECT_EQ(m.column(), 12 + 54);
  // Colours: highlight title, text options, banner-coloured operator lines, highlight prompt.
  EXPECT_EQ(m.cell(3, 22).attribute, screen::make_attribute(14, 0));
  EXPECT_EQ(m.cell(5, 22).attribute, screen::make_attribute(10, 0));
  EXPECT_EQ(m.cell(17, 26).attribute, screen::make_attribute(12, 0));
  EXPECT_EQ(m.cell(18, 34).attribute, screen::make_attribute(12, 0));
  EXPECT_EQ(m.cell(20, 12).attribute, screen::make_attribute(14, 0));
  // The label "The ACTIVE File Area is: " takes 25 columns from 24 on, so column 49 is the first
  // letter of the area's name, which has a colour of its own.
  EXPECT_EQ(m.cell(15, 24 + 25).attribute, screen::make_attribute(15, 0));
}

// On background 0 these lines have foreground 12. On background 12 that would be text in its own
// background colour, so 11 takes its place.
TEST(MainMenu, OperatorLinesUseLightCyanOnALightRedBackground) {
  Harness h("");
  two_area_board().background_colour(12).write(h.board / "QORMGR.DAT");
  h.run();
  EXPECT_EQ(h.prompt(0).cell(17, 26).attribute, screen::make_attribute(11, 12));
  EXPECT_EQ(h.prompt(0).cell(1, 1).attribute, screen::make_attribute(11, 12));
}

TEST(MainMenu, RepliesThatSelectNothingShowTheMenuAgain) {
  // 9.5 is a tie that goes to the even 10, past the last option, 9. F2 and F3 complete the reply
  // without an Enter.
  for (const char* reply : {"0\n", "10\n", "abc\n", "\n", "{F2}", "{F3}", "9.5\n", "-1\n"}) {
    Harness h(reply);
    two_area_board().write(h.board / "QORMGR.DAT");
    h.run();
    ASSERT_EQ(h.prompt_count(), 2u) << reply;
    EXPECT_EQ(h.prompt(1).row_trimmed(20), h.prompt(0).row_trimmed(20)) << reply;
    // A notice puts its text on row 3 too, so this row tells the menu from a notice.
    EXPECT_EQ(h.prompt(1).row_trimmed(3), at(22, "*****   QOR File Area Manager   *****")) << reply;
  }
}

// A tie goes to the even neighbour: 1.5 becomes 2, and 3.6 is simply nearest to 4. F1 alone ends
// the program, but after a digit it completes the entry as Enter would.
TEST(MainMenu, NumbersAreRoundedHalfToEvenAndF1AfterADigitIsANumber) {
  const struct {
    const char* reply;
    const char* notice;
  } cases[] = {
      {"3.6\n", "You MUST select a File Area - Menu Option 1"},  // option 4
      {"2{F1}", "You MUST select a File Area - Menu Option 1"},  // "2*" is option 2
      {"1.5\n", "You MUST select a File Area - Menu Option 1"},  // option 2
      {"5\n", "You MUST select a File Area - Menu Option 1"},
  };
  for (const auto& c : cases) {
    Harness h(c.reply);
    two_area_board().write(h.board / "QORMGR.DAT");
    h.run();
    ASSERT_EQ(h.prompt_count(), 2u) << c.reply;
    EXPECT_EQ(h.prompt(1).row_trimmed(3), c.notice) << c.reply;
    EXPECT_EQ(h.prompt(1).row_trimmed(5), "Press ENTER to continue.....");
  }
}

// 8.5 is a tie between SETUP and SHELL and goes to the even 8; rounding half up would open the
// shell instead. The marker shows that the setup program ran, and the unexhausted script that the
// manager ended by itself.
TEST(MainMenu, EightPointFiveStartsTheSetupProgram) {
  Harness h("8.5\n");
  h.stand_in("QORMGRSU.EXE", "echo setup > marker");
  two_area_board().write(h.board / "QORMGR.DAT");
  EXPECT_EQ(h.run(), 0);
  EXPECT_EQ(read_file(h.board / "marker"), "setup\n");
  EXPECT_FALSE(h.exhausted);
}

TEST(MainMenu, WithoutAreasTheHeaderSaysSoAndOption1GivesItsNotice) {
  // The first Enter sends option 1, the second dismisses its notice, which makes the menu the
  // third prompt.
  Harness h("1\n\n");
  ConfigBytes b = two_area_board();
  // With a count of 0 the saved area number 1 names no area, and the run must end with active_area
  // at 0.
  b.area_count(0).last_active_area(1);
  b.write(h.board / "QORMGR.DAT");
  h.run();
  EXPECT_EQ(h.prompt(0).row_trimmed(15),
            at(2, "The ACTIVE File Area is: BBS File Areas Not Assigned Yet - Use Menu Option 7"));
  EXPECT_EQ(h.prompt(1).row_trimmed(3),
            "You MUST ENTER some File Area PATH'S and File Area NAMES - Menu Option 7");
  EXPECT_EQ(h.prompt_count(), 3u);  // notice, then the main menu again
  EXPECT_EQ(h.state.active_area, 0);
}

TEST(MainMenu, F1ClearsTheScreenAndEnds) {
  Harness h("{F1}");
  two_area_board().write(h.board / "QORMGR.DAT");
  EXPECT_EQ(h.run(), 0);
  // The key alone ends the run, with no Enter after it and without running out of script.
  EXPECT_FALSE(h.exhausted);
  EXPECT_TRUE(h.terminal.closed());
  EXPECT_FALSE(h.terminal.kept_screen());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(h.terminal.last().row_trimmed(r), "");
}

TEST(MainMenu, OptionNineRunsTheShellCommandAndComesBack) {
  Harness h("9\n");
  two_area_board().shell_command("echo hi >marker").write(h.board / "QORMGR.DAT");
  // With COMSPEC unset the manager's own interpreter runs the command, so the result does not
  // depend on the environment of the test run.
  testing_support::ScopedEnv comspec("COMSPEC", nullptr);
  h.run();
  EXPECT_EQ(read_file(h.board / "marker"), "hi\n");
  EXPECT_EQ(h.terminal.suspensions(), 1);
  ASSERT_EQ(h.prompt_count(), 2u);
  EXPECT_EQ(h.prompt(1).row_trimmed(3), at(22, "*****   QOR File Area Manager   *****"));
}

TEST(MainMenu, OptionNineShowsItsLineOnRow1InTheHighlightColours) {
  Harness h("9\n");
  two_area_board().shell_command("               ").write(h.board / "QORMGR.DAT");
  h.run();
  // The screen handed over: cleared in the highlight colours, the one line on row 1.
  ASSERT_EQ(h.terminal.suspensions(), 1);
  // This is the screen as it stood when the terminal was given up; the latest one already shows
  // the menu again.
  const screen::Screen& s = h.terminal.handed_screen();
  EXPECT_EQ(s.row_trimmed(1), "Type EXIT to return to QOR File Area Manager");
  EXPECT_EQ(s.row_trimmed(2), "");
  EXPECT_EQ(s.cell(1, 1).attribute, screen::make_attribute(14, 0));
  // The opposite corner, far from the text, shows that the whole screen was cleared in these
  // colours and not just row 1.
  EXPECT_EQ(s.cell(25, 80).attribute, screen::make_attribute(14, 0));
  ASSERT_EQ(h.prompt_count(), 2u);
}

TEST(MainMenu, ComspecGetsTheFifteenCharactersOfTheShellCommand) {
  Harness h("9\n");
  h.stand_in("comspec", "printf '%s|' \"$@\" > args");
  two_area_board().shell_command("COMMAND").write(h.board / "QORMGR.DAT");
  testing_support::ScopedEnv comspec("COMSPEC", (h.board / "comspec").c_str());
  h.run();
  // COMMAND has 7 letters, so 8 blanks pad it to 15, and they stay inside the one argument after
  // /C.
  EXPECT_EQ(read_file(h.board / "args"), "/C|COMMAND        |");
}

}  // namespace
