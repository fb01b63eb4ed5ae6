// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/app_harness.h"
#include "support/screen_rows.h"
#include "version.h"

namespace {

using testing_support::ConfigBytes;
using testing_support::Harness;
using testing_support::line_showing;
using testing_support::read_file;
using testing_support::two_area_board;

TEST(StartUp, AMissingConfigurationIsCreatedEmptyAndTheSetupProgramStarted) {
  Harness h;
  // Puts a command under the set-up program's name. The marker file it leaves on the board proves
  // that it was started.
  h.stand_in("QORMGRSU.EXE", "echo started > marker");
  EXPECT_EQ(h.run(), 0);
  EXPECT_EQ(read_file(h.board / "QORMGR.DAT"), "");
  EXPECT_EQ(read_file(h.board / "marker"), "started\n");
  EXPECT_EQ(h.prompt_count(), 0u);  // nothing is asked
  EXPECT_EQ(h.terminal.hand_overs(), 1);
}

TEST(StartUp, TheSetupProgramIsFoundInAnyCase) {
  Harness h;
  h.stand_in("qormgrsu.exe", "echo lower > marker");
  two_area_board().setup_flag('N').write(h.board / "QORMGR.DAT");
  h.run();
  EXPECT_EQ(read_file(h.board / "marker"), "lower\n");
}

TEST(StartUp, ABannerCopyThatDiffersStartsTheSetupProgram) {
  Harness h;
  h.stand_in("QORMGRSU.EXE", "echo started > marker");
  // The configuration keeps a copy of the program's banner, and a copy with another text sends
  // start-up to the set-up program.
  two_area_board().banner("QOR File Area Manager 0.9").write(h.board / "QORMGR.DAT");
  h.run();
  EXPECT_TRUE(testing_support::exists(h.board / "marker"));
}

TEST(StartUp, ASetupProgramThatCannotBeStartedStopsWithAMessageNamingIt) {
  Harness h;
  try {
    h.run();
    // Without this line a run that returned normally would pass, as the check on the message sits
    // in the handler.
    FAIL() << "start-up went on";
  } catch (const app::StartupFailure& e) {
    EXPECT_NE(std::string(e.what()).find("QORMGRSU.EXE"), std::string::npos);
  }
}

// The last active area and the uploads area differ, so the name Utils on the menu shows that mode
// 1 took the last active one, area 2.
TEST(StartUp, ColoursComeFromTheConfigurationAndTheStartUpArea) {
  Harness h("");
  two_area_board()
      .last_active_area(2)
      .uploads_area(1)
      .startup_mode(1)
      .text_colour(11)
      .background_colour(1)
      .write(h.board / "QORMGR.DAT");
  h.run();
  ASSERT_EQ(h.prompt_count(), 1u);
  const screen::Screen& menu = h.prompt(0);
  EXPECT_NE(line_showing(menu, "The ACTIVE File Area is").find("The ACTIVE File Area is: Utils"),
            std::string::npos);
  // Text colour 11 on background 1, read from a cell of the menu itself, so the colours have
  // reached the screen and not just the configuration.
  EXPECT_EQ(menu.cell(5, 22).attribute, screen::make_attribute(11, 1));
  EXPECT_EQ(h.state.board.cfg.text_colour, 11);
}

// The same two areas as in the mode 1 test, but with mode 0: the uploads area 1, Games, is opened
// and the last active area 2 is ignored.
TEST(StartUp, StartUpAreaModeOtherThan1UsesTheUploadsArea) {
  Harness h("");
  two_area_board().last_active_area(2).uploads_area(1).startup_mode(0).write(h.board /
                                                                             "QORMGR.DAT");
  h.run();
  EXPECT_NE(line_showing(h.prompt(0), "The ACTIVE File Area is").find("is: Games"),
            std::string::npos);
  EXPECT_EQ(h.state.active_area, 1);
}

TEST(StartUp, AStoredAreaAboveTheAreaCountIsNoArea) {
  Harness h("");
  // The board has two areas, so a stored 7 points at none and is taken as 0 instead of being used
  // as an index.
  two_area_board().last_active_area(7).write(h.board / "QORMGR.DAT");
  h.run();
  EXPECT_EQ(h.state.active_area, 0);
  EXPECT_NE(line_showing(h.prompt(0), "The ACTIVE File Area is").find(" - Use Menu Option 1"),
            std::string::npos);
}

TEST(StartUp, TagsAndTrapFilesAreCreatedWhenMissing) {
  Harness h("");
  two_area_board().write(h.board / "QORMGR.DAT");
  h.run();
  EXPECT_EQ(read_file(h.board / "QORMGR.TAG"), "");
  EXPECT_EQ(read_file(h.board / "QORMGR.TRP"), "");
}

// Each half has its own harness and board, so the settings file of the second cannot reach the
// first.
TEST(StartUp, TheBoardSettingsFileIsReadAndNeverCreated) {
  {
    Harness h("");
    two_area_board().write(h.board / "QORMGR.DAT");
    h.run();
    EXPECT_FALSE(h.state.board.settings.diz_descriptions);
    EXPECT_FALSE(testing_support::exists(h.board / ".qormgr.ini"));
  }
  {
    Harness h("");
    two_area_board().write(h.board / "QORMGR.DAT");
    // Must be in place before the run, since the settings are read during start-up.
    testing_support::write_file(h.board / ".qormgr.ini", "diz_descriptions=yes\r\n");
    h.run();
    EXPECT_TRUE(h.state.board.settings.diz_descriptions);
  }
}

TEST(StartUp, NoColorMeansNoColourIsEverSet) {
  // Declared before the harness, so the variable is set while the harness is built and run, and is
  // removed after the harness is gone.
  testing_support::ScopedEnv no_color("NO_COLOR", "1");
  Harness h("");
  two_area_board().write(h.board / "QORMGR.DAT");
  h.run();
  const screen::Screen& menu = h.prompt(0);
  for (int r = 1; r <= screen::kRows; ++r)
    for (int c = 1; c <= screen::kColumns; ++c)
      ASSERT_EQ(menu.cell(r, c).attribute, screen::kDefaultAttribute);
}

TEST(StartUp, ATerminalWithoutColoursMeansMonochrome) {
  // The second argument gives a terminal that has no colours.
  Harness h("", false);
  two_area_board().write(h.board / "QORMGR.DAT");
  h.run();
  EXPECT_FALSE(h.console.palette().colour_mode);
  EXPECT_EQ(h.prompt(0).cell(1, 1).attribute, screen::kDefaultAttribute);
}

}  // namespace
