// SPDX-License-Identifier: GPL-3.0-or-later
// A board that another manager has open, and what killed runs left behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "app/app_harness.h"
#include "editview/editview_board.h"
#include "platform/board_lock.h"
#include "support/screen_rows.h"
#include "support/small_disk.h"

namespace {

using testing_support::crlf;
using testing_support::EditBoard;
using testing_support::exists;
using testing_support::Harness;
using testing_support::line_showing;
using testing_support::read_file;
using testing_support::row_showing;
using testing_support::two_area_board;
using testing_support::write_file;

// Checks how the manager shares a board with other programs: the lock and its notices, leftovers
// removed at start-up, and descriptions files that change between the manager's read and its
// write. A BoardLock in the test plays the other manager, and on_prompt callbacks play the other
// program, acting while the manager waits at a known prompt. Prompt indexes count from 0, so an
// added or dropped screen shifts both the callbacks and the script keys. Callbacks are set before
// run(), and the files and captured screens are examined after it.
const char* const kNotLockedRow3 =
    "This board cannot be locked, so other QOR File Area Managers and batch runs";
const char* const kNotLockedRow4 =
    "(qormgr merge, qormgr all-files) are NOT kept out while this one runs.";

// The single newline answers the notice, and the script then runs out at the main menu, which
// makes two prompts. The lock is taken before run(), so the manager finds it held at start-up.
TEST(BoardInUse, ASecondManagerShowsTheNoticeAndThenGoesOnAsBefore) {
  Harness h("\n");
  two_area_board().last_active_area(1).startup_mode(1).write(h.board / "QORMGR.DAT");
  platform::BoardLock other_manager(h.board.path());
  ASSERT_EQ(other_manager.try_acquire(), platform::BoardLock::Result::Acquired);
  h.run();
  ASSERT_EQ(h.prompt_count(), 2u);
  const screen::Screen& notice = h.prompt_showing("This board is open in another");
  EXPECT_EQ(notice.row_trimmed(3),
            "This board is open in another QOR File Area Manager right now.");
  EXPECT_EQ(notice.row_trimmed(4),
            "When both change one descriptions file, the later write is refused and its");
  EXPECT_EQ(notice.row_trimmed(5),
            "changes are not saved.  Finish in one of them before changing files.");
  EXPECT_EQ(notice.row_trimmed(7), "Press ENTER to continue.....");
  // Only prompts after the notice are searched, so this proves that the menu follows it. Games is
  // active because last_active_area(1) names the first area.
  EXPECT_NE(line_showing(h.prompt_showing("Enter Selection", notice), "The ACTIVE File Area is")
                .find("The ACTIVE File Area is: Games"),
            std::string::npos);
}

// With an empty script the run stops at its first prompt. That this is the only prompt, and does
// not contain "another", shows that start-up went by without the notice.
TEST(BoardInUse, TheFirstManagerHoldsTheBoardWithoutANotice) {
  Harness h("");
  two_area_board().write(h.board / "QORMGR.DAT");
  h.run();
  ASSERT_EQ(h.prompt_count(), 1u);
  EXPECT_EQ(row_showing(h.prompt(0), "another"), 0);
  // run() has already returned here, yet the lock must still be held: it lasts beyond the run,
  // while the harness is alive.
  platform::BoardLock batch_run(h.board.path());
  EXPECT_EQ(batch_run.try_acquire(), platform::BoardLock::Result::HeldElsewhere);
}

// A leftover is recognised by its whole name: a dot, the name of one of the manager's own files,
// another dot and six letters or digits. ALLFILES.TXT counts as such a file here because the
// configuration names it as the all-files list.
TEST(BoardInUse, StartUpRemovesWhatKilledWritesOfTheManagersOwnFilesLeft) {
  Harness h("");
  two_area_board().all_files_list("ALLFILES.TXT").write(h.board / "QORMGR.DAT");
  const char* leftovers[] = {".QORMGR.DAT.a1B2c3", ".QORMGR.TAG.Zz9Yy8", ".QORMGR.TRP.000000",
                             ".ALLFILES.TXT.kX3mQ0"};
  // Each of these misses the pattern in one way: five characters at the end instead of six, a file
  // that is not the manager's, and no leading dot. They must survive, since they may belong to the
  // sysop.
  const char* others[] = {".QORMGR.DAT.a1B2c", ".NOTES.TXT.a1B2c3", "QORMGR.DAT.a1B2c3"};
  for (const char* name : leftovers) write_file(h.board / name, "half");
  for (const char* name : others) write_file(h.board / name, "mine");
  h.run();
  for (const char* name : leftovers) EXPECT_FALSE(exists(h.board / name)) << name;
  for (const char* name : others) EXPECT_TRUE(exists(h.board / name)) << name;
}

// Each case puts something other than a regular file where the lock file belongs. The manager must
// say why it cannot lock, then go on to the menu instead of stopping.
TEST(BoardInUse, ABoardThatCannotBeLockedIsToldBeforeTheMainMenu) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
    const char* row6;
    // Stays empty for reasons that fit on row 6; only the FIFO case runs on to a second row.
    const char* row7 = "";
  } cases[] = {
      {"link to QORMGR.DAT",
       [](const std::string& p) { ASSERT_EQ(::symlink("QORMGR.DAT", p.c_str()), 0); },
       "The lock file .QORMGR.LCK cannot be used: it is a symbolic link."},
      {"directory", [](const std::string& p) { testing_support::make_dir(p); },
       "The lock file .QORMGR.LCK cannot be used: it is a directory."},
      {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "The lock file .QORMGR.LCK cannot be used:",
       "it is a FIFO (a named pipe), not a regular file."},
      {"link to /dev/null",
       [](const std::string& p) { ASSERT_EQ(::symlink("/dev/null", p.c_str()), 0); },
       "The lock file .QORMGR.LCK cannot be used: it is a symbolic link."},
  };
  // A new harness for each case gives a new board, so no lock file or screen carries over from the
  // case before.
  for (const auto& c : cases) {
    Harness h("\n");
    two_area_board().last_active_area(1).startup_mode(1).write(h.board / "QORMGR.DAT");
    // Taken before the obstacle is made and the manager runs, as the bytes to compare with at the
    // end. In the first case the lock name leads to this very file, so a write through the link
    // would show up here.
    const std::string config = read_file(h.board / "QORMGR.DAT");
    c.make(h.board / platform::kBoardLockFile);
    h.run();
    ASSERT_EQ(h.prompt_count(), 2u) << c.what;
    const screen::Screen& notice = h.prompt_showing(kNotLockedRow3);
    EXPECT_EQ(notice.row_trimmed(3), kNotLockedRow3) << c.what;
    EXPECT_EQ(notice.row_trimmed(4), kNotLockedRow4) << c.what;
    EXPECT_EQ(notice.row_trimmed(6), c.row6) << c.what;
    EXPECT_EQ(notice.row_trimmed(7), c.row7) << c.what;
    EXPECT_NE(line_showing(h.prompt_showing("Enter Selection", notice), "The ACTIVE File Area is")
                  .find("The ACTIVE File Area is: Games"),
              std::string::npos)
        << c.what;
    // The manager's own write of the last active area went to QORMGR.DAT, not
    // through the lock file.
    EXPECT_EQ(read_file(h.board / "QORMGR.DAT"), config) << c.what;
  }
}

