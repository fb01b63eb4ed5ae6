// SPDX-License-Identifier: GPL-3.0-or-later
// qormgr new-files as a process, on boards whose files have set modification times.

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>

#include "allfiles/all_files_list.h"
#include "batch/batch_board.h"
#include "descriptions/tags.h"
#include "platform/dos_names.h"

namespace {

using namespace testing_support;

// Builds boards whose files have chosen ages, runs qormgr new-files on them and compares exit
// status, output and written files with what the entries should give. A test describes areas as
// AgedArea values, write_aged_board lays them out and sets the times, and run_qormgr starts the
// program in the board's directory. The expected list is put together from since_title and one
// section per listed area, in board order. Ages count back from the moment the board is written,
// so it has to be made shortly before the run.
constexpr std::time_t kDay = 24 * 60 * 60;

// A file whose last change was `age` seconds ago.
void file_of_age(const std::string& path, std::time_t age) {
  // A file the board layout already made keeps its content and gets only a new time; one that is
  // not there is created here, so an age alone is enough to make a file.
  if (!exists(path)) write_file(path, "data of " + path);
  // A negative age gives a time in the future: -kDay is this time tomorrow.
  const std::time_t when = std::time(nullptr) - age;
  struct timespec times[2] = {{when, 0}, {when, 0}};
  // Access and modification time are both set. ASSERT_EQ in a helper returns from the helper only,
  // so the calling test goes on after a failure, though it is marked as failed.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Gives the list's first line as the program should write it today: the local calendar date `days`
// days back, with a CRLF line end. Tests that look only at this line use its date to tell which
// number of days was in force.
std::string since_title(int days) {
  std::time_t t = std::time(nullptr);
  std::tm day{};
  ::localtime_r(&t, &day);
  // This may give a day of zero or less, which mktime carries into the month before: 3 March less
  // 7 is day -4, which becomes 24 February, or 25 February in a leap year.
  day.tm_mday -= days;
  // At noon an hour gained or lost to daylight saving cannot move the result to a neighbouring
  // date, as it could close to midnight.
  day.tm_hour = 12;
  // Lets mktime work out whether daylight saving holds on the earlier day; today's flag may be
  // wrong for it.
  day.tm_isdst = -1;
  t = std::mktime(&day);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&t));
  return "*** New Files on - Night Owl BBS since " + std::string(text) + " ***\r\n";
}

// An area's section with its lines re-laid as the all-files list lays them.
std::string section(const std::string& area, const std::vector<std::string>& lines) {
  // These are the two marks that the comment lines in these tests begin with. The rule needs them
  // to tell a line such as \"== Text ==\" from an entry.
  descriptions::TagList tags;
  tags.slots[0] = "---";
  tags.slots[1] = "==";
  // The area list keeps one space after each name.
  std::string out = allfiles::area_banner(area + " ");
  descriptions::EntryRule rule;
  rule.comments = descriptions::comment_tags(tags);
  // One relayer takes all lines of the section in order, and it is the same class the all-files
  // list has. The tests therefore check which lines are chosen, and the layout only as far as
  // new-files agrees with that class.
  allfiles::Relayer relayer(rule, false);
  for (const std::string& l : lines) {
    relayer.append(l, out);
    out += "\r\n";
  }
  // With no lines this would still return the banner, so a test that expects no section must leave
  // the call out.
  return out;
}

// An area and the ages of its files. A name in `ages` need not be among the layout's files, and an
// entry of the descriptions file with no age and no file stands for a missing one.
struct AgedArea {
  AreaSpec layout;
  std::map<std::string, std::time_t> ages;  // file name -> seconds since its change
};

// The whole board is laid out before any time is set: the area directories must exist for
// file_of_age to write in them, and a file written afterwards would get the present time.
void write_aged_board(const std::string& dir, const std::vector<AgedArea>& areas) {
  std::vector<AreaSpec> layouts;
  for (const AgedArea& a : areas) layouts.push_back(a.layout);
  write_batch_board(dir, layouts);
  for (const AgedArea& a : areas)
    for (const auto& [name, age] : a.ages) file_of_age(dir + "/" + a.layout.dir + "/" + name, age);
}

