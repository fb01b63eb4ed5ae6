// SPDX-License-Identifier: GPL-3.0-or-later
// The directories of the areas as the setup program stores them, and what
// the manager does with them afterwards.

#include <gtest/gtest.h>

#include "app/app_harness.h"
#include "config/configuration.h"
#include "platform/dos_path.h"
#include "setup/setup_run.h"
#include "support/temp_dir.h"

namespace setup {
namespace {

using testing_support::crlf;
using testing_support::make_dir;
using testing_support::read_file;
using testing_support::write_file;

// Scripted keys drive the setup program, and the saved QORMGR.DAT is then loaded again to see in
// what form directories reach the manager. The screens are checked too, since a field must show
// the stored path and not the typed one. One case lets setup and manager work on the same board in
// turn, so the stored path is proved by the folder the merge lists. The last case checks that two
// areas sharing a descriptions file hold up the save until the sysop answers.
std::string as_stored(std::string host_path) {
  for (char& c : host_path)
    if (c == '/') c = '\\';
  return host_path;
}

TEST(AreaPaths, SlashesAreStoredAsBackslashesAndTheStoredFormIsShown) {
  // The path games/new is typed without an ending slash and must come back as games\new\, so both
  // the conversion and the added backslash are tested. Each N declines to create a directory that
  // does not exist.
  SetupRun r(
      "3\n7\nC:/BBS/\nN\n{F1}"
      "4\nA\n1\ngames/new\nN\n2\n/lists/\nN\n{F1}{F1}"
      "7\n");
  r.run();
  // The field's own row shows what is stored, not what was typed.
  auto shown = [&](const std::string& label) {
    // Later prompts overwrite earlier ones, so the row that counts is the last one drawn with this
    // label, after the value was entered.
    std::string last;
    for (const screen::Screen& s : r.terminal.prompts())
      for (int row = 1; row <= 24; ++row)
        if (s.row_trimmed(row).find(label) != std::string::npos) last = s.row_trimmed(row);
    std::string value = last.substr(last.find(label) + label.size());
    return value.substr(value.find_first_not_of(' '));
  };
  EXPECT_EQ(shown("Base path"), "C:\\BBS\\");
  EXPECT_EQ(shown("Files directory"), "games\\new\\");
  EXPECT_EQ(shown("List directory"), "\\lists\\");
  config::LoadResult loaded = config::load_configuration(r.dir / "QORMGR.DAT");
  EXPECT_EQ(loaded.configuration.base_path, "C:\\BBS\\");
  ASSERT_EQ(loaded.areas.count(), 1);
  EXPECT_EQ(loaded.areas[1].files_directory, "games\\new\\");
  EXPECT_EQ(loaded.areas[1].list_directory, "\\lists\\");
}

// The board is set up with Linux paths and the default drive C: = /; option
// 4 then lists the area's own folder, not the board's.
TEST(AreaPaths, AnAreaSetUpWithLinuxPathsIsTheFolderTheMergeLists) {
  testing_support::Harness h("1\n1\n4\n");
  // The drive map is shared by the whole process. It must be in place for both the setup and the
  // manager run, and it is put back from the environment after the last of them.
  platform::set_drive_map(platform::DriveMap::parse(""));
  const std::string games = h.board / "games";
  make_dir(games);
  write_file(games + "/GAME1.ZIP", "1");
  write_file(games + "/game2.zip", "2");
  write_file(h.board / "BOARD.TXT", "the board's own file");
  ASSERT_LE((games + "/").size(), 35u) << "the directory field has 35 characters";
  {
    // No N follows the directory here: it exists, so the setup asks nothing about creating it and
    // the next key, 4, already picks the area name.
    screen::ScriptedTerminal terminal("{F1}4\nA\n1\n" + games + "/" + "\n4\nGames\n{F1}{F1}7\n");
    screen::Console console(terminal);
    Session session(console, h.board.path());
    ASSERT_EQ(run_setup(session), 0);
    bool shown = false;
    for (const screen::Screen& s : terminal.prompts())
      for (int row = 1; row <= 24; ++row)
        shown = shown || s.row_text(row).find(as_stored(games + "\\")) != std::string::npos;
    EXPECT_TRUE(shown);
  }
  h.run();
  platform::set_drive_map(platform::DriveMap::from_environment());
  EXPECT_EQ(read_file(games + "/FILES.BBS"), crlf({"GAME1.ZIP", "GAME2.ZIP"}));
  // A FILES.BBS in the board's folder would mean that the stored path had been resolved to the
  // wrong place.
  EXPECT_FALSE(testing_support::exists(h.board / "FILES.BBS"));
}

TEST(AreaPaths, AnEmptyListDirectoryIsTheFilesDirectory) {
  SetupRun r("4\nA\n1\nGAMES\nN\n{F1}{F1}7\n");
  r.run();
  EXPECT_TRUE(r.showed("(empty: the files directory)"));
  config::LoadResult loaded = config::load_configuration(r.dir / "QORMGR.DAT");
  ASSERT_EQ(loaded.areas.count(), 1);
  EXPECT_EQ(loaded.areas[1].list_directory, "GAMES\\");
  EXPECT_EQ(config::descriptions_file_path(loaded.areas[1], loaded.configuration.base_path),
            "GAMES\\FILES.BBS");
}

TEST(AreaPaths, TwoAreasNamingOneDescriptionsFileAreSavedOnlyAfterAWarning) {
  const std::string warning = "File areas 1 and 2 name one descriptions file";
  const struct {
    const char* what;
    std::string areas;  // the keys that set up the two areas
    bool warned;
  } cases[] = {
      {"one list directory in two spellings",
       "A\n1\nA\nN\n2\nLISTS\\\nN\n{F1}A\n1\nB\nN\n2\nlists/\nN\n{F1}", true},
      {"one files directory, list directories left empty",
       "A\n1\nFILES\nN\n{F1}A\n1\nfiles\\\nN\n{F1}", true},
      {"a drive and the base path",
       "A\n1\nA\nN\n2\nLISTS\\\nN\n{F1}A\n1\nB\nN\n2\nC:\\LISTS\\\nN\n{F1}", true},
      {"other list file names", "A\n1\nA\nN\n{F1}A\n1\nA\nN\n3\nOTHER.BBS\n{F1}", false},
      {"other list directories", "A\n1\nA\nN\n{F1}A\n1\nB\nN\n{F1}", false},
  };
  for (const auto& c : cases) {
    // Declined first, then accepted.
    SetupRun r("4\n" + c.areas + "{F1}7\n" + (c.warned ? "N\n7\nY\n" : ""));
    make_dir(r.dir / "LISTS");
    make_dir(r.dir / "FILES");
    r.run();
    EXPECT_EQ(r.showed(warning), c.warned) << c.what;
    config::LoadResult loaded = config::load_configuration(r.dir / "QORMGR.DAT");
    EXPECT_EQ(loaded.areas.count(), 2) << c.what;
    // Left-over keys would show that a question was not asked. After N the menu returns, so the
    // second 7 must bring the warning again before Y can answer it.
    EXPECT_FALSE(r.terminal.keys_left()) << c.what;
  }
  // A declined warning writes nothing.
  SetupRun declined("4\nA\n1\nA\nN\n{F1}A\n1\nA\nN\n{F1}{F1}7\nN\n9\nY\n");
  // N turns the warning down, 9 leaves the program and Y confirms leaving without saving.
  declined.run();
  EXPECT_TRUE(declined.showed(warning));
  EXPECT_FALSE(platform::file_exists(declined.dir / "QORMGR.DAT"));
}

}  // namespace
}  // namespace setup