// The folder is made read-only so that the lock file cannot be created, while the files already in
// it stay writable. The lock is thus the only one of these files that the manager cannot have.
TEST(BoardInUse, ABoardFolderTheSysopCannotWriteIsToldBeforeTheMainMenu) {
  Harness h("\n");
  two_area_board().write(h.board / "QORMGR.DAT");
  // These must exist before the folder loses its write permission, because nothing can be created
  // in it afterwards. Mode 0666 lets a user other than the owner write them too.
  for (const char* own : {"QORMGR.DAT", "QORMGR.TAG", "QORMGR.TRP", "AREAS/GAMES/FILES.BBS"}) {
    if (!exists(h.board / own)) write_file(h.board / own, "");
    ::chmod((h.board / own).c_str(), 0666);
  }
  ::chmod(h.board.path().c_str(), 0555);
  // Permission bits bind only a user other than root.
  int status = testing_support::in_child(
      [&] {
        // The child has its own copy of the harness, so its prompts never reach the parent. The
        // checks are therefore made inside the child and come back as one result, with status 0
        // when all hold.
        h.run();
        return h.prompt_count() == 2 && h.prompt(0).row_trimmed(3) == kNotLockedRow3 &&
               h.prompt(0).row_trimmed(6) == "The lock file .QORMGR.LCK cannot be used:" &&
               h.prompt(0).row_trimmed(7) ==
                   "it cannot be created or opened (permission denied)." &&
               line_showing(h.prompt(1), "The ACTIVE File Area is")
                       .find("The ACTIVE File Area is") != std::string::npos;
      },
      true);
  ::chmod(h.board.path().c_str(), 0755);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(exists(h.board / platform::kBoardLockFile));
}

