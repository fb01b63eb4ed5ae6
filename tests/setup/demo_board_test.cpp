// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/demo_board.h"

#include <gtest/gtest.h>

#include <set>

#include "config/configuration.h"
#include "descriptions/tags.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace setup {
namespace {

using testing_support::TempDir;

TEST(DemoBoard, IsAReadyBoardTheManagerLoads) {
  TempDir dir;
  std::string message;
  ASSERT_TRUE(create_demo_board(dir.path(), message)) << message;
  config::LoadResult r = config::load_configuration(dir / "QORMGR.DAT");
  ASSERT_FALSE(r.setup_needed);
  EXPECT_FALSE(r.configuration.board_name.empty());
  EXPECT_FALSE(r.configuration.sysop_name.empty());
  EXPECT_FALSE(r.configuration.all_files_list.empty());
  ASSERT_GE(r.areas.count(), 5);
  ASSERT_LE(r.areas.count(), 8);
  std::set<char> placements;
  int in_all_files = 0;
  for (int i = 1; i <= r.areas.count(); ++i) {
    const config::Area& a = r.areas[i];
    placements.insert(a.placement);
    in_all_files += a.all_files == 'Y';
    EXPECT_NE(a.list_directory.substr(1, 1), ":") << "relative directories";
    auto lines = platform::read_lines(platform::resolve(
        config::full_path(a.list_directory, r.configuration.base_path) + a.list_file_name));
    EXPECT_FALSE(lines.empty()) << a.name;
  }
  EXPECT_TRUE(placements.count('A') && placements.count('E') && placements.count('B') &&
              placements.count(' '));
  EXPECT_GT(in_all_files, 0);
  EXPECT_LT(in_all_files, r.areas.count());

  descriptions::TagList tags = descriptions::load_tags(dir / "QORMGR.TAG");
  EXPECT_EQ(tags.slots[0], "---");
  EXPECT_EQ(tags.slots[1], "==");
  EXPECT_EQ(tags.slots[9], "*** NOT USED ***");
  EXPECT_EQ(tags.spacing, 1);
  EXPECT_EQ(tags.padding, 3);
  EXPECT_TRUE(testing_support::exists(dir / "QORMGR.TRP"));
}

TEST(DemoBoard, RefusesWhenAConfigurationExistsAndChangesNothing) {
  TempDir dir;
  testing_support::write_file(dir / "qormgr.dat", "mine");
  std::string message;
  EXPECT_FALSE(create_demo_board(dir.path(), message));
  EXPECT_NE(message.find("QORMGR.DAT already exists"), std::string::npos);
  EXPECT_EQ(testing_support::read_file(dir / "qormgr.dat"), "mine");
  EXPECT_FALSE(testing_support::exists(dir / "AREAS"));
}

}  // namespace
}  // namespace setup
