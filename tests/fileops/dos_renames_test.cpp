// SPDX-License-Identifier: GPL-3.0-or-later
// Real DOS names for new long-named files: the names they get, the renames on
// disk under option 4, and the faults of a rename.

#include "fileops/dos_renames.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "app/app_harness.h"
#include "fileops/long_name_text.h"
#include "platform/file_io.h"
#include "support/archive_maker.h"
#include "support/dos_code.h"
#include "support/small_disk.h"

namespace {

using testing_support::ConfigBytes;
using testing_support::crlf;
using testing_support::Harness;
using testing_support::make_dir;
using testing_support::names_in;
using testing_support::read_file;
using testing_support::write_file;

// A fixed time handed to the planner, so the limit of 60 seconds can be tested to the second
// without the real clock. An hour before it is well past that limit.
constexpr std::time_t kNow = 1'800'000'000;
constexpr std::time_t kHourAgo = kNow - 3600;

struct NamingCase {
  const char* what;
  std::vector<fileops::HostFile> files;  // in DOS name order
  std::vector<std::string> lines;        // the descriptions file
  // Old and new name, in the order of the plan. The order matters, since a name given to one file
  // is taken for those after it.
  std::vector<std::pair<std::string, std::string>> renamed;
  std::vector<std::string> too_new = {};
};

fileops::HostFile file(const std::string& name, std::time_t modified = kHourAgo) {
  // The flag after the name is true for a plain file and false for a directory or a link; the one
  // after the time is true for a directory. The last field is the alias, empty unless twin() sets
  // it.
  return {name, true, modified, false, {}};
}

// A file the DOS view shows under an alias, as it is apart from another one
// only in case.
fileops::HostFile twin(const std::string& name, const std::string& alias) {
  return {name, true, kHourAgo, false, alias};
}

// The base keeps its usable characters in upper case, cut to eight: "Some Game v1.2.zip" gives
// SOMEGAME.ZIP. If that is taken, the base is cut further to make room for the number, to six for
// ~1 to ~9 (SPACEQ~1) and to five from ~10 on (SPACE~10).
TEST(DosNames, TheNamesNewLongNamedFilesGet) {
  // A name is also taken when a line of the list would pass for its entry. The comparison works on
  // beginnings both ways: the line OLDDOCS.T rules out OLDDOCS.TXT, and the listed README.TXT
  // rules out README. Otherwise a new file would inherit the text of another one.
  const NamingCase cases[] = {
      {"a long name", {file("Some Game v1.2.zip")}, {}, {{"Some Game v1.2.zip", "SOMEGAME.ZIP"}}},
      {"tar archives",
       {file("Some Game v1.2.tar.gz"), file("backup 2024.TAR.BZ2"), file("logs.tar.xz")},
       {},
       {{"Some Game v1.2.tar.gz", "SOMEGAME.TGZ"},
        {"backup 2024.TAR.BZ2", "BACKUP20.TBZ"},
        {"logs.tar.xz", "LOGS.TXZ"}}},
      {"spaces and several dots, a long extension, no extension, bytes of UTF-8",
       {file("my.long file.name.jpeg"), file("Read Me First"), file("Caf\xC3\xA9 Men\xC3\xBC.txt")},
       {},
       {{"my.long file.name.jpeg", "MYLONGFI.JPE"},
        {"Read Me First", "READMEFI"},
        {"Caf\xC3\xA9 Men\xC3\xBC.txt", "CAFEMENU.TXT"}}},
      {"a Latin-1 name, one of punctuation and one in Japanese",
       {file("caf\xe9.zip"), file("*.zip"), file("\xe6\x97\xa5\xe6\x9c\xac.lzh")},
       {},
       {{"caf\xe9.zip", "CAF.ZIP"},
        {"*.zip", "FILE.ZIP"},
        {"\xe6\x97\xa5\xe6\x9c\xac.lzh", "FILE.LZH"}}},
      {"a name apart only in case from a file's gets a name of its own",
       {file("DUP.TXT"), twin("dup.txt", "D~F58A6B.TXT")},
       {"DUP.TXT the first"},
       {{"dup.txt", "DUP~1.TXT"}}},
      {"uploads named as DOS devices",
       {file("con.zip"), file("nul.txt"), file("AUX.ARJ"), file("lpt1.doc"), file("com9"),
        file("CLOCK$")},
       {},
       {{"con.zip", "CON~1.ZIP"},
        {"nul.txt", "NUL~1.TXT"},
        {"AUX.ARJ", "AUX~1.ARJ"},
        {"lpt1.doc", "LPT1~1.DOC"},
        {"com9", "COM9~1"},
        {"CLOCK$", "CLOCK$~1"}}},
      {"the first eight clash with a file in another case, then with the new name",
       {file("spacequE.zip"), file("Space Quest Deluxe.zip"), file("Space Quest Remake.zip")},
       {},
       {{"Space Quest Deluxe.zip", "SPACEQ~1.ZIP"}, {"Space Quest Remake.zip", "SPACEQ~2.ZIP"}}},
      {"~10 on leaves room for the number",
       {file("SPACEQUE.ZIP"), file("SPACEQ~1.ZIP"), file("SPACEQ~2.ZIP"), file("SPACEQ~3.ZIP"),
        file("SPACEQ~4.ZIP"), file("SPACEQ~5.ZIP"), file("SPACEQ~6.ZIP"), file("SPACEQ~7.ZIP"),
        file("SPACEQ~8.ZIP"), file("SPACEQ~9.ZIP"), file("Space Quest 2.zip")},
       {},
       {{"Space Quest 2.zip", "SPACE~10.ZIP"}}},
      {"names that are DOS names in any case stay, one of only punctuation gets FILE",
       {file("+++ ,,, [].txt"), file("readme.txt"), file("Mixed.Zip"), file("!#$.ZIP")},
       {},
       {{"+++ ,,, [].txt", "FILE.TXT"}}},
      {"a file newer than 60 seconds waits; one of 60 seconds does not",
       {file("fresh upload.zip", kNow - 59), file("settled upload.zip", kNow - 60),
        file("clock ahead.zip", kNow + 3600)},
       {},
       {{"settled upload.zip", "SETTLEDU.ZIP"}},
       {"fresh upload.zip", "clock ahead.zip"}},
      {"an entry of a file that is gone, or a bare line the name would take as described",
       {file("Some Game.zip"), file("Old Docs.txt")},
       {"SOMEGAME.ZIP  the sysop's text of a deleted file", "OLDDOCS.T"},
       {{"Some Game.zip", "SOMEGA~1.ZIP"}, {"Old Docs.txt", "OLDDOC~1.TXT"}}},
      {"a name another listed file begins with would be taken as described",
       {file("README.TXT"), file("Read Me")},
       {"README.TXT read me"},
       {{"Read Me", "README~1"}}},
      {"device names",
       {file("c o n.txt"), file("n u l"), file("com 1.zip")},
       {},
       {{"c o n.txt", "CON~1.TXT"}, {"n u l", "NUL~1"}, {"com 1.zip", "COM1~1.ZIP"}}},
      {"a file with an entry under its own long name, as it is or quoted, keeps it",
       {file("Some Long Name.zip"), file("LongName.txt")},
       {"\"Some Long Name.zip\" listed by its name", "LongName.txt the text"},
       {}},
      {"a file with an entry under its alias keeps it",
       {file("long listed name.zip")},
       {platform::short_name("long listed name.zip").text() + "  listed before"},
       {}},
      {"a name the merge never lists (a trap line, its own files, the descriptions file) is taken",
       {file("files .bak"), file("qormgr .tag"), file("files .bbs"), file("Files.Bak.zip")},
       {},
       {{"files .bak", "FILES~1.BAK"},
        {"qormgr .tag", "QORMGR~1.TAG"},
        {"files .bbs", "FILES~1.BBS"},
        {"Files.Bak.zip", "FILESBAK.ZIP"}}},
      {"directories, links and hidden files stay",
       {{"Long Directory", false, kHourAgo, true, {}},
        {"a link to a file.zip", false, kHourAgo, false, {}},
        file(".hidden upload.zip")},
       {},
       {}},
  };
  config::Area area{"GAMES\\", "GAMES\\", "FILES.BBS",
                    "Games",   true,      config::Placement::Alphabetical};
  // The trap line is what makes FILES.BAK a taken name in the case of "files .bak".
  // "Files.Bak.zip" becomes FILESBAK.ZIP, which does not match it and so needs no number.
  config::TrapLines traps{"FILES.BAK"};
  descriptions::TagList tags;
  tags.slots = {"---"};
  // The traps and tags have to be in place before the board area is built from this, since the
  // planner gets them through that and not as arguments of its own.
  config::Board whole;
  whole.traps = traps;
  whole.tags = tags;
  const config::BoardArea board{whole, area};
  for (const NamingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Views into the strings of the case, which live as long as the table, so they stay valid
    // during the call.
    std::vector<std::string_view> lines(c.lines.begin(), c.lines.end());
    fileops::RenamePlan plan = fileops::plan_dos_renames(c.files, lines, board, kNow);
    std::vector<std::pair<std::string, std::string>> got;
    for (const fileops::DosRename& r : plan.renames) got.emplace_back(r.from, r.to.text());
    EXPECT_EQ(got, c.renamed);
    EXPECT_EQ(plan.too_new, c.too_new);
    // A new name must itself be a DOS name. If it were not, the file would be shown under yet
    // another alias, and the next merge would want to rename it again.
    for (const fileops::DosRename& r : plan.renames)
      EXPECT_TRUE(platform::short_form(r.to.text())) << r.to.text();
  }
}

TEST(DosNames, ALongNameAsADescriptionIsInTheBoardsCodePage) {
  EXPECT_EQ(fileops::long_name_text("Some Game v1.2.tar.gz"), "Some Game v1.2.tar.gz");
  // The accented letter becomes the one byte it has in the DOS code page, and the euro sign, which
  // has none there, is spelled out. The escape sequence goes as a whole, not just its first byte,
  // two spaces become one, and the TAB at the end is dropped.
  EXPECT_EQ(fileops::long_name_text("Caf\xC3\xA9 \xE2\x82\xAC  \x1b[1mbold\t"), "Caf\x82 EUR bold");
  // A byte that is not valid UTF-8 and a character without a counterpart each give one question
  // mark. The three bytes of the last character count as one.
  EXPECT_EQ(fileops::long_name_text("bad \xFF byte and \xE4\xB8\xAD"), "bad ? byte and ?");
  // Control characters are replaced here, not dropped, so a line break in a name cannot start a
  // new row on the screen.
  EXPECT_EQ(fileops::printable_host_name("two\nlines\x7f"), "two?lines?");
}

// Area 1 "Games" in GAMES\ (placement A, the tag "---", name padding 1) with
// dos_names=rename, its files an hour old.
void write_board(Harness& h, const std::vector<std::string>& files,
                 const std::vector<std::string>& descriptions, bool diz = false) {
  make_dir(h.board / "GAMES");
  // Each file holds its own first name, so its contents still tell which file it was after a
  // rename.
  for (const std::string& f : files) write_file(h.board / ("GAMES/" + f), "data of " + f);
  write_file(h.board / "GAMES/FILES.BBS", crlf(descriptions));
  write_file(h.board / "QORMGR.TAG", testing_support::tag_file({"---"}, 1, 1));
  write_file(h.board / "QORMGR.TRP", "");
  // Written last among the settings of the manager's own files, and a test may write it again
  // before the run to change dos_names.
  write_file(h.board / ".qormgr.ini",
             crlf({"dos_names=rename", diz ? "diz_descriptions=yes" : "diz_descriptions=no"}));
  ConfigBytes b;
  b.area_order('N').board_name("Board").last_active_area(1).startup_mode(1);
  b.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', 'A');
  b.write(h.board / "QORMGR.DAT");
}

void age(const std::string& dir) {
  // Uses the real clock, unlike the planner's test, because the whole program runs here and
  // compares with the current time.
  const std::time_t hour_ago = std::time(nullptr) - 3600;
  // The first entry is the access time, the second the modification time. Files added to the
  // directory after this call keep their fresh time and so count as too new.
  const timespec times[2] = {{hour_ago, 0}, {hour_ago, 0}};
  for (const std::string& name : names_in(dir))
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir + "/" + name).c_str(), times, 0), 0) << name;
}