// The ages fall on both sides of the limits of 1, 7 and 30 days: an hour, 3, 10 and 40 days. Old
// has nothing within 30 days. The files of Sysop only are an hour old, so they would turn up in
// each list if its 'N' mark were ignored.
std::vector<AgedArea> aged_board() {
  return {
      {{"GAMES",
        "Games",
        'A',
        {},
        {"--- Arcade ---", "PACMAN.ZIP Eats dots", " level pack included", "GALAGA.ZIP Shoots",
         "--- Adventure ---", "== Text ==", "ZORK.ZIP Underground", "ADVENT.ZIP Cave"}},
       {{"PACMAN.ZIP", 3600},
        {"GALAGA.ZIP", 3 * kDay},
        {"ZORK.ZIP", 10 * kDay},
        {"ADVENT.ZIP", 40 * kDay}}},
      {{"UTILS", "Utilities", 'A', {}, {"PKZIP.EXE Archiver", "LIST.COM Viewer"}},
       {{"PKZIP.EXE", 10 * kDay}, {"LIST.COM", 40 * kDay}}},
      {{"OLD", "Old", 'A', {}, {"ANCIENT.ZIP From the eighties"}}, {{"ANCIENT.ZIP", 40 * kDay}}},
      {{"SYSOP", "Sysop only", 'A', {}, {"SECRET.ZIP Fresh", "PLANS.TXT Fresh"}, 'N'},
       {{"SECRET.ZIP", 3600}, {"PLANS.TXT", 3600}}},
  };
}

// Each longer period adds entries to the shorter one: GALAGA.ZIP at 3 days comes in with 7,
// ZORK.ZIP and PKZIP.EXE at 10 days with 30. The Adventure heading and its sub-heading appear only
// once ZORK.ZIP does. Sysop only is missing from the progress lines too, unlike areas that merely
// have nothing new.
TEST(BatchNewFiles, TheEntriesSectionsAndCommentLinesOfOneSevenAndThirtyDays) {
  TempDir board(false);
  write_aged_board(board.path(), aged_board());
  const std::string arcade = "--- Arcade ---", pacman = "PACMAN.ZIP Eats dots",
                    pack = " level pack included", galaga = "GALAGA.ZIP Shoots";
  struct Case {
    int days;
    std::string list;
    std::string report;
  } cases[] = {
      {1, since_title(1) + section("Games", {arcade, pacman, pack}),
       "Games: 1 new file listed\nUtilities: no new files, not listed\n"
       "Old: no new files, not listed\n"},
      {7, since_title(7) + section("Games", {arcade, pacman, pack, galaga}),
       "Games: 2 new files listed\nUtilities: no new files, not listed\n"
       "Old: no new files, not listed\n"},
      {30,
       since_title(30) +
           section("Games", {arcade, pacman, pack, galaga, "--- Adventure ---",
                             "== Text ==", "ZORK.ZIP Underground"}) +
           section("Utilities", {"PKZIP.EXE Archiver"}),
       "Games: 3 new files listed\nUtilities: 1 new file listed\n"
       "Old: no new files, not listed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    Ran r = run_qormgr(board.path(), {"new-files", "--days", std::to_string(c.days)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.report + "NEWFILES.TXT: written\n");
    EXPECT_EQ(read_file(board / "NEWFILES.TXT"), c.list);

    // A dry run prints the same list and writes nothing.
    std::filesystem::remove(board / "NEWFILES.TXT");
    // The list takes the place of the progress lines on standard output, so the comparison below
    // is with the list alone.
    Ran dry =
        run_qormgr(board.path(), {"new-files", "--dry-run", "--days", std::to_string(c.days)});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, c.list);
    EXPECT_FALSE(exists(board / "NEWFILES.TXT"));
  }
}

