// SPDX-License-Identifier: GPL-3.0-or-later
// The directory merge with descriptions of new files from their archives.

#include <gtest/gtest.h>

#include <unistd.h>
#include "support/screen_rows.h"

#include "app/app_harness.h"
#include "archives/description_text.h"
#include "config/configuration.h"
#include "config/trap_lines.h"
#include "descriptions/tags.h"
#include "fileops/diz_entry.h"
#include "fileops/merge_operation.h"
#include "fileops/run_merge.h"
#include "support/archive_maker.h"
#include "support/board_in.h"

namespace {

using testing_support::ArchiveForm;
using testing_support::ConfigBytes;
using testing_support::crlf;
using testing_support::Harness;
using testing_support::make_archive;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// Checks that a directory merge describes names new to FILES.BBS from the text inside their
// archives and leaves the lines already there alone. The helpers write a small board into a
// temporary directory: real archives, a descriptions file, the tag and trap files and a
// configuration record. Some tests then call the merge directly and compare its list of lines in
// memory. Others feed key input to the whole program, read the screen kept at each prompt and then
// the FILES.BBS on disk. One test skips the board and hands ready-made descriptions to the
// function that lays out an entry.
const std::string kLong(250, 'L');

// Fills n bytes from a fixed seed, so each run gets the same data. The unsigned arithmetic wraps
// at 32 bits by definition, and the top byte is taken because the low bits of such a generator
// repeat after short periods. The bytes hardly compress, so an archive of 20000 of them stays far
// larger than 300 bytes.
std::string incompressible(std::size_t n) {
  std::string s(n, '\0');
  std::uint32_t x = 12345;
  for (char& c : s) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  return s;
}

// The line of LONG.ZIP: name, padding, separator and its DIZ, cut at 230.
std::string long_line() {
  // Name, padding and separator take 8 + 3 + 1 = 12 characters, so 218 of the 250 letters remain.
  return ("LONG.ZIP    " + kLong).substr(0, 230);
}

// Area 1 in GAMES\ with the placement; name padding 3; new archives of every
// kind next to files FILES.BBS already has lines for.
void write_board(const std::string& dir, char placement,
                 const std::vector<std::string>& descriptions) {
  testing_support::make_dir(dir + "/GAMES");
  auto game = [&](const std::string& name) { return dir + "/GAMES/" + name; };
  // The colour codes and the line break must both go: the merge tests expect the one line "New
  // game for two".
  make_archive(game("NEW.ZIP"), ArchiveForm::Zip,
               {{"GAME.EXE", "MZ..."}, {"FILE_ID.DIZ", "\x1b[1mNew game\x1b[0m\r\nfor two\r\n"}});
  make_archive(game("ART.7Z"), ArchiveForm::SevenZip, {{"DESC.SDI", "An SDI text"}});
  make_archive(game("space game deluxe.zip"), ArchiveForm::Zip, {{"file_id.diz", "Space game"}});
  make_archive(game("LONG.ZIP"), ArchiveForm::Zip, {{"FILE_ID.DIZ", kLong}});
  // OLD.ZIP and BARE.ZIP carry descriptions of their own to show that they are not used while
  // FILES.BBS has a line for the name, with text or without. A test whose FILES.BBS lacks BARE.ZIP
  // gets its text, since the name is new there.
  make_archive(game("OLD.ZIP"), ArchiveForm::Zip, {{"FILE_ID.DIZ", "never a second line"}});
  make_archive(game("BARE.ZIP"), ArchiveForm::Zip, {{"FILE_ID.DIZ", "not for an old entry"}});
  make_archive(game("BROKEN.ZIP"), ArchiveForm::Zip,
               {{"DATA.BIN", incompressible(20000)}, {"FILE_ID.DIZ", "lost"}});
  // The cut falls inside the data of the first member. The second member and the directory that a
  // ZIP keeps at its end are both lost, so the description cannot be reached.
  EXPECT_EQ(::truncate(game("BROKEN.ZIP").c_str(), 300), 0);
  write_file(game("NOTES.TXT"), "plain text\r\n");
  write_file(game("FILES.BBS"), crlf(descriptions));
  write_file(dir + "/QORMGR.TAG", testing_support::tag_file({"---"}));
  write_file(dir + "/QORMGR.TRP", "");
  ConfigBytes c;
  c.area_order('N').board_name("Board").last_active_area(1).startup_mode(1);
  c.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', placement);
  c.write(dir + "/QORMGR.DAT");
}

// One line for each kind of old entry: ZOO.ZIP has no file on the disk, OLD.ZIP has a text, and
// BARE.ZIP has only its name. All three come through the merge unchanged.
const std::vector<std::string> kBefore = {"ZOO.ZIP the zoo", "OLD.ZIP  the sysop's text",
                                          "BARE.ZIP"};

// Returns the merged list without writing it to FILES.BBS. The command lines run inside the
// process, and both text callbacks drop what they are given.
fileops::MergeRun merge(const TempDir& dir, bool diz) {
  const config::Board whole = testing_support::board_in(dir.path());
  const config::BoardArea board = config::area_of(whole, 1);
  auto run = [](std::string_view line) {
    return dos::run_builtin_command(
        line, [](std::string_view) {}, [](std::string_view) {});
  };
  fileops::MergeOptions options;
  options.diz_descriptions = diz;
  return testing_support::run_merge(board, run, options);
}

TEST(DizMerge, OffGivesTodaysFileAndOnDescribesTheNewNamesOnly) {
  TempDir dir;
  write_board(dir.path(), 'A', kBefore);
  fileops::MergeRun off = merge(dir, false);
  EXPECT_EQ(off.lines().strings(),
            (std::vector<std::string>{"ART.7Z", "BARE.ZIP", "BROKEN.ZIP", "LONG.ZIP", "NEW.ZIP",
                                      "NOTES.TXT", "OLD.ZIP  the sysop's text", "S~8E4C05.ZIP",
                                      "ZOO.ZIP the zoo"}));
  EXPECT_TRUE(off.order().descriptions.empty());

  // This run starts from the same FILES.BBS as the one before, because that result was not
  // written. Had it been, every name would now be an old entry and none would get a description.
  fileops::MergeRun on = merge(dir, true);
  EXPECT_EQ(on.lines().strings(),
            (std::vector<std::string>{"ART.7Z    An SDI text", "BARE.ZIP", "BROKEN.ZIP",
                                      long_line(), "NEW.ZIP    New game for two", "NOTES.TXT",
                                      "OLD.ZIP  the sysop's text", "S~8E4C05.ZIP    Space game",
                                      "ZOO.ZIP the zoo"}));
  EXPECT_TRUE(on.order().sorted);
  std::vector<std::string> notes;
  // An empty note means there is nothing to tell the user. NOTES.TXT is among the described names
  // but gives no note, although it has no description either.
  for (const fileops::NameDescription& d : on.order().descriptions)
    if (!fileops::note_line(d).empty()) notes.push_back(fileops::note_line(d));
  EXPECT_EQ(notes, std::vector<std::string>{"BROKEN.ZIP  no description: damaged archive"});
  // The six are ART.7Z, BROKEN.ZIP, LONG.ZIP, NEW.ZIP, NOTES.TXT and the alias S~8E4C05.ZIP. Names
  // without a result to show are counted too.
  EXPECT_EQ(on.order().descriptions.size(), 6u) << "every new name, none of the old entries";
}

TEST(DizMerge, NewNamesAtTheEndAreDescribedToo) {
  TempDir dir;
  // Here BARE.ZIP has no line in the file, so it counts as new. The order of the old lines is
  // kept, and only the added names after them are in alphabetical order.
  write_board(dir.path(), 'E', {"OLD.ZIP old", "NEW.ZIP"});
  fileops::MergeRun on = merge(dir, true);
  // The bare NEW.ZIP line of the file is an old entry: it stays where it is
  // and stays bare, as without descriptions; the listed NEW.ZIP goes.
  EXPECT_EQ(on.lines().strings(),
            (std::vector<std::string>{"OLD.ZIP old", "NEW.ZIP", "ART.7Z    An SDI text",
                                      "BARE.ZIP    not for an old entry", "BROKEN.ZIP", long_line(),
                                      "NOTES.TXT", "S~8E4C05.ZIP    Space game"}));
}

TEST(DizMerge, Option4TakesTheBoardSettingAndShowsTheNotes) {
  for (bool diz : {false, true}) {
    SCOPED_TRACE(diz ? "on" : "off");
    Harness h("4\n\n");
    write_board(h.board.path(), 'A', {"--- Games", "OLD.ZIP old"});
    // The setting is read from the board's own directory, so the file must be there before the
    // program runs. Without it the descriptions are off.
    if (diz) write_file(h.board / ".qormgr.ini", "diz_descriptions=yes\r\n");
    h.run();
    // Prompts count from 0, and prompt 1 is the first one after option 4 has done its work. The
    // assertion stops the test before a missing screen is asked for.
    ASSERT_GE(h.prompt_count(), 2u);
    const screen::Screen& s = h.prompt(1);
    EXPECT_EQ(s.row_trimmed(7),
              "Merging all file names, alphabetizing by filename, and writing FILES.BBS");
    // The notes: the archive that gave no description, and the new file
    // that only the manager's alias names.
    const std::vector<std::string> alias_note = {
        "space game deluxe.zip is listed as S~8E4C05.ZIP: DOS programs cannot open it",
        "  under that name.  Set DOS names for new files in the setup."};
    std::vector<std::string> notes;
    if (diz) notes.push_back("BROKEN.ZIP  no description: damaged archive");
    notes.insert(notes.end(), alias_note.begin(), alias_note.end());
    // The notes start at row 8, right under the heading. With descriptions off there are two, in
    // rows 8 and 9, and the comment line message follows in row 10. With them on there are three,
    // in rows 8 to 10.
    EXPECT_EQ(testing_support::rows_trimmed(s, 8, 7 + static_cast<int>(notes.size())), notes);
    if (!diz) {
      EXPECT_EQ(s.row_trimmed(10),
                "A COMMENT LINE TAG has been detected in this file.  QORManager WILL NOT");
    }
    const std::string files_bbs = read_file(h.board / "GAMES/FILES.BBS");
    // Checks both ways: the text must be there with the setting on and must be absent with it off.
    EXPECT_EQ(files_bbs.find("NEW.ZIP    New game for two\r\n") != std::string::npos, diz);
    EXPECT_NE(files_bbs.find("--- Games\r\n"), std::string::npos);
  }
}

// Ten lines of 45 characters, an empty line after the fifth, colour codes
// and empty lines at the end.
std::string ten_line_diz() {
  std::string diz;
  for (int i = 1; i <= 10; ++i) {
    std::string line = "|0" + std::to_string(i % 10) + "Line " + std::to_string(i) + " ";
    line += std::string(45 - (line.size() - 3), 'x');
    diz += line + "\r\n";
    // This line is not empty in the file. It becomes empty only when the colour code is removed,
    // and it must then survive as a gap between lines five and six.
    if (i == 5) diz += "\x1b[0m\r\n";
  }
  return diz + "\r\n \r\n";
}

// The same text as in the archive without the colour code, so both functions must pad to the same
// 45 characters.
std::string ten_line_text(int i) {
  std::string line = "Line " + std::to_string(i) + " ";
  return line + std::string(45 - line.size(), 'x');
}

// Area 1 in FILES\ with new files at the top, unsorted; name padding 3.
void write_small_board(const std::string& dir,
                       const std::vector<testing_support::ArchiveEntry>& diz,
                       const std::string& settings = {}) {
  testing_support::make_dir(dir + "/FILES");
  make_archive(dir + "/FILES/BIG.ZIP", ArchiveForm::Zip, diz);
  write_file(dir + "/FILES/FILES.BBS", crlf({"OLD.ZIP  the sysop's text"}));
  write_file(dir + "/QORMGR.TAG", testing_support::tag_file({"---"}));
  write_file(dir + "/QORMGR.TRP", "");
  if (!settings.empty()) write_file(dir + "/.qormgr.ini", settings);
  ConfigBytes c;
  c.area_order('N').board_name("Board").last_active_area(1).startup_mode(1);
  c.area("FILES\\", "FILES\\", "FILES.BBS", "Files", 'Y', 'N');
  c.write(dir + "/QORMGR.DAT");
}

TEST(DizMerge, ATenLineDizJoinedOrAsLines) {
  TempDir dir;
  write_small_board(dir.path(), {{"FILE_ID.DIZ", ten_line_diz()}, {"BIG.EXE", "MZ"}});
  const config::Board whole = testing_support::board_in(dir.path());
  const config::BoardArea board = config::area_of(whole, 1);
  auto run = [](std::string_view line) {
    return dos::run_builtin_command(
        line, [](std::string_view) {}, [](std::string_view) {});
  };
  fileops::MergeOptions options;
  options.diz_descriptions = true;

  // Ten characters of name and padding; the loop adds the separator before the first text and a
  // blank before each later one. That makes 10 + 10 * 46 = 470 characters, of which 230 stay: four
  // whole lines and the first 35 characters of the fifth.
  std::string joined = "BIG.ZIP   ";
  for (int i = 1; i <= 10; ++i) joined += " " + ten_line_text(i);
  EXPECT_EQ(testing_support::run_merge(board, run, options).lines().strings(),
            (std::vector<std::string>{joined.substr(0, 230), "OLD.ZIP  the sysop's text"}));

  // The first run left the layout unset and got the joined line, so that is the default. Its
  // result was not written, and BIG.ZIP is still a new name for this run.
  options.diz_layout = config::DizLayout::Lines;
  const std::string indent(11, ' ');  // under the text of the first line
  std::vector<std::string> lines = {"BIG.ZIP    " + ten_line_text(1)};
  for (int i = 2; i <= 10; ++i) {
    // The empty line keeps its place as the bare indent. The empty lines at the end of the
    // description give no lines at all.
    if (i == 6) lines.push_back(indent);
    lines.push_back(indent + ten_line_text(i));
  }
  lines.push_back("OLD.ZIP  the sysop's text");
  EXPECT_EQ(testing_support::run_merge(board, run, options).lines().strings(), lines);
}

TEST(DizMerge, LinesLayoutKeepsTwentyLinesEachWithinAnEntrysWidth) {
  archives::Description d{archives::Outcome::Described, {}};
  // Fills every form of the text that the description holds, so that the layout may use whichever
  // it needs. The copy into lines must come before the move, which leaves diz without its content.
  // The object is shared by all the blocks below.
  auto lines_of = [&](std::vector<std::string> diz, int padding = 3) {
    d.lines = diz;
    d.shaped_lines = std::move(diz);
    d.text = archives::joined(d.lines);
    return fileops::described_entry("A.ZIP", padding, d, config::DizLayout::Lines);
  };
  // Five characters of name, three of padding and one separator.
  const std::string indent(9, ' ');
  {
    SCOPED_TRACE("twenty of twenty-five lines");
    std::vector<std::string> diz;
    for (int i = 1; i <= 25; ++i) diz.push_back("line " + std::to_string(i));
    std::vector<std::string> entry = lines_of(diz);
    ASSERT_EQ(entry.size(), 20u);
    EXPECT_EQ(entry.front(), "A.ZIP    line 1");
    EXPECT_EQ(entry.back(), indent + "line 20");
  }
  {
    SCOPED_TRACE("an empty line that the limit leaves last goes");
    std::vector<std::string> diz(19, "text");
    diz.insert(diz.end(), {"", "after the limit"});
    std::vector<std::string> entry = lines_of(diz);
    EXPECT_EQ(entry.size(), 19u);
    EXPECT_EQ(entry.back(), indent + "text");
  }
  {
    SCOPED_TRACE("long lines cut at their last blank, a long word at the width");
    // The name or the indent takes 9 of 230 columns and leaves 221. The words need 200 + 1 + 15 +
    // 1 + 20 = 237, so the cut goes back to the blank after the 15 letters. The rest is dropped,
    // not wrapped: three lines in give three lines out.
    const std::string words =
        std::string(200, 'w') + " " + std::string(15, 'v') + " " + std::string(20, 't');
    const std::string word(300, 'z');
    std::vector<std::string> entry = lines_of({words, words, word});
    ASSERT_EQ(entry.size(), 3u);
    EXPECT_EQ(entry[0], "A.ZIP    " + std::string(200, 'w') + " " + std::string(15, 'v'));
    EXPECT_EQ(entry[1], indent + std::string(200, 'w') + " " + std::string(15, 'v'));
    // A word without a blank has no earlier place to cut, so it fills the line to column 230.
    EXPECT_EQ(entry[2], indent + std::string(230 - 9, 'z'));
  }
  {
    SCOPED_TRACE("no padding");
    // The separator stays when the padding is 0, so the indent is 5 + 1 = 6. The empty line in the
    // middle is kept.
    EXPECT_EQ(lines_of({"one", "", "two"}, 0),
              (std::vector<std::string>{"A.ZIP one", "      ", "      two"}));
  }
  {
    SCOPED_TRACE("joined is hand entry's line");
    d.lines = {"one", "", "two"};
    d.text = "one two";
    EXPECT_EQ(fileops::described_entry("A.ZIP", 3, d, config::DizLayout::Joined),
              std::vector<std::string>{"A.ZIP    one two"});
  }
}

// A sorted area without comment lines: a damaged archive, a text named as
// an archive, an ARC and a plain text among described files.
void write_noted_board(const std::string& dir) {
  testing_support::make_dir(dir + "/GAMES");
  auto game = [&](const std::string& name) { return dir + "/GAMES/" + name; };
  make_archive(game("GOOD.ZIP"), ArchiveForm::Zip, {{"FILE_ID.DIZ", "Good one"}});
  make_archive(game("BROKEN.ZIP"), ArchiveForm::Zip,
               {{"DATA.BIN", incompressible(20000)}, {"FILE_ID.DIZ", "lost"}});
  EXPECT_EQ(::truncate(game("BROKEN.ZIP").c_str(), 300), 0);
  write_file(game("FAKE.ZIP"), "text named as an archive\r\n");
  // The length is given because the literal holds zero bytes; without it the string would end at
  // the first of them.
  write_file(game("OLD.ARC"),
             std::string("\x1a\x08GAME.EXE\0\0\0\0\0\x10\0\0\0", 19) + incompressible(100));
  write_file(game("NOTES.TXT"), "plain text\r\n");
  write_file(game("FILES.BBS"), crlf({"OLD.ZIP old"}));
  write_file(dir + "/QORMGR.TAG", testing_support::tag_file({"---"}));
  write_file(dir + "/QORMGR.TRP", "");
  write_file(dir + "/.qormgr.ini", "diz_descriptions=yes\r\n");
  ConfigBytes c;
  c.area_order('N').board_name("Board").last_active_area(1).startup_mode(1);
  c.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', 'A');
  c.write(dir + "/QORMGR.DAT");
}

TEST(DizMerge, Option4ShowsTheNotesOfASortedAreaAndWaits) {
  Harness h("4\n\n");
  write_noted_board(h.board.path());
  h.run();
  // The start, the wait after the notes and the return from it each need a prompt, so three show
  // that the program stopped for the notes and went on after ENTER.
  ASSERT_GE(h.prompt_count(), 3u);
  const screen::Screen& s = h.prompt(1);
  EXPECT_EQ(s.row_trimmed(7),
            "Merging all file names, alphabetizing by filename, and writing FILES.BBS");
  EXPECT_EQ(s.row_trimmed(8), "BROKEN.ZIP  no description: damaged archive");
  EXPECT_EQ(s.row_trimmed(9), "FAKE.ZIP  no description: not an archive");
  EXPECT_EQ(s.row_trimmed(10), "OLD.ARC  no description: ARC archives are not read");
  EXPECT_EQ(s.row_trimmed(11), "");
  EXPECT_EQ(s.row_trimmed(12), "Press ENTER to continue.....");
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"),
            crlf({"BROKEN.ZIP", "FAKE.ZIP", "GOOD.ZIP    Good one", "NOTES.TXT", "OLD.ARC",
                  "OLD.ZIP old"}));
}