TEST(DosNames, Option4ListsTheRenamesBeforeTheMergeLinesAndDescribesByTheLongName) {
  // Option 4, then ENTER for the screen of the merge. That screen is the prompt with index 1,
  // after the menu with index 0.
  Harness h("4\n\n");
  write_board(h, {"Some Game v1.2.tar.gz", "read me.txt", "lower.zip", "OLD.ZIP"},
              {"--- Games", "OLD.ZIP old"}, true);
  // This archive brings a description of its own, so its entry gets the text of FILE_ID.DIZ. The
  // other renamed files have none and are described by their old long names.
  testing_support::make_archive(h.board / "GAMES/Space Quest.zip",
                                testing_support::ArchiveForm::Zip,
                                {{"FILE_ID.DIZ", "A quest in space"}});
  age(h.board / "GAMES");
  // Has to come after age(), or it would be an hour old as well and be renamed with the rest.
  write_file(h.board / "GAMES/Just Arrived.zip", "still coming");
  h.run();
  const screen::Screen& s = h.prompt(1);
  EXPECT_EQ(s.row_trimmed(3), "Reading all the filenames in Games");
  EXPECT_EQ(s.row_trimmed(4),
            "Left for the next merge, changed less than a minute ago: Just "
            "Arrived.zip");
  // In the order of the aliases the manager showed.
  std::vector<std::string> renamed = {s.row_trimmed(5), s.row_trimmed(6), s.row_trimmed(7)};
  // Sorted so that the check does not depend on the order of the aliases. Capitals sort before
  // small letters, which puts "read me.txt" last.
  std::sort(renamed.begin(), renamed.end());
  EXPECT_EQ(renamed, (std::vector<std::string>{"Renamed Some Game v1.2.tar.gz to SOMEGAME.TGZ",
                                               "Renamed Space Quest.zip to SPACEQUE.ZIP",
                                               "Renamed read me.txt to README.TXT"}));
  EXPECT_EQ(s.row_trimmed(9), "Reading the file names and file descriptions from GAMES\\FILES.BBS");
  EXPECT_EQ(s.row_trimmed(11),
            "Merging all file names, alphabetizing by filename, and writing FILES.BBS");
  // lower.zip keeps its small letters on disk, as it already is a DOS name apart from case. Only
  // its entry in the list is in capitals.
  EXPECT_EQ(names_in(h.board / "GAMES"),
            (std::vector<std::string>{"FILES.BBS", "Just Arrived.zip", "OLD.ZIP", "README.TXT",
                                      "SOMEGAME.TGZ", "SPACEQUE.ZIP", "lower.zip"}));
  EXPECT_EQ(read_file(h.board / "GAMES/README.TXT"), "data of read me.txt");
  // New entries go above the comment line, in alphabetical order, and OLD.ZIP stays under its
  // heading. The file left for the next merge is missing from the list, since its name is still
  // going to change.
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"),
            crlf({"LOWER.ZIP", "README.TXT  read me.txt", "SOMEGAME.TGZ  Some Game v1.2.tar.gz",
                  "SPACEQUE.ZIP  A quest in space", "--- Games", "OLD.ZIP old"}));
}

