// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptions/tags.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace descriptions {
namespace {

using testing_support::TempDir;
using testing_support::write_file;

// Loads and saves the tag file, which holds ten tag lines followed by a line for spacing and one
// for padding. The position of a line alone decides what it means, so the tests build files with
// more or fewer lines and look at where each value ends up. The last test saves a list and loads
// it again, checking both the bytes and the values.
std::string ten_tags() {
  std::string s;
  for (int i = 1; i <= 10; ++i)
    s += (i == 3 ? std::string("---") : "T" + std::to_string(i)) + "\r\n";
  return s;
}

TEST(LoadTags, MissingFileIsCreatedAndGivesEmptySlotsAndZeros) {
  TempDir dir;
  TagList t = load_tags(dir / "QORMGR.TAG");
  // Loading has a side effect: the missing file exists afterwards, with zero bytes.
  EXPECT_EQ(testing_support::read_file(dir / "QORMGR.TAG"), "");
  for (const auto& s : t.slots) EXPECT_EQ(s, "");
  EXPECT_EQ(t.spacing, 0);
  EXPECT_EQ(t.padding, 0);
}

TEST(LoadTags, NumbersOnlyAfterAllTenTagLines) {
  // A line without a number gives 0 but still takes its place: after "x" the value " 4" is the
  // padding, not the spacing. In the file of nine tag lines the final "5" is line ten, so it
  // becomes the tenth tag and both numbers stay 0.
  const struct {
    const char* what;
    std::string bytes;
    int spacing, padding;
    std::string slot10;
  } cases[] = {
      {"both numbers", ten_tags() + "1\r\n3\r\n", 1, 3, "T10"},
      {"spacing only", ten_tags() + "2\r\n", 2, 0, "T10"},
      {"no numbers", ten_tags(), 0, 0, "T10"},
      {"a number line without a number", ten_tags() + "x\r\n 4\r\n", 0, 4, "T10"},
      {"nine tag lines and a number", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n5\r\n", 0, 0,
       "5"},
      {"short file", "---\r\n==\r\n", 0, 0, ""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_file(dir / "QORMGR.TAG", c.bytes);
    TagList t = load_tags(dir / "QORMGR.TAG");
    EXPECT_EQ(t.spacing, c.spacing) << c.what;
    EXPECT_EQ(t.padding, c.padding) << c.what;
    EXPECT_EQ(t.slots[9], c.slot10) << c.what;
  }
}

TEST(LoadTags, TagsAreTakenWholeWithTheirSpaces) {
  TempDir dir;
  write_file(dir / "QORMGR.TAG", " \r\n-- x  \r\n");
  TagList t = load_tags(dir / "QORMGR.TAG");
  // A tag of one space is not the same as an empty slot, so trimming would lose it.
  EXPECT_EQ(t.slots[0], " ");
  EXPECT_EQ(t.slots[1], "-- x  ");
}

TEST(SaveTags, WritesCrLfLinesThatReadBackAsTheyWere) {
  TempDir dir;
  write_file(dir / "QORMGR.TAG", "an old file that is replaced whole\r\n");
  TagList tags;
  for (std::size_t i = 0; i < tags.slots.size(); ++i) tags.slots[i] = "T" + std::to_string(i);
  tags.slots[0] = " -- x  ";  // spaces are part of a tag
  // A negative number must survive the way out and back as well.
  tags.spacing = -2;
  tags.padding = 12;
  save_tags(dir / "QORMGR.TAG", tags);
  EXPECT_EQ(testing_support::read_file(dir / "QORMGR.TAG"),
            " -- x  \r\nT1\r\nT2\r\nT3\r\nT4\r\nT5\r\nT6\r\nT7\r\nT8\r\nT9\r\n-2\r\n12\r\n");
  TagList again = load_tags(dir / "QORMGR.TAG");
  EXPECT_EQ(again.slots, tags.slots);
  EXPECT_EQ(again.spacing, tags.spacing);
  EXPECT_EQ(again.padding, tags.padding);
}

}  // namespace
}  // namespace descriptions
