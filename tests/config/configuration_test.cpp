// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/configuration.h"

#include <gtest/gtest.h>

#include <random>

#include "config/configuration_writer.h"
#include "config/trap_lines.h"
#include "support/config_bytes.h"
#include "support/temp_dir.h"

namespace config {
namespace {

using testing_support::ConfigBytes;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// The text must not be longer than the width: the subtraction is unsigned and would wrap to a huge
// count.
std::string padded(const std::string& s, std::size_t width) {
  return s + std::string(width - s.size(), ' ');
}

// Each call writes the file anew, so one folder can serve several loads in a row, each with its
// own bytes.
LoadResult load(const ConfigBytes& bytes, TempDir& dir) {
  bytes.write(dir / "QORMGR.DAT");
  return load_configuration(dir / "QORMGR.DAT");
}

// Areas count from 1. The names are taken as loaded, with the trailing blank that a name shorter
// than its field keeps.
std::vector<std::string> names(const AreaList& areas) {
  std::vector<std::string> out;
  for (int i = 1; i <= areas.count(); ++i) out.push_back(areas[i].name);
  return out;
}

TEST(LoadConfiguration, SetupIsNeededForAMissingFileAFlagOrAnotherBanner) {
  TempDir dir;
  // Loading is not a pure read: when the file is missing it makes an empty one and asks for the
  // setup.
  EXPECT_TRUE(load_configuration(dir / "QORMGR.DAT").setup_needed);
  EXPECT_EQ(read_file(dir / "QORMGR.DAT"), "");  // created empty
  EXPECT_TRUE(load(ConfigBytes().setup_flag(' '), dir).setup_needed);
  EXPECT_TRUE(load(ConfigBytes().setup_flag('N'), dir).setup_needed);
  EXPECT_TRUE(load(ConfigBytes().banner("Some other banner"), dir).setup_needed);
  // The bytes as built by default pass for a finished setup, which shows that each change above
  // was the cause of its result.
  EXPECT_FALSE(load(ConfigBytes(), dir).setup_needed);
}

TEST(LoadConfiguration, ProgramOperatorAndWorkingSettings) {
  TempDir dir;
  ConfigBytes b;
  b.area_order('N').comment_display('D').aligned_descriptions('Y');
  b.all_files_list("C:\\BBS\\ALLFILES.TXT").shell_command("COMMAND");
  // Two blanks end a name, so of this one only "The Night" is expected below.
  b.board_name("The Night  Owl BBS").sysop_name("Jo Sysop");
  b.menu_file("FILES.BBS").last_active_area(3).uploads_area(2);
  b.text_colour(11).background_colour(1).highlight_colour(14).emphasis_colour(15).startup_mode(1);
  b.base_path("D:\\BOARD\\");
  LoadResult r = load(b, dir);
  const Configuration& c = r.configuration;
  EXPECT_EQ(c.area_order, AreaOrder::RecordOrder);
  EXPECT_EQ(c.comment_display, 'D');
  EXPECT_EQ(c.aligned_descriptions, 'Y');
  EXPECT_EQ(c.all_files_list, "C:\\BBS\\ALLFILES.TXT");
  // The shell command and the menu file name keep the blanks that fill their fields, 15 and 12
  // characters, unlike the board and sysop names.
  EXPECT_EQ(c.shell_command, padded("COMMAND", 15));
  EXPECT_EQ(c.board_name, "The Night");
  EXPECT_EQ(c.sysop_name, "Jo Sysop");
  EXPECT_EQ(c.menu_file_name, padded("FILES.BBS", 12));
  EXPECT_EQ(c.last_active_area, 3);
  EXPECT_EQ(c.uploads_area, 2);
  EXPECT_EQ(c.text_colour, 11);
  EXPECT_EQ(c.background_colour, 1);
  EXPECT_EQ(c.startup_area, StartupArea::LastActive);
  EXPECT_EQ(c.base_path, "D:\\BOARD\\");
}

TEST(LoadConfiguration, SlashesOfPathsWrittenElsewhereAreBackslashes) {
  TempDir dir;
  ConfigBytes b;
  b.base_path("/srv/bbs/");
  b.area("games/new/", "C:/lists/", "FILES.BBS", "Games");
  LoadResult r = load(b, dir);
  EXPECT_EQ(r.configuration.base_path, "\\srv\\bbs\\");
  // A directory without a drive is put behind the base path, after its slashes have been turned.
  EXPECT_EQ(files_directory_path(r.areas[1], r.configuration.base_path),
            "\\srv\\bbs\\games\\new\\");
  // This directory has a drive of its own, so the base path is left out.
  EXPECT_EQ(descriptions_file_path(r.areas[1], r.configuration.base_path), "C:\\lists\\FILES.BBS");
}

TEST(LoadConfiguration, NamesFillingTheirFieldsAreTakenWhole) {
  TempDir dir;
  ConfigBytes b;
  // Names that fill their fields have no double blank to end them, so the field width of 80, 47 or
  // 44 has to be the limit.
  b.board_name(std::string(80, 'B')).sysop_name(std::string(47, 'S'));
  b.area("C:\\A\\", "C:\\A\\", "FILES.BBS", std::string(44, 'N'));
  LoadResult r = load(b, dir);
  EXPECT_EQ(r.configuration.board_name, std::string(80, 'B'));
  EXPECT_EQ(r.configuration.sysop_name, std::string(47, 'S'));
  // No blank is left in the field, so the name does not get the trailing one seen on shorter
  // names.
  EXPECT_EQ(r.areas[1].name, std::string(44, 'N'));
}

// Only "Y" puts an area into the all-files list, and only mode 1 starts in the
// area that was active last.
TEST(LoadConfiguration, FlagBytesAndModesTakeTheirOneMeaningOnly) {
  // The mode is compared as a whole number: 257 has 1 as its low byte and must still not count as
  // mode 1. A small y is not Y either.
  const struct {
    char all_files;
    int startup_mode;
    bool in_list;
    StartupArea startup;
  } cases[] = {
      {'Y', 1, true, StartupArea::LastActive},  {'N', 2, false, StartupArea::Uploads},
      {'y', 0, false, StartupArea::Uploads},    {' ', -1, false, StartupArea::Uploads},
      {'\0', 257, false, StartupArea::Uploads},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ConfigBytes b;
    b.startup_mode(c.startup_mode).area("C:\\A\\", "C:\\A\\", "FILES.BBS", "A", c.all_files);
    LoadResult r = load(b, dir);
    EXPECT_EQ(r.areas[1].in_all_files_list, c.in_list) << int(c.all_files);
    EXPECT_EQ(r.configuration.startup_area, c.startup) << c.startup_mode;
  }
}

TEST(AreaFields, EachFieldByItsOwnRule) {
  // The name is cut behind the first of two blanks, so one blank stays: the 39 blanks after
  // "Games" become a single one.
  EXPECT_EQ(area_name_field(padded("Games", 44)), "Games ");
  EXPECT_EQ(area_name_field(padded("Big  Games", 44)), "Big ");
  // The same field by the other rule loses both blanks; the two functions cannot stand in for each
  // other.
  EXPECT_EQ(text_before_double_space(padded("Big  Games", 44)), "Big");
  EXPECT_EQ(directory_field(padded("C:\\BBS\\GAMES\\", 35)), "C:\\BBS\\GAMES\\");
  // A directory ends at its last backslash, so without a closing one the last part is lost and
  // GAMES disappears.
  EXPECT_EQ(directory_field(padded("C:\\BBS\\GAMES", 35)), "C:\\BBS\\");
  EXPECT_EQ(directory_field(padded("bbs/games/", 35)), "bbs\\games\\");
  // Slashes are turned before the last separator is looked for, so the mixed path is cut behind
  // "games".
  EXPECT_EQ(directory_field(padded("/srv/bbs\\games/x", 35)), "\\srv\\bbs\\games\\");
  // With no separator at all nothing remains.
  EXPECT_EQ(directory_field(padded("NOSLASH", 35)), "");
  EXPECT_EQ(list_file_name_field(padded("FILES.BBS", 12)), "FILES.BBS");
  // A list file name ends at the first character that is not accepted. Small letters are not, so
  // this name is empty from the start.
  EXPECT_EQ(list_file_name_field(padded("files.bbs", 12)), "");
  EXPECT_EQ(list_file_name_field(padded("FILES;1", 12)), "FILES");
  EXPECT_EQ(list_file_name_field("A\"B"), "A");
  EXPECT_EQ(list_file_name_field("[X]"), "");
  // The accepted marks are taken up to the @, which ends the name.
  EXPECT_EQ(list_file_name_field("~{}`^_@"), "~{}`^_");
  // The length is given explicitly for a byte above 127, which ends the name like any other
  // character not accepted.
  EXPECT_EQ(list_file_name_field(std::string("AB\xC7", 3)), "AB");
}

TEST(AreaList, OrderFlagY_DropsUnassignedAreasAndSortsByCharacterCode) {
  TempDir dir;
  ConfigBytes b;
  b.area_order('Y');
  b.area("C:\\Z\\", "C:\\Z\\", "FILES.BBS", "archives");
  // A record that begins with a star is an area not assigned; with flag Y it is dropped and the
  // areas after it move up.
  b.raw_area(padded("*", 128));
  b.area("C:\\G2\\", "C:\\G2\\", "FILES.BBS", "Games2");
  b.area("C:\\ZIP\\", "C:\\ZIP\\", "FILES.BBS", "Zip Files");
  b.area("C:\\G\\", "C:\\G\\", "FILES.BBS", "Games");
  LoadResult r = load(b, dir);
  // Order is by character code: the blank that ends "Games " is 32 and comes before the 2 in
  // "Games2 ", and capitals come before small letters, so "archives " is last.
  EXPECT_EQ(names(r.areas),
            (std::vector<std::string>{"Games ", "Games2 ", "Zip Files ", "archives "}));
  // The directories have to move together with their names when the areas are sorted.
  EXPECT_EQ(r.areas[1].files_directory, "C:\\G\\");
  EXPECT_EQ(r.areas[4].list_directory, "C:\\Z\\");
}

TEST(AreaList, OrderFlagN_KeepsEveryAreaAtItsRecordPosition) {
  TempDir dir;
  ConfigBytes b;
  b.area_order('N');
  b.area("C:\\Z\\", "C:\\Z\\", "FILES.BBS", "archives");
  b.raw_area(padded("*", 128));
  b.area("C:\\G\\", "C:\\G\\", "FILES.BBS", "Games");
  LoadResult r = load(b, dir);
  // Record order keeps the gap, so Games stays area 3 and numbers stored elsewhere, such as the
  // last active area, still fit.
  EXPECT_EQ(names(r.areas), (std::vector<std::string>{"archives ", "* Not Assigned *", "Games "}));
  // The files directory of such an area has the same text as its name, so code that uses it as a
  // path has to check for this first.
  EXPECT_EQ(r.areas[2].files_directory, "* Not Assigned *");
  EXPECT_EQ(r.areas[2].list_directory, "");
}

TEST(AreaList, AnyOtherFlagSortsButKeepsUnassignedAreas) {
  TempDir dir;
  ConfigBytes b;
  b.area_order('x');
  b.area("C:\\Z\\", "C:\\Z\\", "FILES.BBS", "archives");
  b.raw_area(padded("*", 128));
  b.area("C:\\G\\", "C:\\G\\", "FILES.BBS", "Games");
  LoadResult r = load(b, dir);
  // The unassigned area is sorted like the others. Its star has code 42 and comes before every
  // letter.
  EXPECT_EQ(names(r.areas), (std::vector<std::string>{"* Not Assigned *", "Games ", "archives "}));
}

TEST(AreaList, ABlankRecordIsRewrittenAsUnassignedOnDisk) {
  TempDir dir;
  ConfigBytes b;
  b.area_order('N');
  b.area("C:\\G\\", "C:\\G\\", "FILES.BBS", "Games");
  // A record of blanks only, not the starred text an unassigned area normally has.
  b.raw_area(std::string(128, ' '));
  LoadResult r = load(b, dir);
  EXPECT_EQ(r.areas[2].name, "* Not Assigned *");
  std::string bytes = read_file(dir / "QORMGR.DAT");
  // Three records of settings come first, so area 2 is the fifth record and begins at byte 512.
  EXPECT_EQ(bytes.substr(4 * 128, 128), padded("* Not Assigned *", 128));
  // Area 1 and the settings must not change when the blank record is rewritten.
  EXPECT_EQ(bytes.substr(0, 4 * 128), b.bytes().substr(0, 4 * 128));
}

TEST(AreaList, ACountAbove300UsesTheFirst300AndRecordsPastTheEndAreUnassigned) {
  TempDir dir;
  ConfigBytes b;
  b.area_order('N');
  b.area("C:\\G\\", "C:\\G\\", "FILES.BBS", "Games");
  // The count promises two areas while the file holds one area record.
  b.area_count(2);
  LoadResult r = load(b, dir);
  ASSERT_EQ(r.areas.count(), 2);
  EXPECT_EQ(r.areas[2].name, "* Not Assigned *");
  // The missing record is unassigned in memory only: the file keeps its three settings records and
  // one area, 512 bytes, and is not made longer.
  EXPECT_EQ(read_file(dir / "QORMGR.DAT").size(), 4u * 128);

  b.area_count(5000);
  EXPECT_EQ(load(b, dir).areas.count(), 300);
  // A negative count gives an empty list rather than an error.
  b.area_count(-4);
  EXPECT_EQ(load(b, dir).areas.count(), 0);
}

// The exchange sort as the configuration describes it: passes over
// neighbouring pairs until a pass makes no exchange.
std::vector<std::string> pass_by_pass(std::vector<std::string> names) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    // Adding to i instead of subtracting from the size keeps the unsigned arithmetic from wrapping
    // when the list is empty.
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
      const std::string& a = names[i];
      const std::string& b = names[i + 1];
      bool greater = false;
      std::size_t n = std::min(a.size(), b.size());
      std::size_t k = 0;
      while (k < n && a[k] == b[k]) ++k;
      // At the first difference the codes decide, taken as unsigned so that 0x80 and 0xFF sort
      // behind the letters even where char is signed. If one name begins the other, the longer one
      // is greater.
      if (k < n)
        greater = static_cast<unsigned char>(a[k]) > static_cast<unsigned char>(b[k]);
      else
        greater = a.size() > b.size();
      // Equal names are not exchanged. This keeps them in their order and lets the loop come to an
      // end.
      if (greater) {
        std::swap(names[i], names[i + 1]);
        exchanged = true;
      }
    }
  }
  return names;
}

