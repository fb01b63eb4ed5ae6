// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/traps.h"

#include <gtest/gtest.h>

#include "app/app_harness.h"
#include "version.h"

namespace {

using testing_support::Harness;
using testing_support::two_area_board;

TEST(FatalReport, SetupProgramMissingFromTheMainMenuShowsTheReportWithCode53) {
  Harness h("8\n");
  two_area_board().write(h.board / "QORMGR.DAT");
  EXPECT_EQ(h.run(), 53);
  // The last screen is examined because the report asks nothing and so leaves no prompt to look
  // up.
  const screen::Screen& s = h.terminal.last();
  EXPECT_EQ(s.row_text(1), qor::kBannerLine);
  EXPECT_EQ(s.row_trimmed(3),
            " *****   Press Function Key F1 to EXIT - Press ENTER for more Areas   *****");
  EXPECT_EQ(s.row_trimmed(4), "");
  EXPECT_EQ(s.row_trimmed(5), "An UNKNOWN ERROR has forced this program to stop");
  EXPECT_EQ(s.row_trimmed(6), "");
  EXPECT_EQ(s.row_trimmed(7), "Please record ERROR CODE  53  then MODEM or WRITE to Wendlow");
  EXPECT_EQ(s.row_trimmed(9), "Thanks from the Wendlow BBS SYSOPS, authors of");
  EXPECT_EQ(s.row_trimmed(11), std::string(45, ' ') + "Wendlow Software");
  EXPECT_EQ(s.cell(3, 2).attribute, screen::make_attribute(10, 0));  // plain bar, text colour
  EXPECT_TRUE(h.terminal.closed());
  EXPECT_TRUE(h.terminal.kept_screen());
}

TEST(FatalReport, TheReportTrapBeginsWhereTheCursorStands) {
  Harness h;
  // The trap is chosen by hand and the handler called directly, without a run, so that the cursor
  // position is known.
  h.state.ui.trap = session::Trap::Report;
  h.console.screen_reset();
  h.console.print_line("Moving...");
  app::traps::handle(h.state, platform::DosError(61, "full"));
  const screen::Screen& s = h.terminal.last();
  // The printed line takes row 3, so the report starts on row 4, without the heading and blank row
  // of the full report. The code follows two rows below its first line in both forms.
  EXPECT_EQ(s.row_trimmed(3), "Moving...");
  EXPECT_EQ(s.row_trimmed(4), "An UNKNOWN ERROR has forced this program to stop");
  EXPECT_EQ(s.row_trimmed(6), "Please record ERROR CODE  61  then MODEM or WRITE to Wendlow");
}

}  // namespace