// Three newlines give four prompts: the menu (0), the notice (1) and the menu twice more (2 and
// 3). The last one shows that the notice is given once and not at every menu.
TEST(BoardInUse, TheFirstManagerIsToldAtItsNextMainMenuThatASecondOneStarted) {
  Harness h("\n\n\n");
  two_area_board().write(h.board / "QORMGR.DAT");
  h.terminal.on_prompt([&](const screen::Screen&, std::size_t i) {
    if (i != 0) return;
    // A second manager starts while the first shows its main menu.
    platform::BoardLock second(h.board.path());
    // The second lock must fail to acquire first, as there is a holder to tell only when the board
    // is already held. It is destroyed when the callback returns, so the message has to outlast
    // its sender.
    ASSERT_EQ(second.try_acquire(), platform::BoardLock::Result::HeldElsewhere);
    second.tell_holder();
  });
  h.run();
  ASSERT_EQ(h.prompt_count(), 4u);
  const std::string menu = "Enter Selection or press Function Key F1 to EXIT.....";
  auto is_menu = [&](const screen::Screen& s) { return row_showing(s, menu) != 0; };
  EXPECT_TRUE(is_menu(h.prompt(0)));
  const screen::Screen& told = h.prompt_showing("has been started on this board since");
  EXPECT_EQ(told.row_trimmed(3),
            "Another QOR File Area Manager has been started on this board since this one.");
  EXPECT_EQ(told.row_trimmed(4),
            "When both change one descriptions file, the later write is refused and its");
  EXPECT_EQ(told.row_trimmed(7), "Press ENTER to continue.....");
  // Once told, the menu comes back as always.
  EXPECT_TRUE(is_menu(h.prompt(2)));
  EXPECT_TRUE(is_menu(h.prompt(3)));
}

// An edit of line 1 in option 3, then F1 twice: the browser is prompt 5, the
// jump screen prompt 6, and the write-back follows.
const char* const kEditThenLeave = "3\n1\n\nedited here\n\n{F1}{F1}";

// The other program writes at prompt 5, when the edit is made but not yet on disk. The manager
// must notice this at write-back, leave the file alone and put its own version under the next free
// number, here 002 because 001 is taken.
TEST(ChangedFiles, AnotherProgramsWriteStaysAndTheSysopsEditIsKeptBesideIt) {
  Harness h(std::string(kEditThenLeave) + "\n");
  EditBoard{{"FOO.ZIP A game", "BAR.ZIP Another"}}.write(h);
  // An earlier kept version is never replaced.
  write_file(h.board / "GAMES/QORMGRED.001", "older");
  const std::string theirs = crlf({"FOO.ZIP A game", "BAR.ZIP Another", "NEW.ZIP Merged there"});
  h.terminal.on_prompt([&](const screen::Screen&, std::size_t i) {
    if (i == 5) write_file(h.board / "GAMES/FILES.BBS", theirs);
  });
  h.run();
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), theirs);
  EXPECT_EQ(read_file(h.board / "GAMES/QORMGRED.001"), "older");
  EXPECT_EQ(read_file(h.board / "GAMES/QORMGRED.002"),
            crlf({"FOO.ZIP edited here", "BAR.ZIP Another"}));
  // Prompts 0 to 6 take the edit and the two F1 keys, 7 is the notice answered by the added
  // newline, and 8 is the menu where the script ends.
  ASSERT_EQ(h.prompt_count(), 9u);
  const screen::Screen& kept = h.prompt_showing("was changed by another program");
  EXPECT_EQ(testing_support::rows_trimmed(kept, 3, 9),
            (std::vector<std::string>{
                "The file GAMES\\FILES.BBS",
                "was changed by another program after it was read here, so it has NOT been",
                "overwritten.  The changes made here are kept in GAMES\\QORMGRED.002",
                "(option 9, then TYPE GAMES\\QORMGRED.002)",
                "and the file as the other program left it is read again now.", "",
                "Press ENTER to continue....."}));
  h.prompt_showing("Enter Selection", kept);
  // The lines in memory now come from the other program's file: three of them, numbered from 1,
  // and not marked as modified. Otherwise a later write could put the refused edit over that file.
  ASSERT_EQ(h.state.lines.count(), 3);
  EXPECT_EQ(h.state.lines.at(3), "NEW.ZIP Merged there");
  EXPECT_FALSE(h.state.lines.modified);
}