TEST(DosNames, WithTheSettingKeptNothingIsRenamed) {
  Harness h("4\n\n");
  write_board(h, {"Some Game.zip"}, {"--- Games"});
  // Replaces the whole settings file that write_board made, and so has to follow it.
  write_file(h.board / ".qormgr.ini", crlf({"dos_names=keep"}));
  age(h.board / "GAMES");
  h.run();
  // The file keeps its name on disk while the list shows it under its alias. The alias is worked
  // out by short_name and not written into the test.
  EXPECT_EQ(names_in(h.board / "GAMES"), (std::vector<std::string>{"FILES.BBS", "Some Game.zip"}));
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"),
            crlf({platform::short_name("Some Game.zip").base + ".ZIP", "--- Games"}));
}

// Every errno of the table, on the first rename and after one was made: the
// code of the errno, and each file under its old or its new name, once.
TEST(DosNames, AFailedRenameEndsInTheCodeOfItsErrnoAndLosesNoFile) {
  const struct {
    int err;
    int code;
  } table[] = {{ENOENT, 53},       {EACCES, 75}, {EPERM, 75},     {EISDIR, 75},
               {ENOSPC, 61},       {EROFS, 70},  {EIO, 57},       {EMFILE, 67},
               {ENAMETOOLONG, 64}, {ENOMEM, 7},  {ENOMEDIUM, 71}, {EXDEV, 51}};
  const std::vector<std::string> longs = {"First Long Name.zip", "Second Long Name.zip"};
  for (const auto& t : table) {
    // The number of renames let through before the fault strikes. With 1, the first file already
    // has its new name when the second rename fails, and it must not be lost or renamed back.
    for (std::size_t through : {0, 1}) {
      SCOPED_TRACE(std::to_string(t.err) + " after " + std::to_string(through));
      Harness h;
      write_board(h, {longs[0], longs[1], "PLAIN.ZIP"}, {});
      age(h.board / "GAMES");
      // No keys are given and the program is not run: the configuration is loaded by hand so that
      // give_dos_names can be called directly for area 1.
      h.load_configuration();
      const config::BoardArea board = config::area_of(h.state.board, 1);
      std::vector<std::string> told;
      fileops::RenameReport report;
      // Called for a rename that was made, not for one that was planned. The count of calls
      // therefore has to equal the number of renames let through.
      report.renamed = [&](const fileops::DosRename& r) { told.push_back(r.to.text()); };
      {
        // The block ends the fault before the directory is looked at, so the checks below see the
        // state on disk without it.
        platform::InjectedFault fault(platform::FaultAt::Rename, t.err, through);
        EXPECT_EQ(testing_support::code_of([&] { fileops::give_dos_names(board, report); }),
                  t.code);
      }
      // The journal of the planned renames stays for the next merge.
      std::vector<std::string> expected = {"FILES.BBS", "PLAIN.ZIP",
                                           through == 0 ? longs[0] : "FIRSTLON.ZIP", longs[1],
                                           ".qormgr-renames"};
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(names_in(h.board / "GAMES"), expected);
      EXPECT_EQ(told.size(), through);
    }
  }
}

