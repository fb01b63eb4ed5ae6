// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/board_settings.h"

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "support/temp_dir.h"

namespace {

using testing_support::crlf;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// Checks how the settings in .qormgr.ini are read and written back. Loading gives the settings as
// fields along with the file's lines; board_settings_lines makes the lines to write from both, the
// fields deciding the values and the lines the places. The settings tested follow the same rules:
// a missing or unknown value gives the default, and a line is added only when the value is not the
// default. Where doubles are read, the last line wins.
TEST(BoardSettings, AMissingFileGivesTheDefaults) {
  TempDir dir;
  config::BoardSettings s = config::load_board_settings(dir / ".qormgr.ini");
  EXPECT_FALSE(s.diz_descriptions);
  EXPECT_TRUE(s.lines.empty());
  EXPECT_FALSE(testing_support::exists(dir / ".qormgr.ini"));
}

// The key is matched whole and without regard to case, blanks around key and value do not count,
// and CR, LF and CRLF each end a line. A value that is no yes or no leaves the default, false, and
// lines beginning with # or ; are passed over.
TEST(BoardSettings, ReadsTheSettingFromItsLine) {
  struct Case {
    const char* what;
    std::string file;
    bool diz;
  } cases[] = {
      {"yes", "diz_descriptions=yes\r\n", true},
      {"no", "diz_descriptions=no\r\n", false},
      {"blanks, capitals and a short answer", "  DIZ_Descriptions = Y \r\n", true},
      {"LF line ends", "# board\nother=1\ndiz_descriptions=on\n", true},
      {"CR line ends and no line end at the end", "x=y\rdiz_descriptions=true", true},
      {"a value that is no yes or no", "diz_descriptions=perhaps\r\n", false},
      {"a comment line", "# diz_descriptions=yes\r\n; diz_descriptions=yes\r\n", false},
      {"the last line wins", "diz_descriptions=yes\r\ndiz_descriptions=no\r\n", false},
      {"another key", "diz_descriptions_extra=yes\r\n", false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(dir / ".qormgr.ini", c.file);
    EXPECT_EQ(config::load_board_settings(dir / ".qormgr.ini").diz_descriptions, c.diz);
  }
}

// The unknown future_setting, the comment and the empty line must come through a load and a save
// in their places. The file goes in with LF and comes out with CRLF, so the line ends change
// besides the setting.
TEST(BoardSettings, SavingKeepsEveryOtherLineAndChangesTheSettingInPlace) {
  TempDir dir;
  const std::string path = dir / ".qormgr.ini";
  write_file(path, "; written by hand\nfuture_setting = 42\ndiz_descriptions=no\n\nlast line\n");
  config::BoardSettings s = config::load_board_settings(path);
  s.diz_descriptions = true;
  config::save_board_settings(path, s);
  EXPECT_EQ(read_file(path), crlf({"; written by hand", "future_setting = 42",
                                   "diz_descriptions=yes", "", "last line"}));
  EXPECT_TRUE(config::load_board_settings(path).diz_descriptions);
}

TEST(BoardSettings, ASettingWithoutALineIsAppendedAndDoublesGoOnSave) {
  config::BoardSettings s;
  s.lines = {"other=1"};
  s.diz_descriptions = true;
  EXPECT_EQ(config::board_settings_lines(s),
            (std::vector<std::string>{"other=1", "diz_descriptions=yes"}));
  // The first line of the setting keeps its place and takes the field's value; the later double,
  // matched without regard to case, goes. As the last line wins on loading, a double left behind
  // could override the saved value.
  s.lines = {"diz_descriptions=yes", "other=1", "DIZ_DESCRIPTIONS=no"};
  s.diz_descriptions = false;
  EXPECT_EQ(config::board_settings_lines(s),
            (std::vector<std::string>{"diz_descriptions=no", "other=1"}));
}

TEST(BoardSettings, TheLayoutOfADizRoundTrips) {
  struct Case {
    const char* what;
    std::string file;
    config::DizLayout layout;
  } cases[] = {
      {"no line", "diz_descriptions=yes\r\n", config::DizLayout::Joined},
      {"lines", "diz_layout=lines\r\n", config::DizLayout::Lines},
      {"joined", "diz_layout=joined\r\n", config::DizLayout::Joined},
      {"capitals and blanks", " DIZ_Layout = LINES \r\n", config::DizLayout::Lines},
      {"a value that is neither", "diz_layout=rows\r\n", config::DizLayout::Joined},
      {"the last line wins", "diz_layout=lines\ndiz_layout=joined\n", config::DizLayout::Joined},
  };
  TempDir dir;
  const std::string path = dir / ".qormgr.ini";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(path, c.file);
    EXPECT_EQ(config::load_board_settings(path).diz_layout, c.layout);
  }

  write_file(path, "other=1\ndiz_descriptions=yes\n");
  config::BoardSettings s = config::load_board_settings(path);
  EXPECT_EQ(config::board_settings_lines(s),
            (std::vector<std::string>{"other=1", "diz_descriptions=yes"}))
      << "a setting at its default gets no line of its own";
  s.diz_layout = config::DizLayout::Lines;
  config::save_board_settings(path, s);
  EXPECT_EQ(read_file(path), crlf({"other=1", "diz_descriptions=yes", "diz_layout=lines"}));
  s = config::load_board_settings(path);
  EXPECT_EQ(s.diz_layout, config::DizLayout::Lines);
  // Back at the default, the line stays and says joined: a line that is there is rewritten, not
  // taken out.
  s.diz_layout = config::DizLayout::Joined;
  EXPECT_EQ(config::board_settings_lines(s),
            (std::vector<std::string>{"other=1", "diz_descriptions=yes", "diz_layout=joined"}));
}

// Only the word rename, in any case, turns the renaming on; yes does not. On writing, rename gets
// a line where none was, while keep is written only over a line already there.
TEST(BoardSettings, DosNamesAreKeptOrRenamedAndTheLineIsWrittenOnlyWhenNeeded) {
  struct Case {
    const char* file;
    bool rename;
  } cases[] = {
      {"dos_names=rename\r\n", true},
      {" DOS_NAMES = Rename\n", true},
      {"dos_names=keep\r\n", false},
      {"dos_names=yes\r\n", false},
      {"dos_names=rename\r\ndos_names=keep\r\n", false},
      {"", false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    write_file(dir / ".qormgr.ini", c.file);
    EXPECT_EQ(config::load_board_settings(dir / ".qormgr.ini").give_dos_names, c.rename);
  }
  config::BoardSettings s;
  s.lines = {"other=1"};
  EXPECT_EQ(config::board_settings_lines(s), (std::vector<std::string>{"other=1"}));
  s.give_dos_names = true;
  EXPECT_EQ(config::board_settings_lines(s),
            (std::vector<std::string>{"other=1", "dos_names=rename"}));
  s.lines = {"dos_names=rename", "other=1", "Dos_Names=keep"};
  s.give_dos_names = false;
  EXPECT_EQ(config::board_settings_lines(s),
            (std::vector<std::string>{"dos_names=keep", "other=1"}));
}

TEST(BoardSettings, AFileThatCannotBeReadIsAnError) {
  TempDir dir;
  // A directory under the file's name is there but cannot be read as a file; that must not pass
  // for a missing file, which would quietly give the defaults.
  testing_support::make_dir(dir / ".qormgr.ini");
  EXPECT_THROW(config::load_board_settings(dir / ".qormgr.ini"), platform::DosError);
}

}  // namespace

namespace {

// Whole numbers from 0 to 3650 are taken; 3651, -2, ten and an empty value fall back to the
// default of 7. A 0 is a value of its own, not a missing one.
TEST(BoardSettings, TheDaysOfTheNewFilesList) {
  struct Case {
    const char* file;
    int days;
  } cases[] = {
      {"", 7},
      {"new_files_days=30\r\n", 30},
      {" NEW_FILES_DAYS = 0 \n", 0},
      {"new_files_days=3650\n", 3650},
      {"new_files_days=3651\n", 7},
      {"new_files_days=-2\n", 7},
      {"new_files_days=ten\n", 7},
      {"new_files_days=\n", 7},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    write_file(dir / ".qormgr.ini", c.file);
    EXPECT_EQ(config::load_board_settings(dir / ".qormgr.ini").new_files_days, c.days);
  }
}

TEST(BoardSettings, TheDaysGetALineOnlyWhenSetOrAlreadyThere) {
  config::BoardSettings s;
  s.lines = {"other=1"};
  EXPECT_EQ(config::board_settings_lines(s), (std::vector<std::string>{"other=1"}));
  s.new_files_days = 14;
  EXPECT_EQ(config::board_settings_lines(s),
            (std::vector<std::string>{"other=1", "new_files_days=14"}));
  // 7 is the default, yet a line is there already, so it is rewritten: new_files_days=3 becomes 7
  // in its place and the second line goes.
  s.lines = {"new_files_days=3", "x", "new_files_days=4"};
  s.new_files_days = 7;
  EXPECT_EQ(config::board_settings_lines(s), (std::vector<std::string>{"new_files_days=7", "x"}));
}

}  // namespace
