// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/scratch_dir.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace batch {
namespace {

// The real merge's "unchanged" rests on this comparison of two files.
TEST(SameBytes, ComparesWholeFilesAcrossTheirPieces) {
  testing_support::TempDir dir;
  // 200000 bytes are three pieces of 65536 and a rest of 3392, so the difference in the last byte
  // lies past several whole pieces.
  const std::string big(200000, 'x');
  const struct {
    const char* what;
    std::string a, b;
    bool same;
  } cases[] = {
      {"equal and long", big, big, true},
      {"both empty", "", "", true},
      {"the last byte differs", big, big.substr(0, big.size() - 1) + "y", false},
      {"one is longer by a piece", big, big + std::string(1 << 16, 'x'), false},
      {"one is empty", "", "x", false},
  };
  for (const auto& c : cases) {
    testing_support::write_file(dir / "a", c.a);
    testing_support::write_file(dir / "b", c.b);
    EXPECT_EQ(platform::same_file_bytes(dir / "a", dir / "b"), c.same) << c.what;
    // Asked both ways round, so that the answer cannot hang on which of the two files ends first.
    EXPECT_EQ(platform::same_file_bytes(dir / "b", dir / "a"), c.same) << c.what;
  }
  // The last case left "a" empty; a missing file must still not count as equal to it.
  EXPECT_FALSE(platform::same_file_bytes(dir / "a", dir / "missing"));
}

}  // namespace
}  // namespace batch