TEST(DosNames, AProcessKilledBetweenRenamesLeavesEachFileUnderOneName) {
  Harness h("4\n");
  write_board(h, {"First Long Name.zip", "Second Long Name.zip"}, {});
  age(h.board / "GAMES");
  h.load_configuration();
  const config::BoardArea board = config::area_of(h.state.board, 1);
  // Run in a child process because the kill cannot be caught. The report is called after a rename
  // has been made, so the child dies with the first file renamed and the second not yet.
  testing_support::in_child([&] {
    fileops::RenameReport report;
    report.renamed = [](const fileops::DosRename&) { ::kill(::getpid(), SIGKILL); };
    fileops::give_dos_names(board, report);
    // Reached only if the process outlives its own kill, that is, if no rename was reported.
    return false;
  });
  EXPECT_EQ(names_in(h.board / "GAMES"),
            (std::vector<std::string>{".qormgr-renames", "FILES.BBS", "FIRSTLON.ZIP",
                                      "Second Long Name.zip"}));
  EXPECT_EQ(read_file(h.board / "GAMES/FIRSTLON.ZIP"), "data of First Long Name.zip");
  // The next merge, renaming no more, still gives the renamed file its long
  // name, and the journal goes with the written file.
  h.run();
  // The disk no longer holds the first file's long name, so its text can come only from the
  // journal that the killed process left.
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"),
            crlf({"FIRSTLON.ZIP  First Long Name.zip", "SECONDLO.ZIP  Second Long Name.zip"}));
  // The journal may go once the list holds the long names. Removed any earlier, a crash before the
  // write would lose them.
  EXPECT_FALSE(testing_support::exists(h.board / "GAMES/.qormgr-renames"));
}

