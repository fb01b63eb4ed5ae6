// SPDX-License-Identifier: GPL-3.0-or-later
// qormgr's batch commands as processes on real boards.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include <unistd.h>

#include "app/app_harness.h"
#include "batch/batch_board.h"
#include "platform/board_lock.h"
#include "platform/dos_names.h"
#include "support/archive_maker.h"

namespace {

using namespace testing_support;

// Whether a process other than this one has the file open.
bool open_in_another_process(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The links under /proc show resolved paths, so the name is resolved before comparing. A file
  // that does not exist yet counts as not open, which lets a caller go on polling.
  const fs::path target = fs::canonical(path, ec);
  if (ec) return false;
  const std::string self = std::to_string(::getpid());
  for (const auto& process : fs::directory_iterator("/proc", ec)) {
    const std::string pid = process.path().filename().string();
    // The test process is left out because it may hold the same file open itself. Entries of /proc
    // whose names are not all digits are no processes.
    if (pid == self || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    try {
      std::error_code denied;
      // A process whose fd directory may not be read gives an empty loop through the error code.
      // Stepping to the next entry can still throw, which is why the loop stands in a try block.
      for (const auto& fd : fs::directory_iterator(process.path() / "fd", denied)) {
        std::error_code gone;
        // A descriptor closed in the meantime makes read_symlink return an empty path, which can't
        // equal the resolved target.
        if (fs::read_symlink(fd.path(), gone) == target) return true;
      }
    } catch (const fs::filesystem_error&) {
      // The process ended while its files were looked at.
    }
  }
  return false;
}

// In the record order of four_areas, so that area number n has its directory at index n - 1.
const char* const kDirs[] = {"GAMES", "UTILS", "TEXTS", "MISC"};

// The pointer to --help that ends every usage error of the command line.
const std::string kTry = "Try 'qormgr --help' for more information.\n";

// The comparison is of whole file contents, so line ends count as much as the text.
std::string bbs(const std::string& dir, const std::string& area) {
  return read_file(dir + "/" + area + "/FILES.BBS");
}

// Runs the batch merge once over all four areas, then drives the manager's own option 4 on a fresh
// board for each area, and expects the same descriptions file from both.
TEST(BatchMerge, EveryAreaGetsWhatOption4WritesForIt) {
  TempDir batch_board(false);
  write_batch_board(batch_board.path(), four_areas());
  Ran r = run_qormgr(batch_board.path(), {"merge", "--all"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Games lists DOOM.ZIP already, so ARCADE.ZIP and CHESS.ARJ are its 2 new names. In Utilities
  // only PKZIP.EXE counts, as the trap line keeps FILES.BAK out. The line removed from Misc is its
  // empty one.
  EXPECT_EQ(r.out,
            "Games: 2 names added, 0 lines removed, not sorted (it holds a comment line), written\n"
            "Utilities: 1 name added, 0 lines removed, written\n"
            "Texts: 1 name added, 0 lines removed, written\n"
            "Misc: 1 name added, 1 line removed, written\n");

  for (int area = 1; area <= 4; ++area) {
    // Option 1 makes the area active, option 4 merges it; Enter passes the
    // comment-line notice.
    Harness h("1\n" + std::to_string(area) + "\n4\n\n");
    // The harness gets its keys when it is made, but the board has to be on disk before run()
    // starts the manager.
    write_batch_board(h.board.path(), four_areas());
    h.run();
    const std::string dir = kDirs[area - 1];
    EXPECT_EQ(bbs(batch_board.path(), dir), bbs(h.board.path(), dir)) << dir;
    EXPECT_FALSE(exists(batch_board / (dir + "/QORMGRTM.TMP")));
  }
  // Pins one result literally, since the comparison above would also pass if both ways were wrong
  // alike. The empty line is gone, and Z.ZIP keeps its entry although no such file is on disk.
  EXPECT_EQ(bbs(batch_board.path(), "MISC"), crlf({"A.ZIP", "B.ZIP b", "Z.ZIP z"}));
}

TEST(BatchMerge, AreasByNumberOrNameAndAgainUnchanged) {
  TempDir board(false);
  write_batch_board(board.path(), four_areas());
  // A name matches whatever its case and trailing spaces, and a number picks the area by its
  // record. The results come in the order of the arguments, so Misc stands before Utilities.
  Ran r = run_qormgr(board.path(), {"merge", "misc  ", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Misc: 1 name added, 1 line removed, written\n"
            "Utilities: 1 name added, 0 lines removed, written\n");
  EXPECT_EQ(bbs(board.path(), "GAMES"),
            crlf({"--- Games ---", "DOOM.ZIP The shooter", "ZORK.ZIP gone from disk"}));
  // The first merge left nothing to add or remove, so a second one reports the file as unchanged.
  r = run_qormgr(board.path(), {"merge", "Misc"});
  EXPECT_EQ(r.out, "Misc: 0 names added, 0 lines removed, unchanged\n");
}

// Every file of a board but the lock, which a real run leaves behind.
std::map<std::string, std::string> board_files(const std::string& dir) {
  auto files = snapshot(dir);
  // Erasing a name that is not there does nothing, so this also serves for a board on which no
  // real run took place.
  files.erase(".QORMGR.LCK");
  return files;
}

TEST(BatchMerge, ADryRunChangesNothingAndPatchInTheBoardGivesTheRealResult) {
  TempDir board(false);
  write_batch_board(board.path(), four_areas());
  // One descriptions file without CR LF at its end, one that does not exist.
  write_file(board / "MISC/FILES.BBS", "B.ZIP b\r\nZ.ZIP z");
  // With no old file to compare, the dry run has to name /dev/null as the old side, from which
  // patch creates TEXTS/FILES.BBS.
  std::filesystem::remove(board / "TEXTS/FILES.BBS");
  // Both copies are taken before any run: one gets the real merge, the other only the diff, and
  // they have to end up alike.
  TempDir expected(false), patched(false);
  for (const TempDir* copy : {&expected, &patched})
    for (const auto& e : std::filesystem::directory_iterator(board.path()))
      std::filesystem::copy(e.path(), *copy / e.path().filename().string(),
                            std::filesystem::copy_options::recursive);

  const auto before = snapshot(board.path());
  Ran dry = run_qormgr(board.path(), {"merge", "--all", "--dry-run"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.err, "");
  // Compares the full snapshot and not board_files, so that even a lock file left by the dry run
  // would fail the test.
  EXPECT_EQ(snapshot(board.path()), before);
  // Each file is named from the board's directory, with "/".
  for (const char* header : {"--- GAMES/FILES.BBS\n", "+++ UTILS/FILES.BBS\n",
                             "--- /dev/null\n+++ TEXTS/FILES.BBS\n", "--- MISC/FILES.BBS\n"})
    EXPECT_NE(dry.out.find(header), std::string::npos) << header << dry.out;

  Ran real = run_qormgr(expected.path(), {"merge", "--all"});
  ASSERT_EQ(real.status, 0) << real.err;
  write_file(patched / ".diff", dry.out);
  // With -p0 patch uses the names in the diff as they stand, relative to the board, which is why
  // the command changes into the board first.
  std::string cmd = "cd " + patched.path() + " && patch -p0 -s < .diff > .patch-output 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << read_file(patched / ".patch-output") << dry.out;
  // The two helper files go before the comparison, because the snapshot would count them as part
  // of the board.
  std::filesystem::remove(patched / ".diff");
  std::filesystem::remove(patched / ".patch-output");
  EXPECT_EQ(board_files(patched.path()), board_files(expected.path())) << dry.out;
}

TEST(BatchMerge, EntriesOfSeveralLinesStayWholeInTheRealAndTheDryRun) {
  // Lines that begin with a space or tab belong to the name above them and move with it: in the
  // first case Z.ZIP goes from first to last with both of its lines. In the second, the two
  // leading lines belong to no entry, so the new N.ZIP goes below them and above O.ZIP.
  const struct {
    char placement;
    std::vector<std::string> files, before, after;
  } cases[] = {
      {'A',
       {"A.ZIP", "N.ZIP", "Z.ZIP"},
       {"Z.ZIP z", " z two", "\tz three", "A.ZIP a", " Shareware", "B.ZIP b", " Shareware"},
       {"A.ZIP a", " Shareware", "B.ZIP b", " Shareware", "N.ZIP", "Z.ZIP z", " z two",
        "\tz three"}},
      {' ',
       {"N.ZIP", "O.ZIP"},
       {" CD-ROM header", " ----", "O.ZIP o", " o two"},
       {" CD-ROM header", " ----", "N.ZIP", "O.ZIP o", " o two"}},
  };
  for (const auto& c : cases) {
    // The real run rewrites its descriptions file, so the dry run needs a second board still in
    // the state of c.before.
    TempDir board(false), dry_board(false);
    for (TempDir* b : {&board, &dry_board})
      write_batch_board(b->path(), {{"GAMES", "Games", c.placement, c.files, c.before}});
    Ran real = run_qormgr(board.path(), {"merge", "1"});
    ASSERT_EQ(real.status, 0) << real.err;
    EXPECT_EQ(bbs(board.path(), "GAMES"), crlf(c.after)) << c.placement;
    Ran dry = run_qormgr(dry_board.path(), {"merge", "1", "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err;
    TempDir work(false);
    const std::string file = work / "FILES.BBS";
    write_file(file, crlf(c.before));
    write_file(work / "diff", dry.out);
    // The file to patch is given on the command line, so the path in the diff's header does not
    // matter here. --binary keeps patch from altering the CR LF line ends.
    std::string cmd = "patch -s --binary " + file + " < " + (work / "diff") + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << dry.out;
    EXPECT_EQ(read_file(file), crlf(c.after)) << c.placement << "\n" << dry.out;
  }
}

TEST(BatchMerge, AFileOfLfLineEndsKeepsThemAsOption4Does) {
  const std::string lf_file = "Z.ZIP z\nB.ZIP b\n";
  TempDir board(false);
  write_batch_board(board.path(), four_areas());
  // Replaces the file that write_batch_board has just written with CR LF line ends.
  write_file(board / "MISC/FILES.BBS", lf_file);
  Ran r = run_qormgr(board.path(), {"merge", "Misc"});
  EXPECT_EQ(r.status, 0) << r.err;

  // Option 1 and area 4 make Misc active, then option 4 merges it. No further Enter is needed, as
  // Misc holds no comment line.
  Harness h("1\n4\n4\n");
  write_batch_board(h.board.path(), four_areas());
  write_file(h.board / "MISC/FILES.BBS", lf_file);
  h.run();
  EXPECT_EQ(bbs(board.path(), "MISC"), bbs(h.board.path(), "MISC"));
  // The added A.ZIP takes the LF of the lines around it. Z.ZIP stays before B.ZIP, since this
  // placement puts new names in front without sorting the rest.
  EXPECT_EQ(bbs(board.path(), "MISC"), "A.ZIP\nZ.ZIP z\nB.ZIP b\n");
}

TEST(BatchMerge, MissingDirectoriesAreSkippedOrCreated) {
  TempDir board(false);
  auto areas = four_areas();
  write_batch_board(board.path(), areas);
  std::filesystem::remove_all(board / "UTILS");
  // The skipped area turns the exit status into 1, but the run goes on and still merges Misc.
  Ran r = run_qormgr(board.path(), {"merge", "Utilities", "Misc"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "qormgr: Utilities: the files directory UTILS\\ does not exist; skipped "
            "(--create-dirs creates it)\n");
  EXPECT_EQ(r.out, "Misc: 1 name added, 1 line removed, written\n");
  EXPECT_FALSE(exists(board / "UTILS"));

  r = run_qormgr(board.path(), {"merge", "Utilities", "--create-dirs"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_directory(board / "UTILS"));
  // The directory was made anew and holds no files to list, so there is nothing to read back.
  EXPECT_EQ(bbs(board.path(), "UTILS"), "");

  // A list directory of its own that is missing: the area is skipped before
  // anything is written in its files directory, whose time stays.
  TempDir apart(false);
  areas = four_areas();
  areas[3].list_dir = "MISCLIST";
  write_batch_board(apart.path(), areas);
  // Making or removing an entry changes a directory's time. An equal time afterwards therefore
  // shows that not even a temporary listing was made there for a moment.
  const auto before = std::filesystem::last_write_time(apart / "MISC");
  r = run_qormgr(apart.path(), {"merge", "Misc"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Misc: the list directory MISCLIST\\ does not exist"), std::string::npos)
      << r.err;
  EXPECT_EQ(std::filesystem::last_write_time(apart / "MISC"), before);
}

// A run without a screen that gives up on an area takes its listing file
// away again; one left by an interrupted run is never listed as a new file.
TEST(BatchMerge, AnAreaGivenUpLeavesNoListingBehind) {
  for (char placement : {'A', 'E', 'B'}) {
    SCOPED_TRACE(placement);
    TempDir board(false);
    // The list directory is set but not made by write_batch_board, so the first run has to give
    // the area up and the second, with --create-dirs, can merge it.
    AreaSpec area{"NEW", "New", placement, {"GAME.ZIP"}, {}};
    area.list_dir = "LISTS";
    write_batch_board(board.path(), {area});
    Ran r = run_qormgr(board.path(), {"merge", "New"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "qormgr: New: the list directory LISTS\\ does not exist; skipped "
              "(--create-dirs creates it)\n");
    EXPECT_FALSE(exists(board / "NEW/QORMGRTM.TMP"));

    // Plays the listing left by an interrupted run. It names OLD.ZIP, which is not on disk, so the
    // merged file would show that name if the old listing were used; the result may hold GAME.ZIP
    // alone.
    write_file(board / "NEW/QORMGRTM.TMP", "GAME.ZIP\r\nOLD.ZIP\r\n");
    r = run_qormgr(board.path(), {"merge", "New", "--create-dirs"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(board / "LISTS/FILES.BBS"), crlf({"GAME.ZIP"}));
    EXPECT_FALSE(exists(board / "NEW/QORMGRTM.TMP"));
  }
}

// Two files whose names differ only in case are two entries, each under the
// name that reaches it; a check then finds each file and each entry, and
// tells that DOS programs of their own may take the two for one.
TEST(BatchMerge, NamesThatDifferOnlyInCaseAreMergedUnderNamesOfTheirOwn) {
  TempDir board(false);
  write_batch_board(board.path(), {{"NEW", "New", 'A', {"GAME.ZIP"}, {}}});
  // Needs a file system that tells upper from lower case; elsewhere this would overwrite GAME.ZIP
  // and leave a single file.
  write_file(board / "NEW/game.zip", "the other game");
  Ran r = run_qormgr(board.path(), {"merge", "New"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "New: 2 names added, 0 lines removed, sorted, written\n");
  // The alias comes from the same platform function and the pair is sorted here, so the test does
  // not depend on how the alias is spelled or on which name sorts first.
  const std::string alias = platform::alias_name("game.zip").text();
  std::vector<std::string> expected = {"GAME.ZIP", alias};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(bbs(board.path(), "NEW"), crlf(expected));
  // The clash is the single finding: neither file is reported as unlisted and neither entry as
  // missing. One finding is enough for exit status 1.
  r = run_qormgr(board.path(), {"check", "New"});
  EXPECT_EQ(r.out, "New: clash: GAME.ZIP (GAME.ZIP, game.zip)\nNew: 1 finding\n");
  EXPECT_EQ(r.status, 1) << r.err;
}

TEST(BatchMerge, DescriptionsFromArchivesFollowTheBoardUnlessTheRunSaysOtherwise) {
  TempDir board(false);
  // OLD.ZIP has an entry but no file. It stays in every result and is not among the 3 names added,
  // which are BROKEN.ZIP, GAME.ZIP and OLD.ZOO.
  write_batch_board(board.path(), {{"NEW", "New", 'A', {}, {"OLD.ZIP Old one"}}});
  make_archive(board / "NEW/GAME.ZIP", ArchiveForm::Zip,
               {{"FILE_ID.DIZ", "A fine\r\ngame\r\n"}, {"GAME.EXE", "MZ"}});
  write_file(board / "NEW/BROKEN.ZIP", "PK\x03\x04 cut short");
  // The length of 20 is given because the text holds zero bytes: 17 characters, then \x1a and two
  // zeros. Without it the string would end at the first zero.
  write_file(board / "NEW/OLD.ZOO", std::string("ZOO 2.10 Archive.\x1a\0\0", 20) +
                                        "\xdc\xa7\xc4\xfd" + std::string(100, '\x07'));
  const std::string plain = crlf({"BROKEN.ZIP", "GAME.ZIP", "OLD.ZIP Old one", "OLD.ZOO"});
  // The name padded as hand entry pads it, then the archive's text.
  const std::string described =
      crlf({"BROKEN.ZIP", "GAME.ZIP    A fine game", "OLD.ZIP Old one", "OLD.ZOO"});
  // The DIZ's second line as a continuation line, which the sort keeps
  // under its entry.
  const std::string as_lines =
      crlf({"BROKEN.ZIP", "GAME.ZIP    A fine", "            game", "OLD.ZIP Old one", "OLD.ZOO"});
  // An archive that can't be read costs only its description and a note on stderr; its name is
  // still added and the exit status stays 0.
  const std::string notes =
      "qormgr: New: BROKEN.ZIP: no description: damaged archive\n"
      "qormgr: New: OLD.ZOO: no description: ZOO archives are not read\n";
  struct Case {
    const char* setting;  // the settings file, or nullptr for none
    std::vector<std::string> args;
    std::string after;
  };
  // A command-line option wins over the settings file: --no-diz beats diz_descriptions=yes, and
  // --diz-layout=joined beats diz_layout=lines. With neither option nor setting, the names are
  // added bare.
  const Case cases[] = {
      {nullptr, {"merge", "New"}, plain},
      {nullptr, {"merge", "New", "--diz"}, described},
      {"diz_descriptions=yes\r\n", {"merge", "New"}, described},
      {"diz_descriptions=yes\r\n", {"merge", "New", "--no-diz"}, plain},
      {"diz_descriptions=yes\r\ndiz_layout=lines\r\n", {"merge", "New"}, as_lines},
      {"diz_descriptions=yes\r\ndiz_layout=lines\r\n",
       {"merge", "New", "--diz-layout=joined"},
       described},
      {nullptr, {"merge", "New", "--diz", "--diz-layout", "lines"}, as_lines},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    // The cases share one board, so each starts by putting back the descriptions file and the
    // settings. Otherwise the second case would find the names already listed and add none.
    write_file(board / "NEW/FILES.BBS", crlf({"OLD.ZIP Old one"}));
    std::filesystem::remove(board / ".qormgr.ini");
    if (c.setting) write_file(board / ".qormgr.ini", c.setting);
    Ran r = run_qormgr(board.path(), c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(bbs(board.path(), "NEW"), c.after);
    // One short line whatever the notes; each new file is one name, however
    // many lines its description has.
    EXPECT_EQ(r.out, "New: 3 names added, 0 lines removed, sorted, written\n");
    // The notes are expected just where descriptions were asked for, which is where the result
    // differs from the plain list.
    EXPECT_EQ(r.err, c.after != plain ? notes : "");
  }
}

TEST(BatchCommands, UsageAndConfigurationErrorsWriteNothing) {
  TempDir board(false);
  write_batch_board(board.path(), four_areas());
  // Taken before any run, so a file that a refused command created, the lock included, would show
  // in the comparison after the loop.
  const auto before = snapshot(board.path());
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // An area that the board does not have is treated like a mistyped option: exit status 2, nothing
  // on stdout, and the pointer to --help after the message.
  const Case cases[] = {
      {{"merge", "Nowhere"}, 2, "qormgr: no file area 'Nowhere' on this board\n" + kTry},
      {{"merge", "9"}, 2, "qormgr: no file area '9' on this board\n" + kTry},
      {{"merge"}, 2, "qormgr: name at least one area, or give '--all'\n" + kTry},
      {{"merge", "--all", "Misc"}, 2, "qormgr: name areas or give '--all', not both\n" + kTry},
      {{"merge", "--bogus"}, 2, "qormgr: merge: unrecognized option '--bogus'\n" + kTry},
      {{"merge", "--all", "--wait", "x"},
       2,
       "qormgr: option '--wait' takes a number of seconds from 0 to 86400, not 'x'\n" + kTry},
      {{"merge", "--all", "--wait"}, 2, "qormgr: merge: option '--wait' needs a value\n" + kTry},
      {{"merge", "--all", "--dry-run=yes"},
       2,
       "qormgr: merge: option '--dry-run' takes no value\n" + kTry},
      {{"merge", "--all", "--diz-layout=rows"},
       2,
       "qormgr: option '--diz-layout' takes joined or lines, not 'rows'\n" + kTry},
      {{"merge", "-n", "--all"}, 2, "qormgr: merge: invalid option -- 'n'\n" + kTry},
      {{"all-files", "Misc"}, 2, "qormgr: all-files takes no areas: 'Misc'\n" + kTry},
      {{"check", "--dry-run"}, 2, "qormgr: check: unrecognized option '--dry-run'\n" + kTry},
  };
  for (const Case& c : cases) {
    Ran r = run_qormgr(board.path(), c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(snapshot(board.path()), before);

  // A directory without a configuration is refused, and the run must not create QORMGR.DAT there.
  TempDir empty(false);
  Ran r = run_qormgr(empty.path(), {"merge", "--all"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no QORMGR.DAT"), std::string::npos);
  EXPECT_FALSE(exists(empty / "QORMGR.DAT"));

  // Here QORMGR.DAT exists but its setup flag is blank, which has to give a message of its own and
  // not the one for a missing file.
  ConfigBytes unfinished;
  unfinished.setup_flag(' ');
  unfinished.write(empty / "QORMGR.DAT");
  r = run_qormgr(empty.path(), {"all-files"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("not finished"), std::string::npos);

  // Help is given even in this directory with its unfinished configuration. rfind with position 0
  // looks only at the start of the text, so the usage line has to come first.
  r = run_qormgr(empty.path(), {"merge", "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("Usage: qormgr merge", 0), 0u);
}

// A manager holds the board's lock while it runs; a batch run waits for it
// only as long as --wait says, and writes nothing when it does not get it.
TEST(BatchCommands, ABoardWithoutAreasAndAnOutputThatCannotBeWrittenAreSaidPlainly) {
  TempDir empty(false);
  write_batch_board(empty.path(), {});
  // The configuration itself is valid, so these commands end with 1, the status for work that
  // could not be done, and not with the 2 of usage and configuration errors.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"merge", "--all"}, {"all-files"}, {"new-files"}}) {
    Ran r = run_qormgr(empty.path(), args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_EQ(r.err, "qormgr: no file area is assigned on this board\n") << args[0];
  }
  TempDir board(false);
  write_batch_board(board.path(), four_areas());
  Ran r = run_qormgr(board.path(), {"new-files", "--output", "/nonexistent/x.txt"});
  EXPECT_EQ(r.status, 1);
  // The code is said once.
  EXPECT_EQ(r.err,
            "qormgr: /nonexistent/x.txt: error 76 (/nonexistent/x.txt: No such file or directory); "
            "the list was not written\n");
}

TEST(BatchCommands, EachCommandWorksOnTheBoardThatBoardNames) {
  // The runs start in a directory that is no board. A command that ignored the option would look
  // for its configuration there and complain about QORMGR.DAT.
  TempDir board(false), elsewhere(false);
  write_batch_board(board.path(), four_areas());
  // Covers the long and the short option, each with its value as a separate word and attached,
  // both before and after the command's name.
  const struct {
    std::vector<std::string> args;
    const char* made;  // a file the command writes in the board's folder
  } cases[] = {
      {{"--board", board.path(), "merge", "--all"}, nullptr},
      {{"-C", board.path(), "all-files"}, "ALLFILES.TXT"},
      {{"new-files", "--board=" + board.path()}, "NEWFILES.TXT"},
      {{"check", "-C" + board.path(), "Misc"}, nullptr},
  };
  for (const auto& c : cases) {
    Ran r = run_qormgr(elsewhere.path(), c.args);
    // Status 1 is allowed because check reports findings that way: Misc still lists Z.ZIP, which
    // is not on disk. A 2 would mean that the command line or the configuration was refused.
    EXPECT_LE(r.status, 1) << c.args[0] << r.err;
    EXPECT_EQ(r.err.find("QORMGR.DAT"), std::string::npos) << r.err;
    if (c.made) {
      EXPECT_TRUE(exists(board / c.made)) << c.made;
    }
  }
  EXPECT_EQ(bbs(board.path(), "MISC"), crlf({"A.ZIP", "B.ZIP b", "Z.ZIP z"}));
  // Nothing may be left in the directory where the runs were started, a lock file included.
  EXPECT_EQ(testing_support::names_in(elsewhere.path()), std::vector<std::string>{});
  // A folder that can't be entered ends with 1, while --board without its value is a usage error
  // and ends with 2.
  Ran r = run_qormgr(elsewhere.path(), {"--board", elsewhere / "none", "check"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("qormgr: cannot work in the board's folder"), std::string::npos) << r.err;
  r = run_qormgr(elsewhere.path(), {"merge", "--board"});
  EXPECT_EQ(r.status, 2);
}

TEST(BatchCommands, ABoardOpenInAManagerIsLeftAlone) {
  TempDir board(false);
  write_batch_board(board.path(), four_areas());
  std::map<std::string, std::string> before;
  {
    // The test process itself plays the manager and holds the lock while the child runs. The block
    // ends this object's life before a second one asks for the same lock further down.
    platform::BoardLock manager(board.path());
    ASSERT_EQ(manager.try_acquire(), platform::BoardLock::Result::Acquired);
    // Taken once the lock is held, so that a lock file made by acquiring it belongs to both
    // snapshots.
    before = snapshot(board.path());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"merge", "--all"}, {"all-files", "--wait", "1"}}) {
      Ran r = run_qormgr(board.path(), args);
      EXPECT_EQ(r.status, 1) << args[0];
      EXPECT_EQ(r.err, "qormgr: the board is open in a manager; nothing was written\n");
      EXPECT_EQ(r.out, "");
    }
    // check and a dry run write nothing, so they read the board all the same;
    // the dry run says that what it shows may change under the manager.
    EXPECT_EQ(run_qormgr(board.path(), {"check", "Misc"}).status, 1);
    Ran dry = run_qormgr(board.path(), {"merge", "Misc", "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.err,
              "qormgr: the board is open in a manager; the dry run shows the files as they are "
              "now\n");
    EXPECT_NE(dry.out.find("+++ MISC/FILES.BBS\n"), std::string::npos) << dry.out;
    // Asking again on the same object shows that the manager still has the lock after all these
    // runs.
    EXPECT_EQ(manager.try_acquire(), platform::BoardLock::Result::Acquired);
  }
  EXPECT_EQ(snapshot(board.path()), before);

  // Let go while the run waits: it goes on.
  platform::BoardLock manager(board.path());
  ASSERT_EQ(manager.try_acquire(), platform::BoardLock::Result::Acquired);
  // The manager lets go once the run has opened the lock file to take it.
  std::thread release([&] {
    const std::string lock_file = board / platform::kBoardLockFile;
    // The time limit keeps the thread from polling without end if the run never opens the lock
    // file.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polling for the open file, rather than sleeping for a fixed time, ties the release to the
    // moment when the child has reached the lock, however slowly it starts.
    while (!open_in_another_process(lock_file) && std::chrono::steady_clock::now() < give_up)
      std::this_thread::yield();
    manager.release();
  });
  Ran r = run_qormgr(board.path(), {"merge", "Misc", "--wait", "20"});
  // The thread uses the board and the manager by reference, so it has to finish before they go out
  // of scope. Destroying a thread that was not joined would also end the test program.
  release.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Misc: 1 name added, 1 line removed, written\n");
}

TEST(BatchAllFiles, TheListIsOption6sListByteForByte) {
  auto areas = four_areas();
  // Takes Texts out of the all-files list, which is why it has no line in the output below.
  areas[2].all_files = 'N';
  TempDir board(false);
  write_batch_board(board.path(), areas);
  Ran r = run_qormgr(board.path(), {"all-files"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The counts are lines of the descriptions files, not files on disk: Games counts its comment
  // line, Utilities its continuation line and Misc its empty line.
  EXPECT_EQ(r.out,
            "Games: 3 lines listed\nUtilities: 2 lines listed\nMisc: 3 lines listed\n"
            "ALLFILES.TXT: written\n");

  Harness h("6\n");
  write_batch_board(h.board.path(), areas);
  h.run();
  EXPECT_EQ(read_file(board / "ALLFILES.TXT"), read_file(h.board / "ALLFILES.TXT"));

  r = run_qormgr(board.path(), {"all-files", "--dry-run"});
  // Picks the last line of the output. The search starts at size - 2 to pass over the final line
  // end: in "a\nb\n", of 4 characters, it starts at 2, finds the line end at 1, and the rest from
  // 2 is "b\n". With a single line, npos + 1 wraps to 0 and gives the whole text.
  EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1), "ALLFILES.TXT: unchanged\n");
}

TEST(BatchCheck, EachKindOfFindingAndACleanBoard) {
  TempDir board(false);
  // The entry editor holds 230 characters: a line of that many is no finding.
  const std::string fits = "HELD.TXT " + std::string(230 - 9, 'w');
  // "NOTE.TXT " takes 9 characters and the filler 222, which makes 231, one more than the editor
  // holds.
  const std::string wide = "NOTE.TXT " + std::string(231 - 9, 'w');
  write_batch_board(
      board.path(),
      {{"ONE",
        "One",
        'A',
        {"A.ZIP", "NEW.ZIP"},
        {" CD-ROM header", "\tpath: \\one", "--- Section", "A.ZIP a", "GONE.ZIP gone",
         "A.ZIP again", wide, "B.ZIP Caf\xC3\xA9", fits, " \xC9\xCD\xCD\xBB \xC4\xBF art"}},
       {"TWO", "Two", 'A', {"B.ZIP"}, {"B.ZIP also here", "--- \x82t\x82"}}});
  // These files match entries of the list, so that GONE.ZIP remains the one entry reported as
  // missing. B.ZIP is also in area Two, which makes it the "elsewhere" finding.
  write_file(board / "ONE/B.ZIP", "b");
  write_file(board / "ONE/NOTE.TXT", "n");
  write_file(board / "ONE/HELD.TXT", "h");
  // Only One is named, yet Two is still read to find files that are in both.
  Ran r = run_qormgr(board.path(), {"check", "One"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "One: missing: GONE.ZIP (line 5)\n"
            "One: unlisted: NEW.ZIP\n"
            "One: twice: A.ZIP (lines 4, 6)\n"
            "One: elsewhere: B.ZIP (also in Two)\n"
            "One: orphan: lines 1-2\n"
            "One: wide: line 7 has 231 characters\n"
            "One: utf8: line 8\n"
            "One: 7 findings\n");

  TempDir clean(false);
  // The second line belongs to A.ZIP, so it is no orphan, and \x82 can't begin a UTF-8 character,
  // so it is not reported as utf8 either.
  write_batch_board(clean.path(), {{"ONE", "One", 'A', {"A.ZIP"}, {"A.ZIP a", " \x82t\x82"}}});
  r = run_qormgr(clean.path(), {"check"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "One: no findings\n");
}

}  // namespace
