// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_harness.h"
#include "platform/dos_path.h"
#include "support/screen_rows.h"

namespace {

using testing_support::ConfigBytes;
using testing_support::exists;
using testing_support::Harness;
using testing_support::line_showing;
using testing_support::make_dir;
using testing_support::read_file;
using testing_support::row_showing;
using testing_support::write_file;

// Area 1 "Games" with its directory and two lines, area 2 "Missing" whose
// list directory does not exist (its parent does), area 3 "Deep" whose parent is missing too.
ConfigBytes recovery_board(Harness& h) {
  make_dir(h.board / "GAMES");
  write_file(h.board / "GAMES/FILES.BBS", "DOOM.ZIP Shooter\r\nTETRIS.ZIP Blocks\r\n");
  // Only the parent of area 2's directory is made. AREAS\MISSING is then one level short, while
  // NONE\DEEP is two levels short because NONE is made nowhere here.
  make_dir(h.board / "AREAS");
  ConfigBytes b;
  b.area_order('N');
  b.board_name("Board").sysop_name("Sysop");
  // Start-up mode 1 opens the last active area, here area 1, so a plain run reads Games before the
  // first menu. A test that wants another start calls last_active_area again on the returned
  // board.
  b.last_active_area(1).startup_mode(1);
  b.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games");
  b.area("AREAS\\MISSING\\", "AREAS\\MISSING\\", "FILES.BBS", "Missing");
  b.area("NONE\\DEEP\\", "NONE\\DEEP\\", "FILES.BBS", "Deep");
  // Returned unwritten, so that a caller can still change fields or add a fourth area. The caller
  // must write it to QORMGR.DAT before the run.
  return b;
}

// The words of the missing directory's recovery screen.
constexpr std::string_view kMissing = "The SUBDIRECTORY listed below DOES NOT EXIST.";

// Checks the fixed rows 3 to 9 of the question. The directory is given as the configuration holds
// it, with backslashes and a trailing one, and row_trimmed keeps leading blanks, so the heading is
// compared with its first space.
void expect_missing_directory_screen(const screen::Screen& s, const std::string& directory) {
  EXPECT_EQ(s.row_trimmed(3),
            " *****   Press Function Key F1 to EXIT - Press ENTER for more Areas   *****");
  EXPECT_EQ(s.row_trimmed(5), "The SUBDIRECTORY listed below DOES NOT EXIST.");
  EXPECT_EQ(s.row_trimmed(6), "");
  EXPECT_EQ(s.row_trimmed(7), directory);
  EXPECT_EQ(s.row_trimmed(8), "");
  EXPECT_EQ(s.row_trimmed(9), "Enter Y to CREATE this subdirectory.....");
}

TEST(Recovery, ChoosingAnAreaWithAMissingListDirectoryAndCreatingIt) {
  // The script answers one prompt per line: option 1 at the menu, area 2, then y at the recovery
  // question. The fourth prompt is the menu again, where the input runs out.
  Harness h("1\n2\ny\n");
  recovery_board(h).write(h.board / "QORMGR.DAT");
  h.run();
  ASSERT_EQ(h.prompt_count(), 4u);
  expect_missing_directory_screen(h.prompt_showing(kMissing), "AREAS\\MISSING\\");
  EXPECT_TRUE(std::filesystem::is_directory(h.board / "AREAS/MISSING"));
  EXPECT_EQ(read_file(h.board / "AREAS/MISSING/FILES.BBS"), "");
  // Area 2 becomes active with an empty list, so the two lines read from Games at start-up must
  // have been dropped.
  EXPECT_EQ(h.state.active_area, 2);
  EXPECT_EQ(h.state.lines.count(), 0);
  EXPECT_NE(line_showing(h.last_prompt(), "The ACTIVE File Area is").find("is: Missing"),
            std::string::npos);
}

// A bare ENTER at the recovery question counts as no. Area 1 was active before the choice, so it
// comes back with its own two lines, and nothing is created on disk.
TEST(Recovery, DecliningMakesThePreviousAreaActiveWithItsLines) {
  Harness h("1\n2\n\n");
  recovery_board(h).write(h.board / "QORMGR.DAT");
  h.run();
  EXPECT_EQ(h.state.active_area, 1);
  ASSERT_EQ(h.state.lines.count(), 2);
  // Lines are numbered from 1 and held without their CR LF.
  EXPECT_EQ(h.state.lines.at(1), "DOOM.ZIP Shooter");
  EXPECT_FALSE(exists(h.board / "AREAS/MISSING"));
  EXPECT_NE(line_showing(h.last_prompt(), "The ACTIVE File Area is").find("is: Games"),
            std::string::npos);
}

// At start-up no earlier area exists to fall back on, so declining ends with area 0, which means
// none, and the menu tells the user to choose one.
TEST(Recovery, AtStartUpDecliningLeavesNoAreaActive) {
  Harness h("\n");
  // Replaces the board's last active area 1 by area 2, so the question comes before the first menu
  // and the script's single ENTER answers it.
  recovery_board(h).last_active_area(2).write(h.board / "QORMGR.DAT");
  h.run();
  expect_missing_directory_screen(h.prompt_showing(kMissing), "AREAS\\MISSING\\");
  EXPECT_EQ(h.state.active_area, 0);
  EXPECT_NE(line_showing(h.last_prompt(), "The ACTIVE File Area is").find(" - Use Menu Option 1"),
            std::string::npos);
}

// Area 3 lacks both NONE and NONE\DEEP. One y must make both levels and leave an empty list file
// in the lower one.
TEST(Recovery, ADirectoryWhoseParentIsMissingIsCreatedWithItsParent) {
  Harness h("1\n3\ny\n");
  recovery_board(h).write(h.board / "QORMGR.DAT");
  h.run();
  expect_missing_directory_screen(h.prompt_showing(kMissing), "NONE\\DEEP\\");
  EXPECT_TRUE(std::filesystem::is_directory(h.board / "NONE/DEEP"));
  EXPECT_EQ(read_file(h.board / "NONE/DEEP/FILES.BBS"), "");
  EXPECT_EQ(h.state.active_area, 3);
}

TEST(Recovery, ADirectoryThatCannotBeCreatedSaysWhyAndGivesUpOnce) {
  // After y fails, the last ENTER dismisses the explanation. The five prompts are the menu, the
  // area number, the recovery question, the explanation and the menu again, so the question is not
  // put a second time.
  Harness h("1\n3\ny\n\n");
  recovery_board(h).write(h.board / "QORMGR.DAT");
  // An ordinary file named NONE stands where the parent directory has to go, which makes the
  // creation fail.
  write_file(h.board / "NONE", "a file where the directory would go");
  h.run();
  ASSERT_EQ(h.prompt_count(), 5u);
  expect_missing_directory_screen(h.prompt_showing(kMissing), "NONE\\DEEP\\");
  const screen::Screen& why = h.prompt_showing("could not be created:");
  // The explanation names the directory without its trailing backslash, unlike the recovery screen
  // before it.
  EXPECT_EQ(why.row_trimmed(3), "The subdirectory NONE\\DEEP could not be created:");
  // The row with the reason only has to be filled; its wording is left open.
  EXPECT_NE(why.row_trimmed(4), "");
  EXPECT_EQ(why.row_trimmed(6), "Press ENTER to continue.....");
  EXPECT_EQ(h.state.active_area, 1);
  // The menu is looked for after the explanation, as the one shown before it would match too.
  // row_showing gives 0 when no row has the text.
  EXPECT_NE(row_showing(h.prompt_showing("Enter Selection", why), "Enter Selection"), 0);
}

TEST(Recovery, ADriveThatIsNotReadyCanBeRetriedOnceFixed) {
  Harness h("Y\n");
  std::string floppy = h.board / "floppy";
  // Drive A: is mapped to a folder that does not exist yet, which is what makes the drive count as
  // not ready.
  platform::set_drive_map(platform::DriveMap::parse("A=" + floppy + ";C=/"));
  ConfigBytes b = recovery_board(h);
  b.area("A:\\", "A:\\", "FILES.BBS", "Floppy");
  // Area 4, just added on A:, is the start-up area, so the drive is needed before any menu is
  // shown.
  b.last_active_area(4).write(h.board / "QORMGR.DAT");
  // The callback counts prompts from 0. It makes the folder and its list while the first question
  // stands, so that the Y that answers it finds the drive working.
  h.terminal.on_prompt([&](const screen::Screen&, std::size_t n) {
    if (n == 0) {
      make_dir(floppy);
      write_file(floppy + "/FILES.BBS", "DISK.ZIP on the floppy\r\n");
    }
  });
  h.run();
  // The drive map outlives the harness, so it is set back for later tests. This comes before the
  // ASSERT below, which would leave the test early on failure.
  platform::set_drive_map(platform::DriveMap::from_environment());
  const screen::Screen& s = h.prompt_showing("NOT responding properly.");
  EXPECT_EQ(s.row_trimmed(5), "The Floppy Drive is NOT responding properly.");
  EXPECT_EQ(s.row_trimmed(7), "A:\\");
  EXPECT_EQ(s.row_trimmed(9), "Enter Y if you have corrected the problem or just press ENTER.....");
  // Under the question: where the drive is on this machine, and its map entry.
  EXPECT_EQ(s.row_trimmed(11), "On this machine: " + floppy + "/");
  // The folder exists by now, but the screen was recorded when the question was asked, so it still
  // says that the folder is missing.
  EXPECT_EQ(s.row_trimmed(12), "QORMGR_DRIVES maps A: to " + floppy + ", which does not exist.");
  EXPECT_EQ(h.state.active_area, 4);
  ASSERT_EQ(h.state.lines.count(), 1);
  EXPECT_EQ(h.state.lines.at(1), "DISK.ZIP on the floppy");
}

TEST(Recovery, GivingUpOnANotReadyDriveKeepsTheAreaButNotItsLines) {
  // Option 1, area 4, ENTER to give up, then option 3 and an ENTER for its refusal. Unlike a
  // declined missing directory, this does not bring back the area that was active before.
  Harness h("1\n4\n\n3\n\n");
  platform::set_drive_map(platform::DriveMap::parse("A=" + (h.board / "nofloppy") + ";C=/"));
  ConfigBytes b = recovery_board(h);
  b.area("A:\\", "A:\\", "FILES.BBS", "Floppy");
  b.write(h.board / "QORMGR.DAT");
  h.run();
  platform::set_drive_map(platform::DriveMap::from_environment());
  EXPECT_EQ(h.state.active_area, 4);
  const screen::Screen& refusal = h.prompt_showing("You MUST select a File Area");
  EXPECT_NE(
      line_showing(h.prompt_showing("is: Floppy"), "The ACTIVE File Area is").find("is: Floppy"),
      std::string::npos);
  // The lines in memory are Games', so option 3 must not edit them as the floppy's.
  EXPECT_EQ(refusal.row_trimmed(3), "You MUST select a File Area - Menu Option 1");
}

TEST(ReadStep, TheReadScreenAndTheNoticeForALongFileAfterOption1) {
  Harness h("1\n1\n\n");
  // The board must be set up first, because it writes its own two-line GAMES/FILES.BBS, which the
  // long list below replaces.
  ConfigBytes b = recovery_board(h);
  std::string many;
  // 510 lines are ten more than can be edited: 500 go into the list and the other 10 into kept().
  for (int i = 1; i <= 510; ++i) many += "F" + std::to_string(i) + ".ZIP x\r\n";
  write_file(h.board / "GAMES/FILES.BBS", many);
  // Without a start-up area the file is first read through option 1, where the notice appears.
  b.last_active_area(0).write(h.board / "QORMGR.DAT");
  h.run();
  ASSERT_EQ(h.prompt_count(), 4u);
  const screen::Screen& notice = h.prompt_showing("Only the first 500 lines");
  EXPECT_EQ(notice.row_trimmed(3),
            "Reading the file names and file descriptions from GAMES\\FILES.BBS");
  EXPECT_EQ(notice.row_trimmed(5),
            "Only the first 500 lines of this file can be edited; the other 10 lines");
  EXPECT_EQ(notice.row_trimmed(6), "are kept as they are and written back unchanged.");
  EXPECT_EQ(notice.row_trimmed(8), "Press ENTER to continue.....");
  EXPECT_EQ(h.state.lines.count(), 500);
  EXPECT_EQ(h.state.lines.kept().size(), 10u);
}

TEST(ReadStep, AtStartUpNoNoticeIsShown) {
  Harness h("");
  ConfigBytes b = recovery_board(h);
  write_file(h.board / "GAMES/FILES.BBS", "a.zip one\nb.zip two\n");
  b.write(h.board / "QORMGR.DAT");
  h.run();
  // A single prompt means that start-up went straight to the menu, with nothing to confirm after
  // the list was read.
  ASSERT_EQ(h.prompt_count(), 1u);
  EXPECT_EQ(line_showing(h.last_prompt(), "Enter Selection"),
            std::string(11, ' ') + "Enter Selection or press Function Key F1 to EXIT.....");
}

TEST(ReadStep, TheBasePathGoesInFrontOfAListDirectoryWithoutDrive) {
  Harness h("");
  // The directory exists only below BASE, so the line can be found only if the base path is put in
  // front of GAMES\. recovery_board is not used, as it would make a GAMES directly on the board.
  make_dir(h.board / "BASE/GAMES");
  write_file(h.board / "BASE/GAMES/FILES.BBS", "X.ZIP y\r\n");
  ConfigBytes b;
  b.area_order('N').last_active_area(1).startup_mode(1).base_path("BASE\\");
  b.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games");
  b.write(h.board / "QORMGR.DAT");
  h.run();
  ASSERT_EQ(h.state.lines.count(), 1);
  EXPECT_EQ(h.state.lines.at(1), "X.ZIP y");
}

TEST(WriteBackStep, NothingIsWrittenWhenUnmodifiedAndTheScreenOtherwise) {
  Harness h;
  recovery_board(h).write(h.board / "QORMGR.DAT");
  // The step is run directly through app::run, without start-up, so the areas have to be loaded
  // here before one is made active.
  h.load_configuration();
  h.state.active_area = 1;
  // The list in memory now differs from the file, so an unwanted write would show in the
  // comparison below.
  h.state.lines.append("ONLY.ZIP line");
  EXPECT_EQ(app::run(session::Step::WriteBack, h.state), session::Step::MainMenu);
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), "DOOM.ZIP Shooter\r\nTETRIS.ZIP Blocks\r\n");
  h.state.lines.modified = true;
  h.state.ui.menu_selection = 3;
  EXPECT_EQ(app::run(session::Step::WriteBack, h.state), session::Step::MainMenu);
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), "ONLY.ZIP line\r\n");
  // Writing clears the flag; if it stayed set, the next pass through this step would write the
  // file again.
  EXPECT_FALSE(h.state.lines.modified);
  EXPECT_EQ(h.console.screen().row_trimmed(3),
            "Writing the file names and file descriptions to GAMES\\FILES.BBS");
}