// A new modification time, or even a new file under the same name, is no conflict while the bytes
// are the same. The check must come down to the contents, or a harmless save elsewhere would block
// the edit.
TEST(ChangedFiles, AFileOnlyTouchedMeanwhileTakesTheEditWithoutANotice) {
  Harness h(std::string(kEditThenLeave) + "\n");
  EditBoard{{"FOO.ZIP A game", "BAR.ZIP Another"}}.write(h);
  const std::string path = h.board / "GAMES/FILES.BBS";
  h.terminal.on_prompt([&](const screen::Screen&, std::size_t i) {
    if (i != 5) return;
    // touch, and a copy of the same bytes put in its place (an editor's save)
    timespec later[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    const std::string same = read_file(path);
    // Writing a second file and renaming it over the first gives the path a different inode with
    // equal contents, which the touch alone would not do.
    write_file(path + ".new", same);
    ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
  });
  h.run();
  EXPECT_EQ(read_file(path), crlf({"FOO.ZIP edited here", "BAR.ZIP Another"}));
  for (const screen::Screen& s : h.terminal.prompts())
    EXPECT_EQ(row_showing(s, "was changed by another program"), 0);
  // No QORMGRED file and no temporary file may remain, so the edit went straight into FILES.BBS.
  EXPECT_EQ(testing_support::names_in(h.board / "GAMES"), std::vector<std::string>{"FILES.BBS"});
}

// The reverse of the touched file: size, inode and modification time all stay the same while one
// byte differs. A check that trusts those three would overwrite the other program's change.
TEST(ChangedFiles, ABigFileEditedInPlaceWithItsTimePutBackIsNotOverwritten) {
  Harness h(std::string(kEditThenLeave) + "\n");
  // Over 2 MiB: the first 500 lines are edited, the rest kept.
  std::vector<std::string> lines{"FOO.ZIP A game"};
  // Numbers run from 1 to 29999, and a line with a five-digit number takes 73 bytes with its CRLF.
  // The whole file comes to 2,178,837 bytes, just above the 2,097,152 of 2 MiB.
  while (lines.size() < 30000)
    lines.push_back("F" + std::to_string(lines.size()) + ".ZIP " + std::string(60, 'x'));
  EditBoard{lines}.write(h);
  const std::string path = h.board / "GAMES/FILES.BBS";
  std::string theirs;
  h.terminal.on_prompt([&](const screen::Screen&, std::size_t i) {
    if (i != 5) return;
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    theirs = read_file(path);
    // Counting back from the end, the last two bytes are CR and LF, so the fifth from the end is
    // one of the x's of the last line. The line structure stays intact.
    theirs[theirs.size() - 5] = 'y';  // same size, one byte other, in place
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(
        ::pwrite(fd, theirs.data() + theirs.size() - 5, 1, static_cast<off_t>(theirs.size() - 5)),
        1);
    ::close(fd);
    // Puts back the access and modification times read before the write. The inode's change time
    // cannot be set this way and still moves on.
    timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  });
  h.run();
  // `theirs` is filled only inside the callback, so this also proves that the callback ran to that
  // point.
  ASSERT_GT(theirs.size(), 2u << 20);
  EXPECT_EQ(read_file(path), theirs);
  const std::string kept = read_file(h.board / "GAMES/QORMGRED.001");
  EXPECT_EQ(kept.substr(0, 21), "FOO.ZIP edited here\r\n");
  // "edited here" has 11 characters and "A game" has 6, so the kept version is 5 bytes longer than
  // the file. This shows that the lines beyond the edited part were kept as well.
  EXPECT_EQ(kept.size(),
            theirs.size() + std::string("edited here").size() - std::string("A game").size());
}

// The hang-up arrives at prompt 5 in place of the F1 keys, with the edit still unsaved. Leaving
// this way must obey the same rule as a normal write-back: the changed file stays and the edit
// goes into QORMGRED.001.
TEST(ChangedFiles, AHangUpWritesNotOverAFileAnotherProgramChangedAndKeepsTheEdit) {
  Harness h("3\n1\n\nedited here\n\n{HUP}");
  EditBoard{{"FOO.ZIP A game"}}.write(h);
  const std::string theirs = crlf({"FOO.ZIP A game", "NEW.ZIP Merged there"});
  h.terminal.on_prompt([&](const screen::Screen&, std::size_t i) {
    if (i == 5) write_file(h.board / "GAMES/FILES.BBS", theirs);
  });
  // SIGHUP is 1, so the status is 129. The harness returns -1 for a script that ran out, so the
  // two endings cannot be confused.
  EXPECT_EQ(h.run(), 128 + SIGHUP);
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), theirs);
  EXPECT_EQ(read_file(h.board / "GAMES/QORMGRED.001"), crlf({"FOO.ZIP edited here"}));
}