TEST(AreaList, SortEqualsThePassByPassExchangeOnRandomNames) {
  // The fixed seed gives the same names on every run, so a failure can be repeated.
  std::mt19937 rng(1234);
  const std::string alphabet = "aAbB \x80\xFFz";
  for (int round = 0; round < 300; ++round) {
    AreaList areas;
    std::vector<std::string> given;
    int count = 1 + static_cast<int>(rng() % 40);
    for (int i = 1; i <= count; ++i) {
      std::string name;
      // Lengths from 0 to 3 over eight characters bring many equal names and some empty ones, the
      // cases where a sort can go astray.
      int len = static_cast<int>(rng() % 4);
      for (int k = 0; k < len; ++k) name += alphabet[rng() % alphabet.size()];
      areas[i].name = name;
      areas[i].files_directory = std::to_string(i);  // tells equal names apart
      given.push_back(name);
    }
    // This order drops no area, so the result has as many names as were given.
    compact_and_order(areas, count, AreaOrder::EveryAreaByName);
    std::vector<std::string> expected = pass_by_pass(given);
    ASSERT_EQ(names(areas), expected);
    // Equal names keep their record order.
    for (int i = 1; i < count; ++i)
      if (areas[i].name == areas[i + 1].name) {
        // The directory holds the number the area had before sorting; among equal names it must
        // rise.
        ASSERT_LT(std::stoi(areas[i].files_directory), std::stoi(areas[i + 1].files_directory));
      }
  }
}

