#include "descriptions/descriptions_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace descriptions {
namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i)
    s += "FILE" + std::to_string(i) + ".ZIP line " + std::to_string(i) + "\r\n";
  return s;
}

TEST(ReadingDescriptions, Table) {
  const std::string long_line(300, 'L');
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
      {"line feeds without carriage returns are ordinary characters", "A.ZIP a\nB.ZIP b\n", 1,
       "A.ZIP a\nB.ZIP b\n"},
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
    ASSERT_EQ(list.count(), c.count) << c.what;
    EXPECT_EQ(list.at(list.count()), c.last) << c.what;
  }
}

TEST(ReadingDescriptions, AMissingFileIsCreatedEmpty) {
  TempDir dir;
  LineList list;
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

TEST(ReadingDescriptions, TellsOfAFileWithoutCarriageReturnsAndWritesItBackWhole) {
  TempDir dir;
  for (const std::string bytes : {"a.zip one\nb.zip two\n", "a.zip one\nb.zip two"}) {
    write_file(dir / "FILES.BBS", bytes);
    LineList list;
    ReadReport r = read_descriptions(dir / "FILES.BBS", list);
    EXPECT_TRUE(r.no_carriage_returns);
    // Written back and read again, twice: the bytes stay as they were (a last
    // line without LF gets its CR LF once).
    for (int round = 0; round < 2; ++round) {
      write_descriptions(dir / "FILES.BBS", list);
      read_descriptions(dir / "FILES.BBS", list);
    }
    std::string expected = bytes.back() == '\n' ? bytes : bytes + "\r\n";
    EXPECT_EQ(read_file(dir / "FILES.BBS"), expected);
  }
}

TEST(WritingDescriptions, CrLfAfterEveryLineAndAnEmptyListIsZeroBytes) {
  TempDir dir;
  LineList list;
  write_descriptions(dir / "FILES.BBS", list);
  EXPECT_EQ(read_file(dir / "FILES.BBS"), "");
  list.append("A.ZIP a");
  list.append("");
  write_descriptions(dir / "FILES.BBS", list);
  EXPECT_EQ(read_file(dir / "FILES.BBS"), "A.ZIP a\r\n\r\n");
}

TEST(WritingDescriptions, RealDescriptionsFilesComeBackByteForByte) {
  const std::filesystem::path corpus = std::filesystem::path(QOR_CORPUS_DIR) / "files-bbs";
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::string original = read_file(entry.path().string());
    TempDir dir;
    write_file(dir / "FILES.BBS", original);
    LineList list;
    read_descriptions(dir / "FILES.BBS", list);
    write_descriptions(dir / "FILES.BBS", list);
    std::string expected = original.substr(0, original.find('\x1A'));
    // The reader drops a last empty or single-space line, and the writer ends
    // the last line, unless it ends in LF.
    if (!expected.empty() && expected.back() != '\n') expected += "\r\n";
    for (const char* tail : {"\r\n\r\n", "\r\n \r\n"}) {
      std::string t = tail;
      if (expected.size() >= t.size() &&
          expected.compare(expected.size() - t.size(), t.size(), t) == 0) {
        expected.erase(expected.size() - t.size() + 2);
        break;
      }
    }
    EXPECT_EQ(read_file(dir / "FILES.BBS"), expected) << entry.path();
    ++checked;
  }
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
  EXPECT_FALSE(l.append("one too many"));
  EXPECT_EQ(l.count(), kMaxLines);
}

}  // namespace
}  // namespace descriptions
