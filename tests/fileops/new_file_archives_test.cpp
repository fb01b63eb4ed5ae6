// SPDX-License-Identifier: GPL-3.0-or-later
// New files' archives in a merge: ARJ ones give their descriptions, and many
// archives that are slow to read end within the merge's time for them.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "fileops/new_file_descriptions.h"
#include "support/arj_maker.h"
#include "support/bomb_maker.h"
#include "support/temp_dir.h"

namespace {

using archives::Outcome;
using Clock = std::chrono::steady_clock;

// Puts archives in a temporary folder, lists their names in a LineStore and has describe_new_names
// work through them. Each test then looks at two results: the store's lines, where a description
// found is added to its name, and the returned outcomes, which say how each name fared. The first
// test is about what gets read, the second about when reading must stop.
TEST(NewFileArchives, ArjUploadsAreDescribedWhateverTheirNames) {
  // A machine without arj fails the test instead of skipping it.
  if (!testing_support::have_arj()) FAIL() << testing_support::kArjMissing;
  testing_support::TempDir dir;
  testing_support::make_dir(dir / "work");
  testing_support::make_arj(
      dir / "work", "GAME.ARJ",
      {{"GAME.EXE", "MZ program"}, {"FILE_ID.DIZ", "Space game\r\nfor two\r\n"}});
  testing_support::make_arj(dir / "work", "TOOL.ARJ", {{"FILE_ID.DIZ", "A tool"}}, {"-m4"});
  testing_support::make_dir(dir / "area");
  std::filesystem::rename(dir / "work/GAME.ARJ", dir / "area/GAME.ARJ");
  // An ARJ archive under a .ZIP name: it can be described only if the format is taken from the
  // contents and not from the extension.
  std::filesystem::rename(dir / "work/TOOL.ARJ", dir / "area/TOOL.ZIP");
  descriptions::LineStore store;
  store.append("GAME.ARJ");
  store.append("TOOL.ZIP");
  // This copies the views, so names still holds the bare names when the store's lines are replaced
  // by longer ones.
  const std::vector<std::string_view> names = store.lines;
  descriptions::TagList tags;
  tags.padding = 3;
  const std::vector<fileops::NameDescription> outcomes =
      fileops::describe_new_names(store, names, dir / "area", tags, archives::Limits{});
  // The line break inside FILE_ID.DIZ becomes one space: "Space game" and "for two" end up on a
  // single line.
  EXPECT_EQ(store.strings(),
            (std::vector<std::string>{"GAME.ARJ    Space game for two", "TOOL.ZIP    A tool"}));
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].outcome, Outcome::Described);
  EXPECT_EQ(outcomes[1].outcome, Outcome::Described);
}

TEST(NewFileArchives, FortyBombsEndWithinTheMergesTime) {
  testing_support::TempDir dir;
  // Each one inflates to 8 GiB; only the clock stops them here.
  const std::string bomb = testing_support::zero_bomb_tar_gz(8 * 1024 - 1, "late", 2);
  descriptions::LineStore store;
  for (int i = 0; i < 40; ++i) {
    // Counting from 10 gives names of equal length, BOMB10 to BOMB49.
    const std::string name = "BOMB" + std::to_string(10 + i) + ".TGZ";
    testing_support::write_file(dir / name, bomb);
    store.append(name);
  }
  // A small archive at the end of the queue. It would be quick to read, so only the time used up
  // by the others can leave it without a description.
  testing_support::write_file(dir / "GOOD.TGZ", testing_support::zero_bomb_tar_gz(1, "good", 1));
  store.append("GOOD.TGZ");
  const std::vector<std::string_view> names = store.lines;

  archives::Limits limits;
  // Lifts the limit on size, which could otherwise stop the bombs before the clock does.
  limits.max_expanded = UINT64_MAX;
  limits.time = std::chrono::milliseconds(200);
  // At 200 ms each, about five bombs use up the 1000 ms. The check below allows one more archive's
  // 200 ms, for one begun just before the end, and 2500 ms of slack: 3.7 seconds in all.
  limits.merge_time = std::chrono::milliseconds(1000);
  const auto start = Clock::now();
  const std::vector<fileops::NameDescription> outcomes =
      fileops::describe_new_names(store, names, dir.path(), descriptions::TagList{}, limits);
  const auto took = Clock::now() - start;

  // Forty times the archive's own limit would be 8 seconds.
  EXPECT_LT(took, limits.merge_time + limits.time + std::chrono::milliseconds(2500));
  // Names reached after the time ran out still get an outcome: forty bombs and GOOD.TGZ make 41.
  ASSERT_EQ(outcomes.size(), 41u);
  for (const fileops::NameDescription& d : outcomes) {
    SCOPED_TRACE(d.name);
    EXPECT_EQ(d.outcome, Outcome::TooSlow);
  }
  EXPECT_EQ(store.lines.back(), "GOOD.TGZ") << "read after the budget was spent";
}

}  // namespace