TEST(DizMerge, Option4ShowsManyNotesPageByPage) {
  Harness h("4\n\n\n");
  write_noted_board(h.board.path());
  // Seventeen more files make 18 false archives, and with BROKEN.ZIP and OLD.ARC there are 20
  // notes. They come in order of name, where FAKE10.ZIP to FAKE17.ZIP stand before FAKE2.ZIP.
  for (int i = 1; i <= 17; ++i)
    write_file(h.board / ("GAMES/FAKE" + std::to_string(i) + ".ZIP"), "not a zip");
  h.run();
  ASSERT_GE(h.prompt_count(), 4u);
  const screen::Screen& first = h.prompt(1);
  EXPECT_EQ(first.row_trimmed(8), "BROKEN.ZIP  no description: damaged archive");
  EXPECT_EQ(first.row_trimmed(24), "Press ENTER to continue.....");
  const screen::Screen& second = h.prompt(2);
  // Fifteen notes a page; the last five on a page of their own.
  EXPECT_TRUE(first.row_trimmed(22).ends_with("no description: not an archive"));
  // The first page ends with FAKE5.ZIP in row 22, after rows 8 to 22 have taken 15 notes.
  // FAKE6.ZIP to FAKE9.ZIP and OLD.ARC fill rows 3 to 7 here.
  EXPECT_EQ(second.row_trimmed(3), "FAKE6.ZIP  no description: not an archive");
  EXPECT_EQ(second.row_trimmed(7), "OLD.ARC  no description: ARC archives are not read");
  EXPECT_EQ(second.row_trimmed(9), "Press ENTER to continue.....");
}

}  // namespace
