// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptions/entry.h"

#include <gtest/gtest.h>

namespace descriptions {
namespace {

// Slots are filled from index 0 in the order given and the rest keep their initial value, so an
// expected tag is the position in this list plus one. The list must not be longer than slots.
TagList tags_of(std::initializer_list<const char*> slots) {
  TagList t;
  std::size_t i = 0;
  for (const char* s : slots) t.slots[i++] = s;
  return t;
}

TEST(CommentLineTest, LowestMatchingSlotAtTheVeryStart) {
  // "--- Games ---" begins with both "---" and "-" and gives 1, the lower slot; "- x" begins only
  // with the second and gives 2. The blank in "== " counts, so "==Adventure" gives 0.
  const TagList tags = tags_of({"---", "-", "*** NOT USED ***", "== ", "", "", "", "", "", ""});
  const struct {
    const char* line;
    int tag;
  } cases[] = {
      {"--- Games ---", 1},
      {"- x", 2},
      {"-", 2},
      {"---", 1},
      {" --- x", 0},
      {"FOO.ZIP x", 0},
      {"", 0},
      {"== Adventure", 4},
      {"==Adventure", 0},
      {"*** NOT USED ***", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(comment_tag(c.line, tags), c.tag) << c.line;
}

// An empty text is a prefix of every line, so a bare prefix test would return 1 for an unused
// slot. A slot holding one space is not empty and does match.
TEST(CommentLineTest, EmptySlotsMatchNothingAndCaseMatters) {
  TagList none;
  EXPECT_EQ(comment_tag("anything", none), 0);
  EXPECT_EQ(comment_tag("", none), 0);
  EXPECT_EQ(comment_tag("abc x", tags_of({"ABC"})), 0);
  EXPECT_EQ(comment_tag(" x", tags_of({" "})), 1);
}

TEST(SplittingEntries, NameFieldAndDescriptionText) {
  using From = DescriptionFrom;
  // With five spaces after the name, RunEnd drops all five, Separator drops one and leaves four,
  // and RunLastSpace leaves one. A single space is kept by RunLastSpace only when text follows it:
  // "FOO.ZIP " gives an empty description.
  const struct {
    const char* line;
    From from;
    const char* name;
    const char* with_separator;
    const char* description;
  } cases[] = {
      {"FOO.ZIP     A game", From::RunEnd, "FOO.ZIP", "FOO.ZIP ", "A game"},
      {"FOO.ZIP     A game", From::Separator, "FOO.ZIP", "FOO.ZIP ", "    A game"},
      {"FOO.ZIP     A game", From::RunLastSpace, "FOO.ZIP", "FOO.ZIP ", " A game"},
      {"FOO.ZIP A game", From::RunLastSpace, "FOO.ZIP", "FOO.ZIP ", " A game"},
      {"FOO.ZIP", From::RunEnd, "FOO.ZIP", "FOO.ZIP", ""},
      {"FOO.ZIP", From::RunLastSpace, "FOO.ZIP", "FOO.ZIP", ""},
      {"FOO.ZIP ", From::Separator, "FOO.ZIP", "FOO.ZIP ", ""},
      {"FOO.ZIP ", From::RunLastSpace, "FOO.ZIP", "FOO.ZIP ", ""},
      {"FOO.ZIP    ", From::RunEnd, "FOO.ZIP", "FOO.ZIP ", ""},
      {"FOO.ZIP    ", From::RunLastSpace, "FOO.ZIP", "FOO.ZIP ", " "},
      {" continued text", From::Separator, "", " ", "continued text"},
      {" continued text", From::RunEnd, "", " ", "continued text"},
      {" continued text", From::RunLastSpace, "", " ", " continued text"},
      {"", From::Separator, "", "", ""},
      {"A B C", From::Separator, "A", "A ", "B C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " from " + std::to_string(static_cast<int>(c.from)));
    EXPECT_EQ(name_field(c.line), c.name);
    EXPECT_EQ(name_and_separator(c.line), c.with_separator);
    EXPECT_EQ(description_text(c.line, c.from), c.description);
  }
  // With two spaces, true drops both as RunEnd does, and false leaves one.
  EXPECT_EQ(description_text("FOO.ZIP  x", true), "x");
  EXPECT_EQ(description_text("FOO.ZIP  x", false), " x");
}

TEST(TypedNames, TheDotCheckAndThePlainNameTest) {
  // The dot may stand first, last or more than once, but "README" without one fails. Eight
  // characters before ".ZIP" pass and nine do not.
  for (const char* ok : {"README.", "A.B", ".ZIP", "ABCDEFGH.ZIP", "X.Y.Z"})
    EXPECT_TRUE(typed_name_ok(ok)) << ok;
  for (const char* bad : {"README", "ABCDEFGHI.ZIP", ""}) EXPECT_FALSE(typed_name_ok(bad)) << bad;

  for (const char* ok : {"FOO.ZIP", "README.", "A-B_C!.{}~", "\x80\xE1.TXT"})
    EXPECT_TRUE(plain_file_name(ok)) << ok;
  for (const char* bad : {"", "A B", "A\"B", "A*B", "A+B", "A,B", "A/B", "A:B", "A;B", "A<B", "A=B",
                          "A>B", "A?B", "A[B", "A]B", "A\\B", "A|B"})
    EXPECT_FALSE(plain_file_name(bad)) << bad;
  // These are std::string because the explicit length 3 carries the zero byte; as a plain C string
  // that name would end after "A".
  for (const std::string& bad : std::vector<std::string>{
           "A.ZIP\tB.ZIP", "A\rB", "A\nB", std::string("A\0B", 3), "\x1F", "\x01.ZIP"})
    EXPECT_FALSE(plain_file_name(bad)) << bad;
}

}  // namespace
}  // namespace descriptions