// The script has no newline to spare for a notice. If the manager took its own first write for a
// stranger's, the notice would swallow the keys meant for the menu and the second edit would go
// astray.
TEST(ChangedFiles, WritesOfAFileNobodyElseTouchedGoThroughOneAfterAnother) {
  // Two edits, each written back: the second write knows the file the first made.
  Harness h(std::string(kEditThenLeave) + "3\n2\n\nedited again\n\n{F1}{F1}");
  EditBoard{{"FOO.ZIP A game", "BAR.ZIP Another"}}.write(h);
  h.run();
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"),
            crlf({"FOO.ZIP edited here", "BAR.ZIP edited again"}));
  for (const screen::Screen& s : h.terminal.prompts())
    EXPECT_EQ(row_showing(s, "was changed by another program"), 0);
}

// Games (alphabetical) with GAME.ZIP and OTHER.ZIP, Utils with TOOL.ZIP, its
// new files placed where the sysop chooses: a move of line 1 to Utils.
void two_areas_for_a_move(Harness& h) {
  // The directories come first, as the files below are written into them. Each ZIP has its own
  // contents, so a test can tell which file arrived where.
  testing_support::make_dir(h.board / "GAMES");
  testing_support::make_dir(h.board / "UTILS");
  write_file(h.board / "GAMES/FILES.BBS", crlf({"GAME.ZIP A game", "OTHER.ZIP Another"}));
  write_file(h.board / "GAMES/GAME.ZIP", "game");
  write_file(h.board / "GAMES/OTHER.ZIP", "other");
  write_file(h.board / "UTILS/FILES.BBS", crlf({"TOOL.ZIP A tool"}));
  write_file(h.board / "UTILS/TOOL.ZIP", "tool");
  testing_support::ConfigBytes b;
  b.area_order('N').board_name("Board").sysop_name("Sysop").last_active_area(1).startup_mode(1);
  // The order of these calls numbers the areas: Games is 1, the active area at the start, and
  // Utils is 2, which the scripts type as the destination.
  b.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', 'A');
  b.area("UTILS\\", "UTILS\\", "FILES.BBS", "Utils", 'Y', 'B');
  b.write(h.board / "QORMGR.DAT");
}

TEST(ChangedFiles, AMovedLineIsMergedIntoTheDestinationAsAnotherProgramLeftIt) {
  // Prompt 4 is the destination's placement screen.
  Harness h("5\n1\n2\nY\n2\n\n2\n");
  two_areas_for_a_move(h);
  const std::string theirs = crlf({"TOOL.ZIP A tool", "NEW.ZIP Came meanwhile"});
  h.terminal.on_prompt([&](const screen::Screen&, std::size_t i) {
    if (i == 4) write_file(h.board / "UTILS/FILES.BBS", theirs);
  });
  h.run();
  ASSERT_GE(h.prompt_count(), 7u);
  const screen::Screen& notice = h.prompt_showing("The moved line is now merged into the file");
  EXPECT_EQ(notice.row_trimmed(3), "The file UTILS\\FILES.BBS");
  EXPECT_EQ(notice.row_trimmed(5),
            "overwritten.  The moved line is now merged into the file as it is.");
  // The placement screen again, on the file as it is now; then the write.
  EXPECT_EQ(read_file(h.board / "UTILS/FILES.BBS"),
            crlf({"TOOL.ZIP A tool", "GAME.ZIP A game", "NEW.ZIP Came meanwhile"}));
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf({"OTHER.ZIP Another"}));
  EXPECT_EQ(read_file(h.board / "UTILS/GAME.ZIP"), "game");
}

