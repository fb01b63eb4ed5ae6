// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include "support/screen_rows.h"

#include <random>

#include "config/configuration.h"
#include "config/configuration_writer.h"
#include "descriptions/tags.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"
#include "screen/console.h"
#include "screen/scripted_terminal.h"
#include "setup/setup_menu.h"
#include "setup/setup_run.h"
#include "support/config_bytes.h"
#include "support/temp_dir.h"

namespace setup {
namespace {

using testing_support::ConfigBytes;
using testing_support::crlf;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// Runs the setup program on scripted keys in a scratch directory and judges it by the files it
// leaves and the screens it showed. A test builds a SetupRun from its key script, writes any
// starting files into the run's directory, calls run, and then reads the status, the screens and
// the saved files. The starting files must be in place before run, since the setup works on what
// it finds there. ConfigBytes builds QORMGR.DAT images field by field, as a starting file or as
// the bytes to expect. One test leaves the screens out and calls load_setup and save_setup
// directly.
bool is_directory(const std::string& path) {
  // A path that does not exist makes stat fail and counts as no directory, so the same helper can
  // also show that a directory was not made.
  struct stat sb;
  return ::stat(path.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

TEST(SetupProgram, MakesANewConfigurationTheManagerLoads) {
  // In each group the first number picks an entry of the setup menu; after it come an item's
  // number and its new value, in turn, until {F1} goes back. So "1\n1\nn\n" is menu entry 1,
  // setting 1, value n, which loads below as RecordOrder.
  SetupRun r(
      // Program settings: order, comment lines, alignment, list file, shell.
      "1\n1\nn\n2\nD\n3\nN\n4\nC:\\BBS\\ALL.TXT\n5\nCOMMAND /C DIR\n{F1}"
      // Names.
      "2\n1\nNight Owl BBS\n2\nJane Doe\n{F1}"
      // Working settings; the base path is created on request.
      "3\n1\nGAMES.LST\n2\n7\n3\n1\n4\n11\n5\n31\n6\n2\n7\nC:\\BBS\nY\n{F1}"
      // One area, its files directory created on request.
      "4\nA\n1\nGAMES\nY\n2\nLISTS/\nN\n3\nfiles.bbs\n4\nGames\n5\nn\n6\ne\n{F1}{F1}"
      "7\n");
  r.run();
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.terminal.closed());
  EXPECT_TRUE(is_directory(r.dir / "BBS"));
  EXPECT_TRUE(is_directory(r.dir / "BBS/GAMES"));
  // The script answers N to the offer to make this directory. Its name is stored in the area
  // record all the same, with the slash turned into a backslash.
  EXPECT_FALSE(is_directory(r.dir / "BBS/LISTS"));

  config::LoadResult loaded = config::load_configuration(r.dir / "QORMGR.DAT");
  ASSERT_FALSE(loaded.setup_needed);
  const config::Configuration& c = loaded.configuration;
  EXPECT_EQ(c.area_order, config::AreaOrder::RecordOrder);
  EXPECT_EQ(c.comment_display, 'D');
  EXPECT_EQ(c.aligned_descriptions, 'N');
  EXPECT_EQ(c.all_files_list, "C:\\BBS\\ALL.TXT");
  // Text fields do not come back from the loader alike. The shell command is filled with blanks to
  // 15 characters and the menu file name to 12; the area name below keeps one blank at its end,
  // and the board's and sysop's names keep none.
  EXPECT_EQ(c.shell_command, "COMMAND /C DIR ");
  EXPECT_EQ(c.board_name, "Night Owl BBS");
  EXPECT_EQ(c.sysop_name, "Jane Doe");
  EXPECT_EQ(c.menu_file_name, "GAMES.LST   ");
  EXPECT_EQ(c.text_colour, 7);
  EXPECT_EQ(c.background_colour, 1);
  EXPECT_EQ(c.highlight_colour, 11);
  EXPECT_EQ(c.emphasis_colour, 31);
  EXPECT_EQ(c.startup_area, config::StartupArea::Uploads);
  EXPECT_EQ(c.base_path, "C:\\BBS\\");
  EXPECT_EQ(c.last_active_area, 0);
  EXPECT_EQ(c.uploads_area, 0);
  ASSERT_EQ(loaded.areas.count(), 1);
  const config::Area& a = loaded.areas[1];
  EXPECT_EQ(a.files_directory, "GAMES\\");
  EXPECT_EQ(a.list_directory, "LISTS\\");
  EXPECT_EQ(a.list_file_name, "FILES.BBS");
  EXPECT_EQ(a.name, "Games ");
  EXPECT_FALSE(a.in_all_files_list);
  EXPECT_EQ(a.placement, config::Placement::AtEnd);

  // Ten tag slots, then the spacing and the padding on lines of their own. The script never opens
  // the tags screen, so this also shows that a save creates the tag and trap files of a new board.
  EXPECT_EQ(read_file(r.dir / "QORMGR.TAG"),
            crlf({"*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***",
                  "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***",
                  "*** NOT USED ***", "*** NOT USED ***", "1", "0"}));
  EXPECT_EQ(read_file(r.dir / "QORMGR.TRP"),
            crlf(std::vector<std::string>(10, "*** NOT USED ***")));
}

TEST(SetupProgram, NewBoardStartsWithTheStandardSettings) {
  SetupRun r("7\n");
  r.run();
  config::LoadResult loaded = config::load_configuration(r.dir / "QORMGR.DAT");
  ASSERT_FALSE(loaded.setup_needed);
  const config::Configuration& c = loaded.configuration;
  EXPECT_EQ(
      std::make_tuple(c.text_colour, c.background_colour, c.highlight_colour, c.emphasis_colour),
      std::make_tuple(10, 0, 14, 15));
  EXPECT_EQ(c.menu_file_name, "FILES.BBS   ");
  EXPECT_EQ(c.shell_command, "COMMAND        ");
  EXPECT_EQ(c.startup_area, config::StartupArea::LastActive);
  EXPECT_EQ(loaded.areas.count(), 0);
  // The head of the file is three records of 128 bytes, and each area adds one more. A board
  // without areas is therefore exactly 384 bytes long.
  EXPECT_EQ(read_file(r.dir / "QORMGR.DAT").size(), 3u * 128u);
}

// What the setup saves for the values typed on its screens is what the
// manager's writer makes of the same values, byte for byte.
TEST(SetupProgram, SavesWhatTheManagersWriterWritesForTheSameValues) {
  config::Configuration standard = config::standard_configuration();
  // Saving from the setup marks the configuration as done. The files are compared byte by byte, so
  // the expected one has to carry the same mark.
  standard.setup_done = true;

  // Starting from the standard values keeps the fields that the script does not touch, such as the
  // last active area, the same on both sides.
  config::Configuration typed = standard;
  typed.area_order = config::AreaOrder::EveryAreaByName;
  typed.comment_display = 'D';
  typed.aligned_descriptions = 'N';
  typed.all_files_list = "C:\\BBS\\ALL.TXT";
  typed.shell_command = "COMMAND /C DIR";
  typed.board_name = "Night Owl BBS";
  typed.sysop_name = "Jane Doe";
  typed.menu_file_name = "GAMES.LST";
  typed.text_colour = 7;
  typed.background_colour = 1;
  typed.highlight_colour = 11;
  typed.emphasis_colour = 31;
  typed.startup_area = config::StartupArea::Uploads;
  // The script types C:\BBS without a closing backslash. The setup adds it before saving, so the
  // expected value must have it.
  typed.base_path = "C:\\BBS\\";
  // Stands second of the three expected areas, where the script adds an area and marks it
  // unassigned with U. Comparing the files rather than the loaded areas makes sure its record is
  // looked at too.
  config::AreaRecord unassigned;
  unassigned.unassigned = true;

  struct Case {
    const char* keys;
    config::Configuration values;
    std::vector<config::AreaRecord> areas;
  };
  const Case cases[] = {
      {"7\n", standard, {}},
      {"1\n1\nS\n2\nD\n3\nN\n4\nC:\\BBS\\ALL.TXT\n5\nCOMMAND /C DIR\n{F1}"
       "2\n1\nNight Owl BBS\n2\nJane Doe\n{F1}"
       "3\n1\nGAMES.LST\n2\n7\n3\n1\n4\n11\n5\n31\n6\n2\n7\nC:\\BBS\nN\n{F1}"
       "4\nA\n1\nGAMES\nN\n2\nLISTS/\nN\n3\nfiles.bbs\n4\nGames\n5\nn\n6\ne\n{F1}"
       "A\nU\nY\n"
       "A\n1\nUTILS\nN\n4\nUtilities\n6\nT\n{F1}{F1}"
       "7\n",
       typed,
       {{"GAMES\\", "LISTS\\", "FILES.BBS", "Games", false, 'E'},
        unassigned,
        {"UTILS\\", "UTILS\\", "FILES.BBS", "Utilities", true, 'T'}}},
  };
  for (const Case& c : cases) {
    SetupRun r(c.keys);
    r.run();
    ASSERT_EQ(r.status, 0) << c.keys;
    TempDir written;
    // The writer's file goes into a directory of its own, so that it does not replace the one the
    // setup has just saved under the same name.
    config::write_configuration(written / "QORMGR.DAT", c.values, c.areas);
    EXPECT_EQ(read_file(r.dir / "QORMGR.DAT"), read_file(written / "QORMGR.DAT")) << c.keys;
  }
}

TEST(SetupProgram, SavingAnUnchangedConfigurationKeepsEveryByte) {
  SetupRun r("7\n");
  ConfigBytes bytes;
  bytes.area_order('S')
      .comment_display('D')
      .aligned_descriptions('Y')
      .all_files_list("C:\\ALL.TXT")
      .shell_command("COMMAND");
  // Positions count from 1 within a record of 128 bytes. Position 128 of record 2 is thus the byte
  // at offset 255 of the file, the last one before the third record.
  bytes.board_name("Night Owl").sysop_name("Jane Doe").byte(2, 128, '\x07');
  // Bytes the manager does not read: they belong to the setup program.
  bytes.text(3, 1, "\x01\x02XYZ\xff\x00Q")
      .integer(3, 21, 12345)
      .integer(3, 49, -7)
      .text(3, 96, "kept by setup");
  bytes.menu_file("FILES.BBS").last_active_area(2).uploads_area(1).base_path("C:\\BBS\\");
  bytes.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', 'A');
  // A record that begins with * is unassigned. This one is filled up with zero bytes, while the
  // setup itself writes "* Not Assigned *" and blanks, so a record written anew instead of kept
  // would show as a difference.
  bytes.raw_area("*" + std::string(127, '\0'));
  bytes.area("UTILS\\", "LISTS\\", "UTILS.BBS", std::string(44, 'U'), 'N', 'T');
  // The tail is shorter than a record, so it can be read neither as an area nor as part of one,
  // and still has to be there after the save.
  std::string dat = bytes.bytes() + "trailing bytes after the last area record";
  write_file(r.dir / "QORMGR.DAT", dat);
  std::string tags = crlf({"--- ", " ", "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***",
                           "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***",
                           "*** NOT USED ***", "*** NOT USED ***", "1", "3"});
  write_file(r.dir / "QORMGR.TAG", tags);
  std::string traps = crlf({"Area ", "---", "*** NOT USED ***", "*** NOT USED ***",
                            "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***",
                            "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***"});
  write_file(r.dir / "QORMGR.TRP", traps);
  r.run();
  EXPECT_EQ(read_file(r.dir / "QORMGR.DAT"), dat);
  EXPECT_EQ(read_file(r.dir / "QORMGR.TAG"), tags);
  EXPECT_EQ(read_file(r.dir / "QORMGR.TRP"), traps);
}

TEST(SetupProgram, KeepsArbitraryBytesOfAFinishedConfiguration) {
  // The fixed seed makes the same 200 files on each run, so the round number in a failure is
  // enough to find the file again.
  std::mt19937 random(20261222);
  for (int round = 0; round < 200; ++round) {
    TempDir dir;
    int areas = static_cast<int>(random() % 6);
    // With 5 areas this gives 8 * 128 = 1024 bytes and a tail of 0 to 299 more. A tail of 256 or
    // more holds two whole records beyond those the area count names, and these must come back
    // unchanged as well.
    std::string bytes(static_cast<std::size_t>((3 + areas) * 128) + random() % 300, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    // Not all of the file can be random: it has to count as finished, and its area count has to
    // match the records made above. A well-formed head supplies those two pieces.
    ConfigBytes head;
    head.integer(3, 92, areas);
    std::string finished = head.bytes();
    bytes.replace(0, 84, finished.substr(0, 84));  // setup done, the banner
    // Position 92 of record 3 lies at offset 256 + 91, because two records of 128 bytes come
    // before it and positions count from 1. This is where the area count was put.
    bytes.replace(256 + 91, 4, finished.substr(256 + 91, 4));
    write_file(dir / "QORMGR.DAT", bytes);
    // Nothing is edited between loading and saving. Random bytes that make no sensible colour,
    // name or placement have to be carried through as they are, not replaced by a valid value.
    save_setup(dir.path(), load_setup(dir.path()));
    ASSERT_EQ(read_file(dir / "QORMGR.DAT"), bytes) << "round " << round;
  }
}

TEST(SetupProgram, SavingMarksTheSetupDoneWithTheBanner) {
  SetupRun r("7\n");
  ConfigBytes bytes;
  // The flag says that the setup was not finished and the banner is not the usual one, yet the
  // board's name is expected to survive. Such a file is taken up and completed, not replaced by
  // the standard settings.
  bytes.setup_flag('N').banner(std::string(80, '#')).board_name("Night Owl");
  write_file(r.dir / "QORMGR.DAT", bytes.bytes());
  r.run();
  config::LoadResult loaded = config::load_configuration(r.dir / "QORMGR.DAT");
  ASSERT_FALSE(loaded.setup_needed);
  EXPECT_EQ(loaded.configuration.board_name, "Night Owl");
}

struct Refusal {
  const char* what;
  std::string script;  // from the setup menu to the refused value
  // It need only be a piece of the text on the screen, so a case can leave out the start or the
  // end of a long message.
  const char* message;
};

TEST(SetupProgram, RefusesValuesTheManagerCouldNotRead) {
  // Most lengths and numbers lie one past their limit: 81 characters for 80, colour 32 for 31, and
  // DESCRIPT.IONS with 13 for 12. The directory of 35 letters is itself at the limit, and is
  // refused because the backslash added at its end makes 36.
  const Refusal cases[] = {
      {"board name too long", "2\n1\n" + std::string(81, 'B') + "\n",
       "BBS name can hold at most 80 characters."},
      {"sysop name too long", "2\n2\n" + std::string(48, 'S') + "\n",
       "Sysop name can hold at most 47 characters."},
      {"double space", "2\n1\nNight  Owl\n", "BBS name may not hold two spaces in a row"},
      {"area name double space", "4\nA\n4\nGames  Area\n",
       "Area name may not hold two spaces in a row"},
      {"list file name sign", "4\nA\n3\nFILES?.BBS\n",
       "A list file name may hold letters, digits and"},
      {"list file name too long", "4\nA\n3\nDESCRIPT.IONS\n",
       "List file name can hold at most 12 characters."},
      {"text colour", "3\n2\n32\n", "A text colour is a number from 0 to 31."},
      {"background colour", "3\n3\n16\n", "A background colour is a number from 0 to 15."},
      {"colour not a number", "3\n4\nyellow\n", "Highlight colour must be a whole number."},
      {"area order", "1\n1\nX\n", "Area order must be one of: YNS."},
      {"start mode", "3\n6\n3\n", "Start in must be one of: 12."},
      {"directory with a space", "4\nA\n1\nMY GAMES\n", "Files directory may not hold spaces."},
      {"directory like an unassigned area", "4\nA\n1\n*GAMES\n", "may not begin with *"},
      {"directory too long", "4\nA\n2\n" + std::string(35, 'D') + "\n",
       "List directory can hold at most 35"},
      {"tag too long", "5\n1\n" + std::string(61, 'T') + "\n",
       "A tag can hold at most 60 characters."},
      {"tag spacing", "5\n11\n100\n", "Spaces after a tag is a whole number from 0 to 99."},
  };
  // Three times F1 is what the deepest cases need: from the area to the list of areas, from there
  // to the menu, and out of the menu.
  for (const Refusal& c : cases) {
    // The refusal, ENTER, back to the menu, and leave without saving.
    SetupRun r(c.script + "\n{F1}{F1}{F1}Y\n");
    r.run();
    EXPECT_TRUE(r.showed(c.message)) << c.what;
    // The directory starts without a configuration, so a file found here would mean that the run
    // had saved in spite of the refusal.
    EXPECT_FALSE(platform::file_exists(r.dir / "QORMGR.DAT")) << c.what;
  }
}

TEST(SetupProgram, ValuesAreStoredAsTheManagerReadsThem) {
  SetupRun r(
      "1\n4\nc:\\bbs\\all.txt\n{F1}"
      // Drive D: has no mapping: the sysop is told, and the value is kept.
      "3\n7\nD:\n\n{F1}"
      "4\nA\n1\n  \\BBS\\GAMES  \nN\n2\nC:\\BBS\\LISTS\\\nN\n3\ngames.bbs\n4\nGames "
      "Galore\n{F1}{F1}"
      "7\n");
  r.run();
  config::LoadResult loaded = config::load_configuration(r.dir / "QORMGR.DAT");
  EXPECT_EQ(loaded.configuration.all_files_list, "c:\\bbs\\all.txt");
  EXPECT_EQ(loaded.configuration.base_path, "D:");
  EXPECT_TRUE(
      r.showed("The drive D: of D: has no folder on this machine: add D=/the/folder/of/drive/D"));
  ASSERT_EQ(loaded.areas.count(), 1);
  // The blanks typed around the directory are gone and a backslash is added at its end. The list
  // directory was typed with one already, and it is not doubled.
  EXPECT_EQ(loaded.areas[1].files_directory, "\\BBS\\GAMES\\");
  EXPECT_EQ(loaded.areas[1].list_directory, "C:\\BBS\\LISTS\\");
  // The list file name is turned into capitals, while the path of the all-files list above keeps
  // the small letters it was typed with.
  EXPECT_EQ(loaded.areas[1].list_file_name, "GAMES.BBS");
  EXPECT_EQ(loaded.areas[1].name, "Games Galore ");
}

TEST(SetupProgram, EditsAddsUnassignsAndRemovesAreaRecords) {
  SetupRun r(
      // Area 2 renamed, area 1 removed (the others move up), one added,
      // the new area 2 marked unassigned.
      "4\n2\n4\nUtilities\n{F1}"
      "1\nR\nY\n"
      "A\n1\nNEW\\\nN\n4\nNew Uploads\n{F1}"
      "2\nU\nY\n{F1}"
      "7\n");
  ConfigBytes before;
  before.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', 'A');
  before.area("UTILS\\", "UTILS\\", "FILES.BBS", "Utils", 'N', 'E');
  before.area("DOCS\\", "DOCS\\", "DOCS.BBS", "Documents", 'Y', 'T');
  write_file(r.dir / "QORMGR.DAT", before.bytes());
  r.run();

  // The areas begin as GAMES, UTILS, DOCS. Removing area 1 leaves UTILS and DOCS as 1 and 2, and
  // NEW is added as 3. The U for area 2 therefore falls on DOCS, whose record stays in its place
  // so that NEW keeps its number.
  ConfigBytes expected;
  expected.area("UTILS\\", "UTILS\\", "FILES.BBS", "Utilities", 'N', 'E');
  // The text has 16 characters, and with 112 blanks it fills the record of 128. Nothing of the
  // former DOCS area is left in it.
  expected.raw_area("* Not Assigned *" + std::string(112, ' '));
  // Its list directory, left empty, is its files directory.
  expected.area("NEW\\", "NEW\\", "FILES.BBS", "New Uploads", 'Y', 'A');
  EXPECT_EQ(read_file(r.dir / "QORMGR.DAT"), expected.bytes());
}

TEST(SetupProgram, TheAreaListPagesFifteenAreasAtATime) {
  SetupRun r("4\n\n\n18\n{F1}{F1}9\n");
  ConfigBytes before;
  for (int k = 1; k <= 20; ++k)
    before.area("A" + std::to_string(k) + "\\", "", "FILES.BBS", "Area " + std::to_string(k));
  write_file(r.dir / "QORMGR.DAT", before.bytes());
  r.run();
  // There is one screen for each time the program waited for keys: 0 is the menu, 1 the first
  // page, 2 the second, 3 the first again and 4 area 18.
  const auto& p = r.terminal.prompts();
  ASSERT_GE(p.size(), 5u);
  EXPECT_EQ(p[1].row_trimmed(5), " No.  Area Name                          Files Directory");
  EXPECT_EQ(p[1].row_trimmed(6), "   1  Area 1                             A1\\");
  // Area k of the first page stands on row 5 + k, so the fifteenth is on row 20, directly above
  // the page line.
  EXPECT_EQ(p[1].row_trimmed(20), "  15  Area 15                            A15\\");
  EXPECT_EQ(p[1].row_trimmed(21), "Page 1 of 2.  A adds an area; ENTER shows the next page.");
  EXPECT_EQ(p[2].row_trimmed(6), "  16  Area 16                            A16\\");
  // Areas 16 to 20 take rows 6 to 10. Row 11 is the first one past them and must be blank, with
  // nothing left over from the fuller first page.
  EXPECT_EQ(p[2].row_trimmed(11), "");
  EXPECT_EQ(p[2].row_trimmed(21), "Page 2 of 2.  A adds an area; ENTER shows the next page.");
  EXPECT_EQ(p[3].row_trimmed(6), p[1].row_trimmed(6))
      << "ENTER on the last page goes back to the first";
  // 18 was typed while the first page was showing, so an area can be opened by its number without
  // paging to it.
  EXPECT_EQ(p[4].row_trimmed(3), std::string(26, ' ') + "*****   FILE AREA 18   *****");
  EXPECT_EQ(p[4].row_trimmed(8), "   4   Area name                   Area 18");
}

TEST(SetupProgram, AnUnassignedAreaCanBeAssignedAgain) {
  // The A typed here is given on the area's own screen, where it assigns the record again. In the
  // list of areas the same key adds a new one, which would make the count below 2.
  SetupRun r("4\n1\nA\n1\nFILES\\\nN\n4\nFiles\n{F1}{F1}7\n");
  ConfigBytes before;
  before.raw_area("* Not Assigned *" + std::string(112, ' '));
  write_file(r.dir / "QORMGR.DAT", before.bytes());
  r.run();
  config::LoadResult loaded = config::load_configuration(r.dir / "QORMGR.DAT");
  ASSERT_EQ(loaded.areas.count(), 1);
  EXPECT_EQ(loaded.areas[1].files_directory, "FILES\\");
  EXPECT_EQ(loaded.areas[1].name, "Files ");
  // The script never types a list file name. An area assigned again gets the standard one, as a
  // newly added area does.
  EXPECT_EQ(loaded.areas[1].list_file_name, "FILES.BBS");
}

TEST(SetupProgram, WritesTagsAndTrapLinesAsEntered) {
  SetupRun r(
      // Slot 1 with a trailing space, slot 2 a single space, slot 3 marked
      // not used after holding a tag, slot 4 kept; spacing 2, padding 3.
      "5\n1\n--- \n2\n \n3\n+++\n3\n{F2}11\n2\n12\n3\n{F1}"
      "6\n1\nArea \n\n2\n   \n{F1}"
      "7\n");
  // This file ends after four tags, with no further slots and no numbers. The save has to fill it
  // up to the full twelve lines, keeping KEEP in slot 4.
  write_file(r.dir / "QORMGR.TAG", crlf({"a", "b", "c", "KEEP"}));
  r.run();
  std::string not_used = "*** NOT USED ***";
  EXPECT_EQ(read_file(r.dir / "QORMGR.TAG"),
            crlf({"--- ", " ", not_used, "KEEP", not_used, not_used, not_used, not_used, not_used,
                  not_used, "2", "3"}));
  // Reading the file back shows that the blanks survive loading too: the one at the end of slot 1,
  // and the single blank that is all of slot 2.
  descriptions::TagList tags = descriptions::load_tags(r.dir / "QORMGR.TAG");
  EXPECT_EQ(tags.slots[0], "--- ");
  EXPECT_EQ(tags.slots[1], " ");
  EXPECT_EQ(tags.spacing, 2);
  EXPECT_EQ(tags.padding, 3);
  EXPECT_EQ(read_file(r.dir / "QORMGR.TRP"),
            crlf({"Area ", "   ", not_used, not_used, not_used, not_used, not_used, not_used,
                  not_used, not_used}));
}

TEST(SetupProgram, LeavingWithoutSavingAsksFirstAndWritesNothing) {
  // The question comes up twice. After 9 it is answered N, which goes back to the menu; after F1
  // it is answered Y, which ends the program.
  SetupRun r("2\n1\nNight Owl\n{F1}9\nN\n{F1}Y\n");
  r.run();
  EXPECT_TRUE(r.showed("Leave without saving the changes (Y or N)?....."));
  EXPECT_FALSE(platform::file_exists(r.dir / "QORMGR.DAT"));
  EXPECT_FALSE(platform::file_exists(r.dir / "QORMGR.TAG"));
  EXPECT_EQ(r.status, 0);
  // Had the program ended at the first question, the keys {F1}Y would still be waiting here.
  EXPECT_FALSE(r.terminal.keys_left());
}

TEST(SetupProgram, AnAreaWithoutFilesDirectoryIsNotSaved) {
  // The first 7 is refused and ENTER puts the message away. Area 1 is then marked unassigned,
  // which leads straight back to the list, so a single F1 reaches the menu before the second 7
  // saves.
  SetupRun r("4\nA\n4\nGames\n{F1}{F1}7\n\n4\n1\nU\nY\n{F1}7\n");
  r.run();
  EXPECT_TRUE(r.showed("File area 1 has no files directory.  Give it one, or mark it unassigned."));
  config::LoadResult loaded = config::load_configuration(r.dir / "QORMGR.DAT");
  ASSERT_FALSE(loaded.setup_needed);
  EXPECT_EQ(loaded.areas.count(), 0) << "area order Y leaves unassigned areas out";
}

TEST(SetupProgram, SaveAndStartHandsOverToTheManager) {
  SetupRun r("2\n1\nNight Owl\n{F1}8\n");
  write_file(r.dir / "qormgr", "#!/bin/sh\n");
  ::chmod((r.dir / "qormgr").c_str(), 0755);
  // With the scratch directory as the whole of PATH, the qormgr found is the one just written and
  // not one installed on the machine.
  testing_support::ScopedEnv path("PATH", r.dir.path().c_str());
  r.run();
  ASSERT_EQ(r.started.size(), 1u);
  EXPECT_EQ(r.started[0], r.dir / "qormgr");
  EXPECT_EQ(r.terminal.hand_overs(), 1);
  // Entry 8 saves before it starts the manager, so the name typed a moment earlier is already in
  // the file.
  EXPECT_EQ(config::load_configuration(r.dir / "QORMGR.DAT").configuration.board_name, "Night Owl");
}

TEST(SetupProgram, ShowsTheColoursChosenOnTheSampleLine) {
  SetupRun r("3\n2\n12\n3\n1\n{F1}9\nY\n");
  r.run();
  const screen::Screen* sample = nullptr;
  int row = 0;
  // Each later match replaces the earlier one, so the sample kept is from the last screen that
  // shows it, drawn after both colours were entered.
  for (const screen::Screen& s : r.terminal.prompts())
    for (int i = 1; i <= 24; ++i)
      if (s.row_text(i).find("Sample:") != std::string::npos) sample = &s, row = i;
  ASSERT_NE(sample, nullptr);
  // A string's positions count from 0 and the screen's columns from 1, hence the 1 added to reach
  // the T of Text.
  std::size_t column = sample->row_text(row).find("Text") + 1;
  screen::Attribute a = sample->cell(row, static_cast<int>(column)).attribute;
  EXPECT_EQ(a, screen::make_attribute(12, 1));
}

// A finished QORMGR.DAT of one area, as the setup would have saved it.
std::string finished_configuration() {
  ConfigBytes bytes;
  bytes.all_files_list("ALLFILES.TXT").shell_command("COMMAND").board_name("Night Owl");
  bytes.menu_file("FILES.BBS").text_colour(10).highlight_colour(14).emphasis_colour(15);
  bytes.startup_mode(1).area("GAMES\\", "GAMES\\", "FILES.BBS", "Games");
  return bytes.bytes();
}

TEST(SetupProgram, TheFileIdDizSettingIsSavedInTheBoardSettingsFileAlone) {
  SetupRun r("3\n8\ny\n{F1}7\n");
  const std::string dat = finished_configuration();
  write_file(r.dir / "QORMGR.DAT", dat);
  r.run();
  // The search covers all screens of the run, so the value before the change and the one after it
  // can both be looked for once the run is over.
  EXPECT_TRUE(r.showed("   8   Descriptions of new files from FILE_ID.DIZ  N"));
  EXPECT_TRUE(r.showed("   8   Descriptions of new files from FILE_ID.DIZ  Y"));
  EXPECT_EQ(read_file(r.dir / ".qormgr.ini"), crlf({"diz_descriptions=yes"}));
  // The setting has no place in QORMGR.DAT, which has to come through the save with the same
  // bytes.
  EXPECT_EQ(read_file(r.dir / "QORMGR.DAT"), dat);
}

TEST(SetupProgram, TheBoardSettingsFileKeepsLinesItDoesNotKnow) {
  SetupRun r("3\n8\nN\n{F1}7\n");
  write_file(r.dir / "QORMGR.DAT", finished_configuration());
  write_file(r.dir / ".qormgr.ini", "; by hand\nlater_setting=7\ndiz_descriptions=yes\n");
  r.run();
  EXPECT_TRUE(r.showed("   8   Descriptions of new files from FILE_ID.DIZ  Y"));
  // The known key is changed on its own line, while the remark and the unknown key stay where they
  // were. The file came with LF line ends and is written with CR LF.
  EXPECT_EQ(read_file(r.dir / ".qormgr.ini"),
            crlf({"; by hand", "later_setting=7", "diz_descriptions=no"}));
}

TEST(SetupProgram, TheLayoutOfADizIsShownAndSaved) {
  // "rows" is refused and ENTER puts the message away. The single letter l is then enough to
  // choose LINES.
  SetupRun r("3\n9\nrows\n\n9\nl\n{F1}7\n");
  write_file(r.dir / "QORMGR.DAT", finished_configuration());
  write_file(r.dir / ".qormgr.ini", "diz_descriptions=yes\n");
  r.run();
  EXPECT_TRUE(r.showed("   9   Layout of a FILE_ID.DIZ of many lines  JOINED"));
  EXPECT_TRUE(r.showed("Layout of a FILE_ID.DIZ of many lines must be JOINED or LINES."));
  EXPECT_TRUE(r.showed("   9   Layout of a FILE_ID.DIZ of many lines  LINES"));
  EXPECT_EQ(read_file(r.dir / ".qormgr.ini"), crlf({"diz_descriptions=yes", "diz_layout=lines"}));

  SetupRun again("3\n9\njoined\n{F1}7\n");
  write_file(again.dir / "QORMGR.DAT", finished_configuration());
  write_file(again.dir / ".qormgr.ini", "diz_layout=lines\r\n");
  again.run();
  EXPECT_TRUE(again.showed("   9   Layout of a FILE_ID.DIZ of many lines  LINES"));
  // JOINED is also what the screen shows when no line sets the layout, yet choosing it changes the
  // line instead of removing it.
  EXPECT_EQ(read_file(again.dir / ".qormgr.ini"), crlf({"diz_layout=joined"}));
}

TEST(SetupProgram, TheDosNamesSettingIsShownAndSavedBesideTheOthers) {
  SetupRun r("3\n10\nY\n{F1}7\n");
  write_file(r.dir / "QORMGR.DAT", finished_configuration());
  write_file(r.dir / ".qormgr.ini", "diz_descriptions=yes\n");
  r.run();
  EXPECT_TRUE(r.showed("  10   DOS names for new long-named files  N"));
  EXPECT_TRUE(r.showed("  10   DOS names for new long-named files  Y"));
  // The Y on the screen is saved as the word rename, not as the yes of the setting above it.
  EXPECT_EQ(read_file(r.dir / ".qormgr.ini"), crlf({"diz_descriptions=yes", "dos_names=rename"}));
}

TEST(SetupProgram, TheDaysOfTheNewFilesListAreANumberOfTheBoardSettingsFile) {
  SetupRun r("3\n11\nten\n\n11\n30\n{F1}7\n");
  write_file(r.dir / "QORMGR.DAT", finished_configuration());
  r.run();
  EXPECT_TRUE(r.showed("  11   Days of the new-files list  7"));
  EXPECT_TRUE(r.showed("Days of the new-files list must be a number from 0 to 3650."));
  EXPECT_TRUE(r.showed("  11   Days of the new-files list  30"));
  // There was no settings file before, and the new one gets a line for the changed setting alone;
  // the others are not written out with their standard values.
  EXPECT_EQ(read_file(r.dir / ".qormgr.ini"), crlf({"new_files_days=30"}));
}

TEST(SetupProgram, ABoardThatLeavesTheSettingAloneGetsNoSettingsFile) {
  SetupRun r("3\n8\nmaybe\n\n{F1}7\n");
  r.run();
  EXPECT_TRUE(r.showed("Descriptions of new files from FILE_ID.DIZ must be Y or N."));
  // Entry 7 does save this new board, but a refused value is no change, so it must not bring a
  // settings file into being.
  EXPECT_FALSE(platform::file_exists(r.dir / ".qormgr.ini"));
}

// The board's files screen, B from the working settings: each setting shown,
// a bad value refused with its message, the good ones saved.
TEST(SetupProgram, TheBoardFilesScreenShowsAndSavesItsSettings) {
  // One unknown word, scna, refuses the whole list of checks. When typed correctly, the list may
  // have a blank after the comma and small letters; the screen shows it in capitals without the
  // blank, and the file holds it in small letters.
  SetupRun r(
      "3\nB\n1\nCP999\n\n1\ncp866\n2\nintegrity,scna\n\n2\nintegrity, SCAN\n"
      "3\nclamscan --no-summary {}\n4\n0\n\n4\n60\n5\nSAFE\n{F1}{F1}7\n");
  write_file(r.dir / "QORMGR.DAT", finished_configuration());
  r.run();
  for (const char* shown :
       {"   1   Code page                   CP437", "   2   Checks of new files         (none)",
        "   3   Virus scanner command       (none)", "   4   Seconds a scan may take     300",
        "   5   Hold folder                 HOLD\\",
        "Code page must be a single-byte code page that iconv knows, such as CP437.",
        "Checks of new files must be INTEGRITY, SCAN and DUPES, or NONE.",
        "Seconds a scan may take must be a number from 1 to 3650.",
        "   1   Code page                   CP866",
        "   2   Checks of new files         INTEGRITY,SCAN",
        "   3   Virus scanner command       clamscan --no-summary {}",
        "   4   Seconds a scan may take     60", "   5   Hold folder                 SAFE\\"})
    EXPECT_TRUE(r.showed(shown)) << shown;
  EXPECT_EQ(read_file(r.dir / ".qormgr.ini"),
            crlf({"code_page=CP866", "arrival_checks=integrity,scan",
                  "scan_command=clamscan --no-summary {}", "scan_seconds=60", "hold_dir=SAFE\\"}));
  // Every screen of it fits 24 rows.
  for (const screen::Screen& s : r.terminal.prompts())
    EXPECT_NE(s.row_text(1).find("QOR File Area Manager"), std::string::npos) << s.row_text(1);
  // The screen as it stands once every setting is set.
  const screen::Screen* set = testing_support::screen_showing(r.terminal.prompts(), "SAFE\\");
  ASSERT_NE(set, nullptr);
  // Comparing the screen as a whole also catches a row that moved or a line too many, which the
  // searches above would miss. Setting 6 is not touched by the script and so still shows (none).
  EXPECT_EQ(testing_support::whole_screen(*set),
            "  QOR File Area Manager 1.0  -  keeps the download areas of your BBS in order\n"
            "\n"
            "                          *****   BOARD FILES   *****\n"
            "\n"
            "   1   Code page                   CP866\n"
            "   2   Checks of new files         INTEGRITY,SCAN\n"
            "   3   Virus scanner command       clamscan --no-summary {}\n"
            "   4   Seconds a scan may take     60\n"
            "   5   Hold folder                 SAFE\\\n"
            "   6   File echo inbound folder    (none)\n"
            "\n"
            "Enter the number of a setting to change, or F1 to RETURN.....\n");
}

}  // namespace
}  // namespace setup