// A base path on a drive that QORMGR_DRIVES does not give: said plainly at
// start-up and in option 1, then the main menu; never the fatal report.
TEST(Recovery, ADriveWithoutAFolderIsSaidPlainlyAtStartUpAndInOption1) {
  // ENTER for the start-up notice, option 1, area 4, ENTER for the second notice, then F1 at the
  // menu, which ends the run with status 0.
  Harness h("\n1\n4\n\n{F1}");
  platform::set_drive_map(platform::DriveMap::parse("C=/"));
  ::setenv("QORMGR_DRIVES", "C=/", 1);
  ConfigBytes b = recovery_board(h);
  b.area("D:\\GAMES\\", "D:\\GAMES\\", "FILES.BBS", "On D");
  b.last_active_area(4).write(h.board / "QORMGR.DAT");
  const int status = h.run();
  ::unsetenv("QORMGR_DRIVES");
  EXPECT_EQ(status, 0);
  // Rows 3 to 6 of both notices, compared whole. The last one quotes the setting made above.
  const std::vector<std::string> notice = {
      "The drive D: has no folder on this machine, so", "D:\\GAMES\\FILES.BBS",
      "cannot be reached.  Add D=/the/folder/of/drive/D to QORMGR_DRIVES",
      "(QORMGR_DRIVES is now \"C=/\") and start the manager again."};
  ASSERT_EQ(h.prompt_count(), 5u);
  const screen::Screen& at_start_up = h.prompt_showing("has no folder on this machine");
  EXPECT_EQ(testing_support::rows_trimmed(at_start_up, 3, 6), notice);
  // Each search starts after the screen found before it, which proves the order: notice, menu,
  // notice, menu.
  const screen::Screen& menu = h.prompt_showing("Enter Selection", at_start_up);
  const screen::Screen& in_option_1 = h.prompt_showing("has no folder on this machine", menu);
  EXPECT_EQ(testing_support::rows_trimmed(in_option_1, 3, 6), notice);
  EXPECT_NE(testing_support::row_showing(h.prompt_showing("Enter Selection", in_option_1),
                                         "Enter Selection"),
            0);
  // Every recorded prompt is searched, so a fatal report in the middle of the run would be noticed
  // as well.
  for (std::size_t i = 0; i < h.prompt_count(); ++i)
    EXPECT_EQ(testing_support::row_showing(h.prompt(i), "ERROR CODE"), 0) << i;
  EXPECT_EQ(h.state.active_area, 0);
  // The variable was removed above, so reading the environment here does not bring the test's C=/
  // back.
  platform::set_drive_map(platform::DriveMap::from_environment());
}

}  // namespace
