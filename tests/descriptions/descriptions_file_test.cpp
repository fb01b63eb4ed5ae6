// SPDX-License-Identifier: GPL-3.0-or-later
#include "descriptions/descriptions_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/temp_dir.h"

namespace descriptions {
namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// Reads descriptions files into a LineList and writes them back, comparing line counts, single
// lines and exact bytes. Reading replaces what the list held, puts at most 500 lines in it, holds
// the rest as kept lines and records whether LF or CR LF ends lines. Writing puts out the list,
// then the kept lines, with those same line ends, so a test that edits a file must read it first
// and write from the same list. The two tests at the end use a LineList without a file.
std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i)
    s += "FILE" + std::to_string(i) + ".ZIP line " + std::to_string(i) + "\r\n";
  return s;
}

TEST(ReadingDescriptions, Table) {
  const std::string long_line(300, 'L');
  // Line feeds end lines when no carriage return comes before Ctrl-Z; one carriage return there
  // makes CR LF the line end. One last line that is empty or a single space is then dropped, never
  // two: "A.ZIP a\n\n\n" splits into "A.ZIP a", "" and "", and two lines remain.
  const struct {
    const char* what;
    std::string bytes;
    int count;
    std::string last;  // the last line in the list
  } cases[] = {
      {"Ctrl-Z ends the file",
       "A.ZIP a\r\nB.ZIP b\r\n\x1A"
       "C.ZIP c\r\n",
       2, "B.ZIP b"},
      {"line feeds and not one carriage return end lines", "A.ZIP a\nB.ZIP b\n", 2, "B.ZIP b"},
      {"one carriage return makes line feeds ordinary", "A.ZIP a\nB.ZIP b\r\n", 1,
       "A.ZIP a\nB.ZIP b"},
      {"a carriage return after Ctrl-Z does not count", "A.ZIP a\nB.ZIP b\n\x1A\r\n", 2, "B.ZIP b"},
      {"Ctrl-Z ends a file of LF line ends",
       "A.ZIP a\n\x1A"
       "B.ZIP b\n",
       1, "A.ZIP a"},
      {"its last empty line is dropped", "A.ZIP a\n\n", 1, "A.ZIP a"},
      {"of its two empty last lines one stays", "A.ZIP a\n\n\n", 2, ""},
      {"its last line needs no line feed", "A.ZIP a\nB.ZIP b", 2, "B.ZIP b"},
      {"a last empty line is dropped", "A.ZIP a\r\n\r\n", 1, "A.ZIP a"},
      {"a last single-space line is dropped", "A.ZIP a\r\n \r\n", 1, "A.ZIP a"},
      {"of two empty lines at the end one stays", "A.ZIP a\r\n\r\n\r\n", 2, ""},
      {"an earlier empty line stays", "\r\nA.ZIP a\r\n", 2, "A.ZIP a"},
      {"a line of 300 characters is kept whole", long_line + "\r\n", 1, long_line},
      {"two spaces are not a single space", "A.ZIP a\r\n  \r\n", 2, "  "},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_file(dir / "FILES.BBS", c.bytes);
    LineList list;
    read_descriptions(dir / "FILES.BBS", list);
    // This has to stop the test on a mismatch, because positions count from 1 and the next line
    // uses the count itself as a position.
    ASSERT_EQ(list.count(), c.count) << c.what;
    EXPECT_EQ(list.at(list.count()), c.last) << c.what;
  }
}

TEST(ReadingDescriptions, AMissingFileIsCreatedEmpty) {
  TempDir dir;
  LineList list;
  // A line from before the read shows that the list is emptied even when there is no file to read
  // from.
  list.append("old");
  ReadReport r = read_descriptions(dir / "FILES.BBS", list);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(r.kept_lines, 0);
  EXPECT_EQ(read_file(dir / "FILES.BBS"), "");
}

TEST(ReadingDescriptions, SixHundredLinesGiveFiveHundredAndAllAreWrittenBack) {
  TempDir dir;
  write_file(dir / "FILES.BBS", numbered(600));
  LineList list;
  ReadReport r = read_descriptions(dir / "FILES.BBS", list);
  EXPECT_EQ(list.count(), 500);
  EXPECT_EQ(r.kept_lines, 100);
  EXPECT_EQ(list.at(500), "FILE500.ZIP line 500");
  list.set(1, "CHANGED.ZIP first");
  write_descriptions(dir / "FILES.BBS", list);
  std::string expected = numbered(600);
  expected.replace(0, expected.find("\r\n"), "CHANGED.ZIP first");
  EXPECT_EQ(read_file(dir / "FILES.BBS"), expected);
}