// The number of days comes from the command line first, then from new_files_days, and is 7 when
// neither gives it. The name given to --output is taken from the board's directory, and the
// default list file is then not made.
TEST(BatchNewFiles, DaysFromTheBoardSettingsAndAnotherListFile) {
  TempDir board(false);
  write_aged_board(board.path(), aged_board());
  write_file(board / ".qormgr.ini", "new_files_days=30\n");
  make_dir(board / "out");
  Ran r = run_qormgr(board.path(), {"new-files", "--output", "out/new.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Only the title is compared, as its date already shows that 30 days were used.
  EXPECT_EQ(read_file(board / "out/new.txt").substr(0, since_title(30).size()), since_title(30));
  EXPECT_FALSE(exists(board / "NEWFILES.TXT"));
  // The run's own --days wins over the setting.
  r = run_qormgr(board.path(), {"new-files", "--days=1", "--dry-run"});
  EXPECT_EQ(r.out.substr(0, since_title(1).size()), since_title(1));

  // An empty settings file gives no number of days, which leaves the default.
  write_file(board / ".qormgr.ini", "");
  r = run_qormgr(board.path(), {"new-files", "--dry-run"});
  EXPECT_EQ(r.out.substr(0, since_title(7).size()), since_title(7));
}

// One area each, listed for seven days; `listed` holds the lines expected in
// its section (none: no section).
TEST(BatchNewFiles, EdgeCases) {
  // With seven days asked for, an hour is well inside the period and ten days well outside, so the
  // time a test takes cannot change a result.
  const std::time_t fresh = 3600, old = 10 * kDay;
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::map<std::string, std::time_t> ages;
    std::vector<std::string> listed;
    // Cases that leave this out are marked for the list; the one with 'N' shows that a new file
    // does not get an unmarked area in.
    char all_files = 'Y';
  } cases[] = {
      {"continuation lines go with their entry, new or old",
       {"OLD.ZIP Old", " old more", "\told tab", "NEW.ZIP New", " new more", "\tnew tab"},
       {{"OLD.ZIP", old}, {"NEW.ZIP", fresh}},
       {"NEW.ZIP New", " new more", "\tnew tab"}},
      {"a continuation line with no entry above it heads the entries below as a comment does",
       {" Uploaded by callers", "OLD.ZIP Old", "NEW.ZIP New"},
       {{"OLD.ZIP", old}, {"NEW.ZIP", fresh}},
       {" Uploaded by callers", "NEW.ZIP New"}},
      {"after an empty line a continuation belongs to no entry",
       {"NEW.ZIP New", "", " stray"},
       {{"NEW.ZIP", fresh}},
       {"NEW.ZIP New"}},
      {"only the comment lines right above a new entry",
       {"--- Old ---", "OLD.ZIP Old", "--- New ---", " its second line", "== sub ==", "NEW.ZIP New",
        "--- Empty ---"},
       {{"OLD.ZIP", old}, {"NEW.ZIP", fresh}},
       {"--- New ---", " its second line", "== sub ==", "NEW.ZIP New"}},
      {"a comment line over new entries comes once",
       {"--- New ---", "A.ZIP a", "OLD.ZIP Old", "B.ZIP b"},
       {{"A.ZIP", fresh}, {"OLD.ZIP", old}, {"B.ZIP", fresh}},
       {"--- New ---", "A.ZIP a", "B.ZIP b"}},
      {"comment lines alone make no section", {"--- Nothing here ---"}, {}, {}},
      {"a missing file is not new",
       {"GONE.ZIP Gone", "NEW.ZIP New"},
       {{"NEW.ZIP", fresh}},
       {"NEW.ZIP New"}},
      {"a directory of the entry's name is no file", {"SUBDIR Dir"}, {}, {}},
      {"a name in another case finds its file",
       {"new.zip small letters"},
       {{"NEW.ZIP", fresh}},
       {"new.zip small letters"}},
      {"a name that leads out of the directory names no file",
       {"OLD.ZIP Old", "../QORMGR.DAT Outside", "NEW.ZIP New"},
       {{"NEW.ZIP", fresh}},
       {"NEW.ZIP New"}},
      {"an area not marked for the list", {"NEW.ZIP New"}, {{"NEW.ZIP", fresh}}, {}, 'N'},
      {"a changed time in the future is new",
       {"NEXT.ZIP Soon"},
       {{"NEXT.ZIP", -kDay}},
       {"NEXT.ZIP Soon"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir board(false);
    write_aged_board(board.path(), {{{"AREA", "Area", 'A', {}, c.lines, c.all_files}, c.ages}});
    // The directory is made for every case, though one alone has an entry for it. It is brand new,
    // so its time would pass as new and only its being a directory keeps the entry out.
    make_dir(board / "AREA/SUBDIR");
    Ran r = run_qormgr(board.path(), {"new-files", "--days", "7", "--dry-run"});
    EXPECT_EQ(r.status, 0) << r.err;
    // A missing file, a directory or a name outside the area is passed over without a message and
    // leaves the status at 0.
    EXPECT_EQ(r.err, "");
    // The title is there even when no area has a section, so an empty result is still a list.
    EXPECT_EQ(r.out, since_title(7) + (c.listed.empty() ? "" : section("Area", c.listed)));
  }
}

// Area has its file and list, No list has lost its descriptions file, and the directories of No
// files and Gone are absent. The skipped areas give status 1, yet the list is still written with
// what Area has.
TEST(BatchNewFiles, MissingFilesAndListsAreReportedAndNothingIsCreated) {
  TempDir board(false);
  write_aged_board(board.path(), {{{"AREA", "Area", 'A', {}, {"NEW.ZIP New"}}, {{"NEW.ZIP", 3600}}},
                                  {{"NOLIST", "No list", 'A', {}, {}}, {}},
                                  {{"NODIR", "No files", 'A', {}, {"NEW.ZIP New"}}, {}},
                                  {{"GONE", "Gone", 'A', {}, {}}, {}}});
  // A descriptions file made on Linux, with LF line ends.
  write_file(board / "AREA/FILES.BBS", "NEW.ZIP New\n more\n");
  std::filesystem::remove(board / "NOLIST/FILES.BBS");
  std::filesystem::remove_all(board / "GONE");
  std::filesystem::remove_all(board / "NODIR");
  make_dir(board / "NODIR");
  write_file(board / "NODIR/FILES.BBS", "NEW.ZIP New\r\n");
  // After the rename nothing is called NODIR any more. These areas keep their list among their
  // files, so the message speaks of the list directory.
  std::filesystem::rename(board / "NODIR", board / "NODIR2");
  // The area's files directory is missing while its list is in NODIR2.
  Ran r = run_qormgr(board.path(), {"new-files"});
  EXPECT_EQ(r.status, 1);
  // The lines read with LF ends are expected with CRLF, the continuation still under its entry.
  EXPECT_EQ(read_file(board / "NEWFILES.TXT"),
            since_title(7) + section("Area", {"NEW.ZIP New", " more"}));
  EXPECT_FALSE(exists(board / "NOLIST/FILES.BBS"));
  EXPECT_FALSE(exists(board / "GONE"));
  EXPECT_NE(r.err.find("qormgr: Gone: the list directory GONE\\ does not exist; skipped "
                       "(qormgr merge --create-dirs creates it)\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("qormgr: No files: the list directory NODIR\\ does not exist; skipped "
                       "(qormgr merge --create-dirs creates it)\n"),
            std::string::npos)
      << r.err;
}

// Wrong usage gives status 2, where a run that meets a problem on the board gives 1. The values -1
// and 3651 lie just outside the range, and -1 must be read as the value of --days and not as
// another option.
TEST(BatchNewFiles, UsageErrors) {
  const std::string kTry = "Try 'qormgr --help' for more information.\n";
  TempDir board(false);
  write_aged_board(board.path(), aged_board());
  // Taken once and compared after all the runs. A lock file would show up as a difference, so
  // these errors have to be found before the lock is taken.
  const auto before = snapshot(board.path());
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"new-files", "--days", "x"},
       "qormgr: option '--days' takes a number of days from 0 to 3650, not 'x'\n" + kTry},
      {{"new-files", "--days", "-1"},
       "qormgr: option '--days' takes a number of days from 0 to 3650, not '-1'\n" + kTry},
      {{"new-files", "--days", "3651"},
       "qormgr: option '--days' takes a number of days from 0 to 3650, not '3651'\n" + kTry},
      {{"new-files", "--days"}, "qormgr: new-files: option '--days' needs a value\n" + kTry},
      {{"new-files", "--output", "a", "--html", "b"},
       "qormgr: new-files: give '--output' or '--html', not both\n" + kTry},
      {{"new-files", "--html", "a", "--html-dir", "b"},
       "qormgr: new-files: give '--html-dir' alone, without '--output' or '--html'\n" + kTry},
      {{"all-files", "--show-missing"},
       "qormgr: all-files: '--show-missing' goes with '--html' or '--html-dir'\n" + kTry},
      {{"new-files", "--output="}, "qormgr: option '--output' takes the name of a file\n" + kTry},
      {{"new-files", "Games"}, "qormgr: new-files takes no areas: 'Games'\n" + kTry},
      {{"all-files", "--days", "3"}, "qormgr: all-files: unrecognized option '--days'\n" + kTry},
  };
  for (const Case& c : cases) {
    Ran r = run_qormgr(board.path(), c.args);
    // Each case has at least two words, so the second can label a failure.
    EXPECT_EQ(r.status, 2) << c.args[1];
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(snapshot(board.path()), before);
}

}  // namespace

