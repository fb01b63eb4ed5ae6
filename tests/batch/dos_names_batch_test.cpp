// SPDX-License-Identifier: GPL-3.0-or-later
// qormgr merge with DOS names for new long-named files, and the check of
// names that DOS programs disagree on.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>

#include <cstdlib>
#include <ctime>

#include "batch/batch_board.h"
#include "platform/dos_names.h"
#include "support/archive_maker.h"
#include "support/small_disk.h"

namespace {

using namespace testing_support;

// Builds small boards in temporary directories, runs qormgr on them and compares its exit status,
// both output streams, the folder's names and FILES.BBS with exact expected text. The merge tests
// begin with write_games, which leaves one old entry and files old enough to be merged; the check
// tests write their own areas. Renamed files are expected under 8.3 names written out in full,
// while files that are only listed under an alias are expected under whatever the platform code
// computes, here joined with a dot. Several tests run merge a second time, or on a twin board, to
// show that the first result is stable or was foretold correctly.
std::string alias(const std::string& host_name) {
  platform::DosName n = platform::short_name(host_name);
  return n.base + "." + n.ext;
}

// One area "Games" (placement " ": new names first, in DIR order).
void write_games(const std::string& dir, const std::vector<std::string>& files) {
  // OLD.ZIP is listed even when `files` does not hold it. The merge keeps such an entry, so the
  // tests expect the "OLD.ZIP old" line in each result.
  write_batch_board(dir, {{"GAMES", "Games", ' ', files, {"OLD.ZIP old"}}});
  // A merge leaves files changed less than a minute ago for the next run, so fresh files would not
  // be added at all. A failing ASSERT here ends only this helper, not the test that called it.
  ASSERT_TRUE(make_hour_old(dir + "/GAMES"));
}

// Two names too long for DOS, one that fits 8.3 in small letters and one already listed: a merge
// therefore adds three names but renames only two.
const std::vector<std::string> kFiles = {"Some Game v1.2.tar.gz", "quest.zip", "OLD.ZIP",
                                         "Another Game.zip"};

TEST(BatchDosNames, AMergeRenamesNewLongNamedFilesAndTellsEachRename) {
  TempDir board(false);
  write_games(board.path(), kFiles);
  Ran r = run_qormgr(board.path(), {"merge", "--dos-names", "Games"});
  EXPECT_EQ(r.status, 0) << r.err;
  // In the order of the aliases the manager showed.
  const bool another_first = alias("Another Game.zip") < alias("Some Game v1.2.tar.gz");
  const std::string another = "Games: renamed Another Game.zip to ANOTHERG.ZIP\n";
  // The blanks go, the letters become capitals and the base is cut to eight, so "Some Game v1.2"
  // gives SOMEGAME; the double ending .tar.gz becomes TGZ.
  const std::string some = "Games: renamed Some Game v1.2.tar.gz to SOMEGAME.TGZ\n";
  EXPECT_EQ(r.out, (another_first ? another + some : some + another) +
                       "Games: 3 names added, 0 lines removed, written\n");
  // quest.zip keeps its small letters on the disk, though the list shows it as QUEST.ZIP. The
  // expected names stand in byte order, capitals before small letters.
  EXPECT_EQ(names_in(board / "GAMES"),
            (std::vector<std::string>{"ANOTHERG.ZIP", "FILES.BBS", "OLD.ZIP", "SOMEGAME.TGZ",
                                      "quest.zip"}));
  // A renamed file gets its long name as description, so that name is not lost; QUEST.ZIP was not
  // renamed and gets none.
  EXPECT_EQ(read_file(board / "GAMES/FILES.BBS"),
            crlf({"ANOTHERG.ZIP    Another Game.zip", "QUEST.ZIP",
                  "SOMEGAME.TGZ    Some Game v1.2.tar.gz", "OLD.ZIP old"}));
  // The renamed files now match their entries, so a second merge must find nothing to add or
  // rename.
  r = run_qormgr(board.path(), {"merge", "--dos-names", "Games"});
  EXPECT_EQ(r.out, "Games: 0 names added, 0 lines removed, unchanged\n");
}

TEST(BatchDosNames, TheBoardsSettingHoldsUnlessTheRunSaysOtherwise) {
  for (const char* option : {"", "--no-dos-names"}) {
    TempDir board(false);
    write_games(board.path(), {"Another Game.zip"});
    write_file(board / ".qormgr.ini", "dos_names=rename\r\n");
    std::vector<std::string> args = {"merge", "Games"};
    // The empty string stands for a run without the option and must not be passed on as an empty
    // argument.
    if (*option) args.push_back(option);
    Ran r = run_qormgr(board.path(), args);
    EXPECT_EQ(r.status, 0) << r.err;
    const bool renamed = !*option;
    EXPECT_EQ(r.out.find("renamed Another Game.zip to ANOTHERG.ZIP") != std::string::npos, renamed)
        << r.out;
    // Without the rename the entry is the bare alias: the file still has its long name, so no
    // description is made from it.
    EXPECT_EQ(read_file(board / "GAMES/FILES.BBS"),
              crlf({renamed ? "ANOTHERG.ZIP    Another Game.zip" : alias("Another Game.zip"),
                    "OLD.ZIP old"}));
  }
}

TEST(BatchDosNames, ANewFileListedUnderAnAliasIsToldOfOnStderr) {
  TempDir board(false);
  write_games(board.path(), {"Some Game v1.2.zip"});
  Ran r = run_qormgr(board.path(), {"merge", "Games"});
  // Listing a file under an alias is only a notice: the merge still succeeds with status 0.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "qormgr: Games: Some Game v1.2.zip: listed as " + alias("Some Game v1.2.zip") +
                       ": DOS programs cannot open it under that name (--dos-names or "
                       "dos_names=rename gives it an 8.3 name)\n");
  // Told once: the entry is old at the next merge.
  r = run_qormgr(board.path(), {"merge", "Games"});
  EXPECT_EQ(r.err, "");
}