TEST(ReadingDescriptions, ALongFileLosesOnlyItsOwnEmptyLastLine) {
  TempDir dir;
  std::string bytes = numbered(499) + "\r\n" + "AFTER.ZIP x\r\n\r\n";
  write_file(dir / "FILES.BBS", bytes);
  LineList list;
  read_descriptions(dir / "FILES.BBS", list);
  EXPECT_EQ(list.count(), 500);
  EXPECT_EQ(list.at(500), "");
  write_descriptions(dir / "FILES.BBS", list);
  EXPECT_EQ(read_file(dir / "FILES.BBS"), numbered(499) + "\r\n" + "AFTER.ZIP x\r\n");
}

TEST(ReadingDescriptions, AFileOfLfLineEndsKeepsThemAndItsFiveHundredLines) {
  TempDir dir;
  std::string lf_file;
  for (int i = 1; i <= 600; ++i) lf_file += "FILE" + std::to_string(i) + ".ZIP line\n";
  write_file(dir / "FILES.BBS", lf_file);
  LineList list;
  ReadReport r = read_descriptions(dir / "FILES.BBS", list);
  EXPECT_EQ(list.line_ends, platform::LineEnds::Lf);
  EXPECT_EQ(list.count(), 500);
  EXPECT_EQ(r.kept_lines, 100);
  write_descriptions(dir / "FILES.BBS", list);
  EXPECT_EQ(read_file(dir / "FILES.BBS"), lf_file);
  // A changed line changes only its own bytes; a moved one takes its LF along.
  list.set(2, "CHANGED.ZIP new");
  list.move_to_end(1);
  write_descriptions(dir / "FILES.BBS", list);
  std::string expected = lf_file;
  // The same edits are made on the bytes: FILE1 goes with its LF, then the text up to the next LF,
  // which was FILE2, is replaced.
  expected.erase(0, expected.find('\n') + 1);
  expected.replace(0, expected.find('\n'), "CHANGED.ZIP new");
  // The end of the list is position 500, not the end of the file, so the moved line lands in front
  // of FILE501, the first kept line.
  expected.insert(expected.find("FILE501.ZIP"), "FILE1.ZIP line\n");
  EXPECT_EQ(read_file(dir / "FILES.BBS"), expected);
}

TEST(WritingDescriptions, AFileWithCarriageReturnsGetsCrLfAfterEveryLine) {
  TempDir dir;
  // The last line ends with a lone LF, and a line holds one inside: once the
  // last line is no longer last, the next line must not be joined onto it.
  write_file(dir / "FILES.BBS", "A.ZIP a\nb\r\nB.ZIP b\n");
  LineList list;
  read_descriptions(dir / "FILES.BBS", list);
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.line_ends, platform::LineEnds::CrLf);
  EXPECT_EQ(list.at(1), "A.ZIP a\nb");
  // A lone LF at the very end of the file still counts as a line end here, while the one between
  // "a" and "b" is part of the text.
  EXPECT_EQ(list.at(2), "B.ZIP b");
  list.move_to_end(1);
  write_descriptions(dir / "FILES.BBS", list);
  // With its lone LF written back, "B.ZIP b" would be followed by "A.ZIP a" without a CR LF
  // between them, and the next read would find one line instead of two.
  EXPECT_EQ(read_file(dir / "FILES.BBS"), "B.ZIP b\r\nA.ZIP a\nb\r\n");
  read_descriptions(dir / "FILES.BBS", list);
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.at(2), "A.ZIP a\nb");
}

TEST(WritingDescriptions, CrLfAfterEveryLineAndAnEmptyListIsZeroBytes) {
  TempDir dir;
  // A list that was never read from a file writes CR LF.
  LineList list;
  write_descriptions(dir / "FILES.BBS", list);
  EXPECT_EQ(read_file(dir / "FILES.BBS"), "");
  list.append("A.ZIP a");
  // The writer puts out a last empty line as it stands; it is the reader that drops one.
  list.append("");
  write_descriptions(dir / "FILES.BBS", list);
  EXPECT_EQ(read_file(dir / "FILES.BBS"), "A.ZIP a\r\n\r\n");
}