namespace {

// The file of an entry is found as the manager finds it: under its name in
// any case, without a dot for a name with none, and a long host name under
// its short name.
TEST(BatchNewFiles, FilesAreFoundUnderTheirDosNames) {
  const std::string long_name = "Long Name Zebra.txt";
  // The short name is worked out by the platform code itself, so the test does not depend on how
  // it is formed.
  const std::string alias = platform::short_name(long_name).text();
  TempDir board(false);
  write_aged_board(
      board.path(),
      {{{"AREA",
         "Area",
         'A',
         {},
         {alias + " The zebra", "readme. Read me", "Mixed.Zip Mixed case", "NONE.ZIP"}},
        {{long_name, 3600}, {"README", 3600}, {"mIXED.zIP", 3600}}}});
  // No period is given, so seven days hold and the three files, an hour old, are new. NONE.ZIP has
  // no file and drops out. The list keeps the spelling of the descriptions file: Mixed.Zip, though
  // the file is mIXED.zIP.
  Ran r = run_qormgr(board.path(), {"new-files", "--dry-run"});
  EXPECT_EQ(r.out, since_title(7) + section("Area", {alias + " The zebra", "readme. Read me",
                                                     "Mixed.Zip Mixed case"}));
}

}  // namespace

namespace {

// The descriptions file is there, the directory of its files is not: the
// lists say so, show every file as missing (none as new), and end with status 1.
TEST(BatchNewFiles, AnAreaWhoseFilesDirectoryIsMissing) {
  TempDir board(false);
  ConfigBytes b;
  b.area_order('N').all_files_list("ALLFILES.TXT").board_name("Night Owl BBS").sysop_name("Jo");
  b.last_active_area(1).startup_mode(1);
  b.area("GONE\\", "LISTS\\", "FILES.BBS", "Lost", 'Y', 'A');
  b.write(board / "QORMGR.DAT");
  make_dir(board / "LISTS");
  write_file(board / "LISTS/FILES.BBS", crlf({"LOST.ZIP Lost"}));
  const std::string problem =
      "qormgr: Lost: the files directory GONE\\ does not exist; its files are shown as missing\n";
  const std::vector<std::string> runs[] = {{"new-files"},
                                           {"new-files", "--html", "new.html"},
                                           {"all-files", "--show-missing", "--html", "all.html"}};
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args.back());
    Ran r = run_qormgr(board.path(), args);
    EXPECT_EQ(r.status, 1);
    // The whole of standard error is compared, so the problem is told once in a run and nothing
    // else with it.
    EXPECT_EQ(r.err, problem);
  }
  // Despite the status of 1 each output is written: the new-files list has its title alone, the
  // new page leaves LOST.ZIP out, and the page with --show-missing has a row for it.
  EXPECT_EQ(read_file(board / "NEWFILES.TXT"), since_title(7));
  EXPECT_EQ(read_file(board / "new.html").find("LOST.ZIP"), std::string::npos);
  EXPECT_NE(read_file(board / "all.html").find("<tr><td>LOST.ZIP<td class=m>missing<td><td>Lost"),
            std::string::npos);
}

}  // namespace