TEST(BatchCheck, AKeptVersionOfTheSysopsChangesIsFound) {
  TempDir board(false);
  write_batch_board(board.path(), {{"ONE", "One", 'A', {"A.ZIP"}, {"A.ZIP a"}}});
  write_file(board / "ONE/QORMGRED.001", crlf({"A.ZIP edited"}));
  // The name is in small letters on the disk, yet the finding is expected in capitals.
  write_file(board / "ONE/qormgred.002", crlf({"A.ZIP edited again"}));
  Ran r = run_qormgr(board.path(), {"check", "One"});
  // Findings alone make check end with status 1.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "One: kept: QORMGRED.001 holds the sysop's changes of FILES.BBS, kept when another "
            "program changed it\n"
            "One: kept: QORMGRED.002 holds the sysop's changes of FILES.BBS, kept when another "
            "program changed it\n"
            "One: 2 findings\n");
}

TEST(BatchCheck, DeviceNamesAndNamesBeyondAsciiAreFound) {
  TempDir board(false);
  // A device name counts even with an extension, so con.zip is found although it fits 8.3. OK.ZIP
  // is the control that must give no finding.
  write_batch_board(board.path(), {{"ONE",
                                    "One",
                                    'A',
                                    {"con.zip", "caf\xe9.zip", "OK.ZIP"},
                                    {"CON.ZIP c", "CAF\xe9.ZIP cafe", "OK.ZIP ok"}}});
  Ran r = run_qormgr(board.path(), {"check", "One"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "One: long: caf\xe9.zip (shown as CAF\xe9.ZIP, which DOS programs cannot open; an "
            "ASCII name such as CAF.ZIP)\n"
            "One: device: con.zip (DOS opens CON.ZIP as a device; it needs another name)\n"
            "One: 2 findings\n");
}

TEST(BatchDosNames, ADryRunTellsTheRenamesRenamesNothingAndItsDiffGivesTheRealResult) {
  // The dry run and the real run each need a board of their own with the same contents, as the
  // real one changes its files.
  TempDir board(false), real(false);
  write_games(board.path(), kFiles);
  write_games(real.path(), kFiles);
  // A new file still arriving waits for the next merge.
  write_file(board / "GAMES/Just Arrived.zip", "coming");
  write_file(real / "GAMES/Just Arrived.zip", "coming");
  const auto before = snapshot(board.path());
  Ran dry = run_qormgr(board.path(), {"merge", "--dos-names", "--dry-run", "Games"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(snapshot(board.path()), before);
  // The output holds the messages first and then the diff, which is cut off at its header line to
  // be fed to patch.
  const std::size_t diff = dry.out.find("--- GAMES/FILES.BBS");
  ASSERT_NE(diff, std::string::npos) << dry.out;
  const std::string told = dry.out.substr(0, diff);
  EXPECT_NE(told.find("Games: would rename Another Game.zip to ANOTHERG.ZIP\n"), std::string::npos);
  EXPECT_NE(told.find("Games: would rename Some Game v1.2.tar.gz to SOMEGAME.TGZ\n"),
            std::string::npos);
  EXPECT_NE(told.find("Games: left for the next merge, changed less than a minute ago: "
                      "Just Arrived.zip\n"),
            std::string::npos);
  EXPECT_NE(told.find("Games: 3 names added, 0 lines removed, would be written\n"),
            std::string::npos);

  Ran r = run_qormgr(real.path(), {"merge", "--dos-names", "Games"});
  ASSERT_EQ(r.status, 0) << r.err;
  TempDir work(false);
  // The dry run left this FILES.BBS as it was, so it is the text the diff applies to. Patching a
  // copy leaves the board alone.
  write_file(work / "FILES.BBS", read_file(board / "GAMES/FILES.BBS"));
  write_file(work / "diff", dry.out.substr(diff));
  // --binary keeps patch from altering the CR LF line ends, which the comparison below needs byte
  // for byte.
  std::string cmd =
      "patch -s --binary " + (work / "FILES.BBS") + " < " + (work / "diff") + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << dry.out;
  EXPECT_EQ(read_file(work / "FILES.BBS"), read_file(real / "GAMES/FILES.BBS"));
  EXPECT_EQ(names_in(real / "GAMES"),
            (std::vector<std::string>{"ANOTHERG.ZIP", "FILES.BBS", "Just Arrived.zip", "OLD.ZIP",
                                      "SOMEGAME.TGZ", "quest.zip"}));
}

// The description in a renamed archive's FILE_ID.DIZ wins over its long name,
// in a dry run too, where the archive still has its long name.
TEST(BatchDosNames, ADryRunShowsTheFileIdDizOfARenamedArchiveAsTheRealRunWritesIt) {
  for (const char* run : {"--dry-run", ""}) {
    TempDir board(false);
    write_games(board.path(), {});
    make_archive(board / "GAMES/Space Quest.zip", ArchiveForm::Zip,
                 {{"FILE_ID.DIZ", "A quest in space"}});
    // The archive was made after write_games had aged the folder, so it must be aged again or the
    // merge would leave it for later.
    ASSERT_TRUE(make_hour_old(board / "GAMES"));
    std::vector<std::string> args = {"merge", "--dos-names", "--diz", "Games"};
    if (*run) args.push_back(run);
    Ran r = run_qormgr(board.path(), args);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string line = "SPACEQUE.ZIP    A quest in space";
    // A dry run writes nothing, so the line is looked for as an added line of the diff; the real
    // run must have it in the file.
    if (*run)
      EXPECT_NE(r.out.find("\n+" + line + "\r\n"), std::string::npos) << r.out;
    else
      EXPECT_EQ(read_file(board / "GAMES/FILES.BBS"), crlf({line, "OLD.ZIP old"}));
  }
}

TEST(BatchDosNames, AFolderWithoutWriteBitsSkipsTheAreaWithCode75AndChangesNothing) {
  int status = in_child(
      [] {
        TempDir board(false);
        write_games(board.path(), {"Another Game.zip"});
        // Mode 0555 still lets the folder be read but refuses new or renamed entries. The write
        // bit is put back before the results are compared.
        const std::string games = board / "GAMES";
        ::chmod(games.c_str(), 0555);
        Ran r = run_qormgr(board.path(), {"merge", "--dos-names", "Games"});
        ::chmod(games.c_str(), 0755);
        // Code 75 stands only in the message; the program itself ends with 1. The conditions are
        // joined into one result, so a failure does not tell which of them was false.
        return r.status == 1 && r.out.empty() && r.err.find("qormgr: Games: error 75 (") == 0 &&
               names_in(games) == std::vector<std::string>{"Another Game.zip", "FILES.BBS"} &&
               read_file(games + "/FILES.BBS") == crlf({"OLD.ZIP old"});
      },
      true);
  EXPECT_EQ(status, 0);
}

TEST(BatchCheck, LongNamesAndNamesApartOnlyInCase) {
  TempDir board(false);
  write_batch_board(
      board.path(),
      {{"ONE",
        "One",
        'A',
        {"Some Game.zip", "readme.txt", "README.TXT", "Readme.Txt", "A.ZIP", ".hidden upload.zip"},
        {"A.ZIP a", "README.TXT r", alias("Some Game.zip") + " listed"}}});
  make_dir(board / "ONE/Long Directory");
  // A folder takes part in the clash check like a file: a.zip differs from A.ZIP only in case.
  make_dir(board / "ONE/a.zip");
  Ran r = run_qormgr(board.path(), {"check", "One"});
  EXPECT_EQ(r.status, 1);
  // The names apart only in case each reach a file of their own, under an
  // alias: the files that are not listed are found as such.
  std::vector<std::string> unlisted = {
      alias("Long Directory"), platform::alias_name("a.zip").text(),
      platform::alias_name("readme.txt").text(), platform::alias_name("Readme.Txt").text()};
  // The findings come in the order of the aliases, which are computed, so the expected ones are
  // sorted rather than written in a fixed order.
  std::sort(unlisted.begin(), unlisted.end());
  std::string expected;
  for (const std::string& u : unlisted) expected += "One: unlisted: " + u + "\n";
  // The seven are four unlisted names, one long name and two clashes. The hidden upload gives no
  // finding.
  EXPECT_EQ(r.out, expected + "One: long: Some Game.zip (shown as " +
                       platform::short_name("Some Game.zip").text() +
                       ")\n"
                       "One: clash: A.ZIP (A.ZIP, a.zip)\n"
                       "One: clash: README.TXT (README.TXT, Readme.Txt, readme.txt)\n"
                       "One: 7 findings\n");
}

}  // namespace