TEST(WritingDescriptions, RealDescriptionsFilesComeBackByteForByte) {
  const std::filesystem::path corpus = std::filesystem::path(QOR_CORPUS_DIR) / "files-bbs";
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "needs ../shared/corpus";
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::string original = read_file(entry.path().string());
    TempDir dir;
    write_file(dir / "FILES.BBS", original);
    LineList list;
    read_descriptions(dir / "FILES.BBS", list);
    write_descriptions(dir / "FILES.BBS", list);
    // Nothing from Ctrl-Z on is written back. Without a Ctrl-Z, find gives npos and substr takes
    // the whole text.
    std::string expected = original.substr(0, original.find('\x1A'));
    // A file made on Linux keeps its LF line ends, every other gets CR LF.
    bool lf_only =
        expected.find('\n') != std::string::npos && expected.find('\r') == std::string::npos;
    EXPECT_EQ(list.line_ends, lf_only ? platform::LineEnds::Lf : platform::LineEnds::CrLf);
    const std::string nl = lf_only ? "\n" : "\r\n";
    // The size is compared first, since the unsigned subtraction would wrap round for a text
    // shorter than the tail.
    auto ends_with = [&](const std::string& tail) {
      return expected.size() >= tail.size() &&
             expected.compare(expected.size() - tail.size(), tail.size(), tail) == 0;
    };
    // The writer ends the last line; the reader drops a last empty or
    // single-space line.
    if (!ends_with(nl)) expected += nl;
    for (const std::string& tail : {nl + nl, nl + " " + nl}) {
      if (ends_with(tail)) {
        // The first line end of the tail belongs to the line before and stays: "A\r\n \r\n" has 6
        // bytes and a tail of 5, so the cut is at 6 - 5 + 2 = 3 and leaves "A\r\n". The break
        // keeps a second empty line from being dropped too.
        expected.erase(expected.size() - tail.size() + nl.size());
        break;
      }
    }
    if (lf_only) {
      // In an LF file each LF ends one line, so listed and kept lines together must equal the
      // number of LFs.
      EXPECT_EQ(static_cast<std::size_t>(list.count()) + list.kept().size(),
                static_cast<std::size_t>(std::count(expected.begin(), expected.end(), '\n')))
          << entry.path();
    }
    EXPECT_EQ(read_file(dir / "FILES.BBS"), expected) << entry.path();
    ++checked;
  }
  // A corpus directory that is empty or nearly so must not pass unnoticed.
  EXPECT_GT(checked, 5);
}

TEST(LineList, MoveToPositionAndToEnd) {
  auto ten = [] {
    LineList l;
    for (int i = 1; i <= 10; ++i) l.append(std::to_string(i));
    return l;
  };
  auto order = [](const LineList& l) {
    std::string s;
    for (const auto& line : l.lines()) s += line + " ";
    return s;
  };
  LineList a = ten();
  a.move_to_position(5, 2);
  EXPECT_EQ(order(a), "1 5 2 3 4 6 7 8 9 10 ");
  LineList b = ten();
  b.move_to_position(2, 5);
  EXPECT_EQ(order(b), "1 3 4 5 2 6 7 8 9 10 ");
  LineList c = ten();
  c.move_to_position(4, 4);
  EXPECT_EQ(order(c), order(ten()));
  LineList d = ten();
  d.move_to_end(10);
  EXPECT_EQ(order(d), order(ten()));
  d.move_to_end(1);
  EXPECT_EQ(order(d), "2 3 4 5 6 7 8 9 10 1 ");
}

TEST(LineList, AdditionsStopAtTheCapacity) {
  LineList l;
  for (int i = 0; i < kMaxLines; ++i) ASSERT_TRUE(l.append("x"));
  // A full list refuses the line through the return value and keeps its count, so a caller has to
  // look at the result.
  EXPECT_FALSE(l.append("one too many"));
  EXPECT_EQ(l.count(), kMaxLines);
}

}  // namespace
}  // namespace descriptions