// Here the source changes, not the destination. Its write is refused, so GAME.ZIP stays listed in
// Games and is listed in Utils too: a line in both places is accepted, a lost one is not.
TEST(ChangedFiles, ASourceChangedMeanwhileKeepsItsLinesAndTheMovedLineStillArrives) {
  // Prompt 3 is the question whether to delete the file from the source.
  Harness h("5\n1\n2\nY\n\n2\n");
  two_areas_for_a_move(h);
  const std::string theirs =
      crlf({"GAME.ZIP A game", "OTHER.ZIP Another", "LATE.ZIP Written meanwhile"});
  h.terminal.on_prompt([&](const screen::Screen&, std::size_t i) {
    if (i == 3) write_file(h.board / "GAMES/FILES.BBS", theirs);
  });
  h.run();
  ASSERT_GE(h.prompt_count(), 5u);
  const screen::Screen& notice = h.prompt_showing("still holds the moved line.");
  EXPECT_EQ(notice.row_trimmed(3), "The file GAMES\\FILES.BBS");
  EXPECT_EQ(notice.row_trimmed(5), "overwritten and still holds the moved line.");
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), theirs);
  EXPECT_EQ(read_file(h.board / "UTILS/FILES.BBS"), crlf({"TOOL.ZIP A tool", "GAME.ZIP A game"}));
  // Back in the source's browser, which shows the file as it is on disk.
  EXPECT_EQ(h.state.active_area, 1);
  EXPECT_EQ(h.state.lines.count(), 3);
}

// NEW.ZIP lies in the directory but is missing from FILES.BBS, so the merge has a line to add. The
// tag in QORMGR.TAG matches "--- Shooters", which brings up the refusal to sort that the callback
// waits for.
TEST(ChangedFiles, AMergeOfOptionFourWritesNotOverAFileChangedWhileItWasShown) {
  Harness h("4\n\n\n");
  testing_support::make_dir(h.board / "GAMES");
  write_file(h.board / "GAMES/FILES.BBS", crlf({"--- Shooters", "GAME.ZIP A game"}));
  write_file(h.board / "GAMES/GAME.ZIP", "game");
  write_file(h.board / "GAMES/NEW.ZIP", "new");
  write_file(h.board / "QORMGR.TAG", crlf({"---"}));
  testing_support::ConfigBytes b;
  b.area_order('N').board_name("Board").sysop_name("Sysop").last_active_area(1).startup_mode(1);
  b.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', 'A');
  b.write(h.board / "QORMGR.DAT");
  const std::string theirs = crlf({"--- Shooters", "GAME.ZIP A game", "HAND.ZIP Typed there"});
  // The callback looks for a screen's text and not for an index, so this flag limits it to one
  // write and later proves that the screen appeared.
  bool changed = false;
  h.terminal.on_prompt([&](const screen::Screen& s, std::size_t) {
    // The refusal to sort comes between the merge's read and its write.
    if (!changed && row_showing(s, "A COMMENT LINE TAG") != 0) {
      write_file(h.board / "GAMES/FILES.BBS", theirs);
      changed = true;
    }
  });
  h.run();
  ASSERT_TRUE(changed);
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), theirs);
  bool told = false;
  for (const screen::Screen& s : h.terminal.prompts())
    told = told || row_showing(s, "was changed by another program") != 0;
  EXPECT_TRUE(told);
  EXPECT_NE(row_showing(h.last_prompt(), "Enter Selection"), 0);
  // Three lines are those of the other program's file, HAND.ZIP included, so the list in memory
  // was read again after the refused write.
  EXPECT_EQ(h.state.lines.count(), 3);
  EXPECT_FALSE(exists(h.board / "GAMES/QORMGRTM.TMP"));
}

}  // namespace
