// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/unified_diff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "support/temp_dir.h"

namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// Checks the unified diff of two texts in two ways: fixed pairs with the exact output written out,
// and random pairs whose diff is handed to the patch program, which must rebuild the new text. The
// name for a diff's header comes from a function of its own, tested last with paths seen from the
// current directory.
TEST(UnifiedDiff, HunksInTheFormDiffGivesThem) {
  EXPECT_EQ(batch::unified_diff("a\nb\n", "a\nb\n", "F"), "");
  // With nothing on the old side its range is 0,0, and a count of one is left out: +1, not +1,1.
  EXPECT_EQ(batch::unified_diff("", "x\r\n", "C:\\F.BBS", false),
            "--- /dev/null\n+++ C:\\F.BBS\n@@ -0,0 +1 @@\n+x\r\n");
  EXPECT_EQ(batch::unified_diff("1\n2\n3\n4\n5\n6\n7\n8\n9\n", "1\n2\n3\n4\nX\n6\n7\n8\n9\n", "F"),
            "--- F\n+++ F\n@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+X\n 6\n 7\n 8\n");
  EXPECT_EQ(batch::unified_diff("a\nb", "a\nb\n", "F"),
            "--- F\n+++ F\n@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n");
}

// Random edits of random files: the diff, applied by patch, gives the new file.
TEST(UnifiedDiff, PatchTurnsTheOldFileIntoTheNew) {
  std::mt19937 random(7);
  auto random_file = [&](int lines) {
    std::string f;
    // Twelve different lines at most, so the same line turns up often and could be matched in the
    // wrong place.
    for (int i = 0; i < lines; ++i) f += "L" + std::to_string(random() % 12) + "\r\n";
    return f;
  };
  TempDir dir(false);
  for (int round = 0; round < 30; ++round) {
    std::string before = random_file(static_cast<int>(random() % 40));
    std::string after;
    std::size_t start = 0;
    while (start < before.size()) {
      std::size_t end = before.find('\n', start) + 1;
      int roll = static_cast<int>(random() % 6);
      // A roll of 0 puts two new lines before the old one, 1 drops the old one, 2 to 5 keep it.
      if (roll == 0) after += random_file(2);
      if (roll != 1) after += before.substr(start, end - start);
      start = end;
    }
    if (random() % 3 == 0) after += "last line without an end";
    write_file(dir / "file", before);
    write_file(dir / "diff", batch::unified_diff(before, after, "file"));
    std::string cmd =
        "patch -s --binary " + (dir / "file") + " < " + (dir / "diff") + " >/dev/null 2>&1";
    // Equal files give an empty diff; patch is not run on it and the file must already match.
    if (before != after) {
      ASSERT_EQ(std::system(cmd.c_str()), 0) << read_file(dir / "diff");
    }
    EXPECT_EQ(read_file(dir / "file"), after) << read_file(dir / "diff");
  }
}

// A file in the board's directory is named from there, as patch -p0 run in
// it wants; one outside by its whole path, which names it all the same.
TEST(PatchName, FromTheBoardsDirectoryOrWhole) {
  TempDir board;  // the current directory
  const std::string parent = board.path().substr(0, board.path().rfind('/'));
  const struct {
    std::string host;
    std::string named;
  } cases[] = {
      {"GAMES/FILES.BBS", "GAMES/FILES.BBS"},
      {"./areas/games/../games/FILES.BBS", "areas/games/FILES.BBS"},
      {board / "GAMES/FILES.BBS", "GAMES/FILES.BBS"},
      {"FILES.BBS", "FILES.BBS"},
      {"/srv/bbs/files/FILES.BBS", "/srv/bbs/files/FILES.BBS"},
      {"../other/FILES.BBS", parent + "/other/FILES.BBS"},
  };
  for (const auto& c : cases) EXPECT_EQ(batch::patch_name(c.host), c.named) << c.host;
}

}  // namespace