TEST(WriteBack, EachSaveChangesOnlyItsFourBytes) {
  TempDir dir;
  ConfigBytes b;
  // Bytes the manager does not use itself are filled in, so the comparison below would show if a
  // save cleared them.
  b.text(3, 1, "12345678").text(3, 100, "setup-only bytes");
  b.write(dir / "QORMGR.DAT");
  std::string before = read_file(dir / "QORMGR.DAT");
  save_last_active_area(dir / "QORMGR.DAT", 0x01020304);
  std::string after = read_file(dir / "QORMGR.DAT");
  for (std::size_t i = 0; i < before.size(); ++i) {
    // For bytes before the third record this wraps to a huge number; the test on i in the next
    // line keeps that from mattering.
    std::size_t in_record = i - 2 * 128;
    bool field = i >= 2 * 128 && in_record >= 24 && in_record < 28;
    if (!field) {
      ASSERT_EQ(before[i], after[i]) << i;
    }
  }
  // The number is stored with its lowest byte first, so 0x01020304 is written as 04 03 02 01, at
  // bytes 280 to 283 of the file.
  EXPECT_EQ(after.substr(2 * 128 + 24, 4), std::string("\x04\x03\x02\x01", 4));

  save_uploads_area(dir / "QORMGR.DAT", 7);
  std::string uploads = read_file(dir / "QORMGR.DAT");
  // Compared with the file after the first save, so the last active area written there has to
  // survive the second.
  for (std::size_t i = 0; i < after.size(); ++i) {
    std::size_t in_record = i - 2 * 128;
    bool field = i >= 2 * 128 && in_record >= 28 && in_record < 32;
    if (!field) {
      ASSERT_EQ(after[i], uploads[i]) << i;
    }
  }
  // The length is given because the text has zero bytes, at which a plain literal would end.
  EXPECT_EQ(uploads.substr(2 * 128 + 28, 4), std::string("\x07\0\0\0", 4));
}