TEST(DosNames, Option4EndsInTheReportOnAFailedRenameAndWritesNothing) {
  Harness h("4\n");
  write_board(h, {"Some Game.zip"}, {"OLD.ZIP old"});
  age(h.board / "GAMES");
  platform::InjectedFault fault(platform::FaultAt::Rename, EIO);
  EXPECT_EQ(h.run(), 57);
  EXPECT_EQ(h.terminal.last().row_trimmed(7),
            "Please record ERROR CODE  57  then MODEM or WRITE to Wendlow");
  // The renames come before the merge is written, so a failure among them leaves the list as it
  // was. The journal remains beside the file for the next merge.
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf({"OLD.ZIP old"}));
  EXPECT_EQ(names_in(h.board / "GAMES"),
            (std::vector<std::string>{".qormgr-renames", "FILES.BBS", "Some Game.zip"}));
}

TEST(DosNames, Option4OnAReadOnlyDiskEndsInCode70AndRenamesNothing) {
  Harness h("4\n");
  // The disk is mounted over GAMES before the board is written, so that the files land on it.
  // Where mounting is not possible the test is skipped and does not fail.
  testing_support::SmallDisk disk(h.board / "GAMES", 64);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  write_board(h, {"Some Game.zip", "PLAIN.ZIP"}, {"OLD.ZIP old"});
  age(h.board / "GAMES");
  // Made read-only after the files are written and aged, as both need a writable disk.
  ASSERT_TRUE(disk.remount_read_only());
  EXPECT_EQ(h.run(), 70);
  EXPECT_EQ(h.terminal.last().row_trimmed(7),
            "Please record ERROR CODE  70  then MODEM or WRITE to Wendlow");
  // No journal here, unlike after the failed rename above: on this disk it cannot be written
  // either. The code 70 is the one that the table gives for EROFS.
  EXPECT_EQ(names_in(h.board / "GAMES"),
            (std::vector<std::string>{"FILES.BBS", "PLAIN.ZIP", "Some Game.zip"}));
}

TEST(DosNames, ARenameNeverReplacesAFile) {
  testing_support::TempDir dir;
  write_file(dir / "long name.zip", "long");
  write_file(dir / "LONGNAME.ZIP", "short");
  // Returns the errno, or 0 on success. A plain POSIX rename would replace the second file without
  // a word, so a name taken between planning and renaming would cost a file.
  EXPECT_EQ(platform::rename_no_replace(dir / "long name.zip", dir / "LONGNAME.ZIP"), EEXIST);
  EXPECT_EQ(read_file(dir / "long name.zip"), "long");
  EXPECT_EQ(read_file(dir / "LONGNAME.ZIP"), "short");
  EXPECT_EQ(platform::rename_no_replace(dir / "long name.zip", dir / "LONGNA~1.ZIP"), 0);
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"LONGNAME.ZIP", "LONGNA~1.ZIP"}));
}

}  // namespace