namespace {

// A list or page that cannot be written is told before any area is read,
// and nothing is left behind.
TEST(BatchNewFiles, AFileThatCannotBeWrittenIsToldFirst) {
  TempDir board(false);
  write_aged_board(board.path(), aged_board());
  // A directory has the name of the page, so the page cannot take its place; the case that uses it
  // expects error 75, and those whose parent directory is absent expect 76.
  make_dir(board / "taken.html");
  const auto before = snapshot(board.path());
  const std::pair<std::vector<std::string>, std::string> runs[] = {
      {{"new-files", "--output", "nowhere/new.txt"}, "nowhere/new.txt: error 76"},
      {{"all-files", "--html", "nowhere/all.html"}, "nowhere/all.html: error 76"},
      {{"new-files", "--html", "taken.html"}, "taken.html: error 75"},
  };
  for (const auto& [args, problem] : runs) {
    Ran r = run_qormgr(board.path(), args);
    EXPECT_EQ(r.status, 1);
    // Areas report their progress on standard output, so its being empty shows that none had been
    // handled when the run gave up.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("qormgr: " + problem, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("was not written\n"), std::string::npos) << r.err;
  }
  // The first snapshot was taken before any run and has no lock file, so it is taken out here
  // before comparing. A temporary file left by a failed run would still be noticed.
  auto after = snapshot(board.path());
  after.erase(".QORMGR.LCK");  // the lock every run that writes takes
  EXPECT_EQ(after, before);
}

}  // namespace
