// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/demo_board.h"

#include <gtest/gtest.h>

#include <set>

#include "app/app_harness.h"
#include "archives/file_description.h"
#include "config/board_settings.h"
#include "config/configuration.h"
#include "descriptions/tags.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace setup {
namespace {

using testing_support::TempDir;

// Builds the demo board in temporary directories and examines it with the loaders the manager
// itself uses. The descriptions files are flattened into DemoLine values, which keep the area and
// line numbers a sysop would type. The layout test reads them as text, the deletion test turns
// those numbers into keys for the manager, and the new-files test compares them with the names on
// disk. The last test makes sure that an existing configuration stops the creation before anything
// is changed.
TEST(DemoBoard, IsAReadyBoardTheManagerLoads) {
  TempDir dir;
  std::string message;
  ASSERT_TRUE(create_demo_board(dir.path(), message)) << message;
  config::LoadResult r = config::load_configuration(dir / "QORMGR.DAT");
  ASSERT_FALSE(r.setup_needed);
  EXPECT_FALSE(r.configuration.board_name.empty());
  EXPECT_FALSE(r.configuration.sysop_name.empty());
  EXPECT_FALSE(r.configuration.all_files_list.empty());
  ASSERT_EQ(r.areas.count(), 6);
  std::set<config::Placement> placements;
  int in_all_files = 0;
  for (int i = 1; i <= r.areas.count(); ++i) {
    const config::Area& a = r.areas[i];
    placements.insert(a.placement);
    // The flag adds 0 or 1, so the sum counts the areas in the all-files list. The two checks
    // after the loop want that count strictly between none and all, so that the demo shows both
    // kinds.
    in_all_files += a.in_all_files_list;
    // A path with a drive has its colon as second character, as in C:\BBS. The demo must not hold
    // one, since it can be created in any directory.
    EXPECT_NE(a.list_directory.substr(1, 1), ":") << "relative directories";
    auto lines = platform::read_lines(platform::resolve(
        config::full_path(a.list_directory, r.configuration.base_path) + a.list_file_name));
    EXPECT_FALSE(lines.empty()) << a.name;
  }
  EXPECT_TRUE(placements.count(config::Placement::Alphabetical) &&
              placements.count(config::Placement::AtEnd) &&
              placements.count(config::Placement::ByHand) &&
              placements.count(config::Placement::First));
  EXPECT_GT(in_all_files, 0);
  EXPECT_LT(in_all_files, r.areas.count());

  descriptions::TagList tags = descriptions::load_tags(dir / "QORMGR.TAG");
  // Slots count from 0 here, so slots[0] is tag 1 on the setup screen and slots[9] is the tenth
  // and last.
  EXPECT_EQ(tags.slots[0], "---");
  EXPECT_EQ(tags.slots[1], "==");
  EXPECT_EQ(tags.slots[9], "*** NOT USED ***");
  EXPECT_EQ(tags.spacing, 1);
  EXPECT_EQ(tags.padding, 3);
  EXPECT_TRUE(testing_support::exists(dir / "QORMGR.TRP"));
}

// One line of a demo descriptions file, as the rules read it.
struct DemoLine {
  int area;  // number in the area list
  // Counts from 1 within the area's file, comment and continuation lines included, because that is
  // the number option 2 takes.
  int number;
  std::string text;
  std::string directory;  // host directory of the area's files
  std::string area_name;
};

// Walks the areas in list order and their files from top to bottom. The returned lines are copies
// and stay usable after the board's directory is gone, though their directory field then names
// nothing.
std::vector<DemoLine> demo_lines(const std::string& board) {
  config::LoadResult r = config::load_configuration(board + "/QORMGR.DAT");
  std::vector<DemoLine> lines;
  for (int i = 1; i <= r.areas.count(); ++i) {
    const config::Area& a = r.areas[i];
    // A nameless area is passed over, but i still advances, so the areas after it keep their
    // numbers in the list.
    if (a.name.empty()) continue;
    std::string dir = platform::resolve(config::full_path(a.list_directory, "")) + "/";
    int n = 0;
    for (const std::string& text : platform::read_lines(dir + a.list_file_name))
      lines.push_back({i, ++n, text, dir, a.name});
  }
  return lines;
}

// A line is a comment when it begins with one of the board's tags. Empty tags are skipped because
// an empty string is the beginning of every line and would turn all entries into comments.
bool is_comment(const std::string& line, const descriptions::TagList& tags) {
  for (const std::string& tag : tags.slots)
    if (tag != "*** NOT USED ***" && !tag.empty() && line.rfind(tag, 0) == 0) return true;
  return false;
}

// Every entry has its name in a 12-character field and its description from
// column 14; continuation lines start there too; and every named file is in
// its area.
TEST(DemoBoard, DescriptionsStandInTheLayoutOfRealBoards) {
  TempDir dir;
  std::string message;
  ASSERT_TRUE(create_demo_board(dir.path(), message)) << message;
  descriptions::TagList tags = descriptions::load_tags(dir / "QORMGR.TAG");
  int entries = 0, comments = 0, continuations = 0;
  for (const DemoLine& l : demo_lines(dir.path())) {
    SCOPED_TRACE(l.text);
    EXPECT_LE(l.text.size(), 79u);
    if (is_comment(l.text, tags)) {
      ++comments;
      continue;
    }
    // Stops the test before the indexes 12 and 13 are read from a line too short to have them.
    ASSERT_GE(l.text.size(), 14u);
    EXPECT_EQ(l.text[12], ' ');
    EXPECT_NE(l.text[13], ' ');
    // A blank in the first column marks a continuation; its text must start at index 13, which is
    // column 14.
    if (l.text.front() == ' ') {
      EXPECT_EQ(l.text.find_first_not_of(' '), 13u);
      ++continuations;
      continue;
    }
    ++entries;
    std::string name = l.text.substr(0, l.text.find(' '));
    // STARS.ZIP, for example, has 9 characters and must be followed by 3 blanks. With the blank at
    // index 12 the name has at most 12 characters, so the padding count cannot drop below zero.
    EXPECT_EQ(l.text.substr(0, 12), name + std::string(12 - name.size(), ' '));
    // A name without an extension may be listed with an ending dot, while the file on disk has
    // none.
    if (name.back() == '.') name.pop_back();
    EXPECT_TRUE(testing_support::exists(l.directory + name));
  }
  // These minimums keep the test from passing on a board with empty lists, where the loop would
  // check nothing.
  EXPECT_GE(entries, 15);
  EXPECT_GE(comments, 1);
  EXPECT_GE(continuations, 2);
}

// Option 2 on each entry of the demo asks about that entry's own file.
TEST(DemoBoard, DeletingAnyEntryNamesItsOwnFile) {
  std::vector<DemoLine> lines;
  {
    TempDir dir;
    std::string message;
    ASSERT_TRUE(create_demo_board(dir.path(), message)) << message;
    lines = demo_lines(dir.path());
  }
  for (const DemoLine& l : lines) {
    // Continuation lines and lines beginning with --- name no file that could be deleted.
    if (l.text.front() == ' ' || l.text.rfind("---", 0) == 0) continue;
    SCOPED_TRACE(l.text);
    // Choose the area, then option 2 on the line; answer no twice.
    testing_support::Harness h("1\n" + std::to_string(l.area) + "\n2\n" + std::to_string(l.number) +
                               "\nN\nN\n");
    std::string message;
    ASSERT_TRUE(create_demo_board(h.board.path(), message)) << message;
    h.run();
    std::string question, area;
    // The title row selects the prompt, and the last match is kept. If the question never comes
    // up, both strings stay empty and the checks below fail.
    for (std::size_t i = 0; i < h.prompt_count(); ++i) {
      std::string row = h.prompt(i).row_trimmed(3);
      if (row.rfind("Do you want to DELETE the file ", 0) != 0) continue;
      question = row;
      area = h.prompt(i).row_trimmed(5);
    }
    EXPECT_EQ(question, "Do you want to DELETE the file " + l.text.substr(0, l.text.find(' ')));
    // The blank after the area name is part of the comparison, so a longer name that merely begins
    // the same way does not match.
    EXPECT_EQ(area.rfind("from the BBS Filea Area " + l.area_name + " ", 0), 0u) << area;
  }
}

// New files wait in two areas, one of them an archive whose FILE_ID.DIZ the
// board's settings have the merge use.
TEST(DemoBoard, NewFilesWaitAndOneArchiveDescribesItself) {
  TempDir dir;
  std::string message;
  ASSERT_TRUE(create_demo_board(dir.path(), message)) << message;
  std::set<std::string> areas_with_new_files;
  std::set<std::string> listed;
  std::set<std::string> directories;
  for (const DemoLine& l : demo_lines(dir.path())) {
    // A continuation line begins with a blank, so it adds just the directory itself, which equals
    // no file's path and does no harm.
    listed.insert(l.directory + l.text.substr(0, l.text.find(' ')));
    directories.insert(l.directory);
  }
  for (const std::string& d : directories)
    for (const std::string& name : testing_support::names_in(d))
      if (name != "FILES.BBS" && !listed.count(d + name) && !listed.count(d + name + "."))
        areas_with_new_files.insert(d);
  // The set holds directories, so several new files in one of them count once.
  EXPECT_EQ(areas_with_new_files.size(), 2u);

  archives::Description d = archives::read_description(dir / "AREAS/UPLOADS/STARS.ZIP");
  ASSERT_EQ(d.outcome, archives::Outcome::Described);
  EXPECT_EQ(d.text, "STARS 1.2 - a map of the night sky for EGA and VGA");
  EXPECT_TRUE(config::load_board_settings(dir / ".qormgr.ini").diz_descriptions);
}

TEST(DemoBoard, RefusesWhenAConfigurationExistsAndChangesNothing) {
  TempDir dir;
  // The existing file has a lower-case name, yet the refusal must find it as QORMGR.DAT on a file
  // system that tells the cases apart.
  testing_support::write_file(dir / "qormgr.dat", "mine");
  std::string message;
  EXPECT_FALSE(create_demo_board(dir.path(), message));
  EXPECT_NE(message.find("QORMGR.DAT already exists"), std::string::npos);
  EXPECT_EQ(testing_support::read_file(dir / "qormgr.dat"), "mine");
  EXPECT_FALSE(testing_support::exists(dir / "AREAS"));
}

}  // namespace
}  // namespace setup