TEST(Writer, WhatTheSetupWritesTheManagerReadsBack) {
  TempDir dir;
  Configuration c;
  c.setup_done = true;
  c.area_order = AreaOrder::RecordOrder;
  c.board_name = "Board";
  c.sysop_name = "Sysop";
  c.menu_file_name = "FILES.BBS";
  c.text_colour = 3;
  c.base_path = "C:\\";
  // The last value of the second area marks it as not assigned. Record order lets it come back as
  // area 2 instead of being dropped.
  write_configuration(
      dir / "QORMGR.DAT", c,
      {{"A\\", "B\\", "FILES.BBS", "One", true, 'E'}, {"", "", "", "", false, 'A', true}});
  LoadResult r = load_configuration(dir / "QORMGR.DAT");
  ASSERT_FALSE(r.setup_needed);
  EXPECT_EQ(r.configuration.board_name, "Board");
  EXPECT_EQ(r.configuration.text_colour, 3);
  EXPECT_EQ(r.configuration.base_path, "C:\\");
  ASSERT_EQ(r.areas.count(), 2);
  EXPECT_EQ(r.areas[1].list_directory, "B\\");
  EXPECT_EQ(r.areas[1].placement, config::Placement::AtEnd);
  EXPECT_EQ(r.areas[2].name, "* Not Assigned *");
}

TEST(Placement, OnlyTheThreeCapitalLettersNameAPlacementTheRestPutNewFilesFirst) {
  const std::pair<char, Placement> cases[] = {
      {'A', Placement::Alphabetical}, {'E', Placement::AtEnd},  {'B', Placement::ByHand},
      {'T', Placement::First},        {' ', Placement::First},  {'a', Placement::First},
      {'e', Placement::First},        {'\0', Placement::First},
  };
  for (const auto& [letter, placement] : cases)
    EXPECT_EQ(placement_of(letter), placement) << "'" << letter << "'";
}

TEST(FullPath, TheBasePathGoesInFrontOfADirectoryWithoutDrive) {
  EXPECT_EQ(full_path("C:\\BBS\\GAMES\\", "D:"), "C:\\BBS\\GAMES\\");
  // The base path is simply put in front, so it needs its own closing backslash when the directory
  // does not begin with one.
  EXPECT_EQ(full_path("\\BBS\\GAMES\\", "D:"), "D:\\BBS\\GAMES\\");
  EXPECT_EQ(full_path("GAMES\\", "C:\\BBS\\"), "C:\\BBS\\GAMES\\");
  EXPECT_EQ(full_path("", "C:\\BBS\\"), "C:\\BBS\\");
}

TEST(TrapLines, WrittenLinesReadBackAsTheyWere) {
  TempDir dir;
  // The old file has eleven lines, one more than is written, so a write that did not shorten the
  // file would leave a remainder.
  write_file(dir / "QORMGR.TRP",
             "T1\r\nT2\r\nT3\r\nT4\r\nT5\r\nT6\r\nT7\r\nT8\r\nT9\r\nT10\r\nT11\r\n");
  TrapLines traps;
  traps.fill(std::string(kNotUsed));
  traps[0] = "Area ";  // a trailing space is part of the prefix
  // An empty line is kept apart from an unused one and must not be read back as kNotUsed.
  traps[1] = "";
  write_trap_lines(dir / "QORMGR.TRP", traps);
  std::string expected = "Area \r\n\r\n";
  // Two lines were set and eight are unused, which makes the ten lines a file has.
  for (int i = 0; i < 8; ++i) expected += std::string(kNotUsed) + "\r\n";
  EXPECT_EQ(read_file(dir / "QORMGR.TRP"), expected);
  EXPECT_EQ(read_trap_lines(dir / "QORMGR.TRP"), traps);
}

TEST(TrapLines, MissingShortAndLongFiles) {
  TempDir dir;
  TrapLines none = read_trap_lines(dir / "QORMGR.TRP");
  // As with the configuration, reading a missing file creates it empty.
  EXPECT_EQ(read_file(dir / "QORMGR.TRP"), "");
  for (const auto& t : none) EXPECT_EQ(t, "");

  write_file(dir / "QORMGR.TRP", "ONE\r\nTWO\r\nTHREE\r\n");
  TrapLines three = read_trap_lines(dir / "QORMGR.TRP");
  EXPECT_EQ(three[2], "THREE");
  // Lines the file does not have are empty, not marked as unused.
  EXPECT_EQ(three[3], "");

  std::string twelve;
  for (int i = 1; i <= 12; ++i) twelve += "T" + std::to_string(i) + "\r\n";
  write_file(dir / "QORMGR.TRP", twelve);
  TrapLines ten = read_trap_lines(dir / "QORMGR.TRP");
  // Only the first ten lines count; the two after them are passed over without an error.
  EXPECT_EQ(ten[0], "T1");
  EXPECT_EQ(ten[9], "T10");
}

}  // namespace
}  // namespace config
