#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/dos_error.h"

#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

TEST(LineRules, LinesEndAtCarriageReturns) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR alone", "a\rb\r", {"a", "b"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"CR LF LF skips every line feed", "a\r\n\n\nb\r\n", {"a", "b"}},
      {"LF alone is an ordinary character", "a\nb\nc", {"a\nb\nc"}},
      {"LF CR: the CR after a bare LF is ordinary too", "a\n\rb\r\nc", {"a\n\rb", "c"}},
      {"Ctrl-Z ends the file",
       "a\r\nb\x1A"
       "c\r\nd\r\n",
       {"a", "b"}},
      {"Ctrl-Z at the start of a line", "a\r\n\x1A", {"a"}},
      {"no final line end", "a\r\nlast", {"a", "last"}},
      {"empty lines are lines", "\r\n\r\na\r\n", {"", "", "a"}},
      {"empty file", "", {}},
      {"a line of 300 characters is kept whole",
       std::string(300, 'x') + "\r\n",
       {std::string(300, 'x')}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_file(dir / "f", c.bytes);
    EXPECT_EQ(read_lines(dir / "f"), c.lines) << c.what;
  }
}

// The line rules applied to bytes in memory, one character at a time.
std::vector<std::string> lines_by_the_rules(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n && bytes[i] != '\x1A') {
    std::string line;
    bool after_bare_lf = false;
    while (i < n) {
      char c = bytes[i];
      if (c == '\x1A') {
        i = n;
        break;
      }
      ++i;
      if (c == '\r' && !after_bare_lf) {
        while (i < n && bytes[i] == '\n') ++i;
        break;
      }
      after_bare_lf = c == '\n';
      line += c;
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(LineRules, HoldAcrossTheReadersBuffer) {
  constexpr std::size_t kBuffer = 1 << 16;
  std::vector<std::string> files;
  // Line ends split where the reader refills.
  for (const char* split : {"\r\n", "\n\r", "\r\n\n", "\r\r", "\x1A"})
    for (std::size_t back = 0; back < 3; ++back)
      files.push_back(std::string(kBuffer - back - 1, 'x') + split + "tail\r\n" +
                      std::string(kBuffer, 'y'));
  std::mt19937 random(7);
  const char alphabet[] = {'a', 'b', ' ', '\r', '\n', '\r', '\n', 'z'};
  for (int round = 0; round < 6; ++round) {
    std::string bytes(3 * kBuffer + random() % 1000, 'a');
    for (char& b : bytes) b = alphabet[random() % sizeof alphabet];
    if (round % 2) bytes[bytes.size() - random() % 100 - 1] = '\x1A';
    files.push_back(bytes);
  }
  // Runs of ordinary characters of every length between the line ends, and a
  // last piece shorter than the one before it, whose line ends are still in
  // the buffer after the file's end.
  for (int round = 0; round < 6; ++round) {
    std::string bytes;
    while (bytes.size() < 2 * kBuffer + 5000 + round * 997) {
      bytes.append(random() % 70, static_cast<char>('A' + random() % 26));
      bytes += alphabet[3 + random() % 4];
    }
    if (round % 3 == 2) bytes[bytes.size() - random() % 3000 - 1] = '\x1A';
    files.push_back(bytes);
  }
  for (std::size_t k = 0; k < files.size(); ++k) {
    TempDir dir;
    write_file(dir / "f", files[k]);
    ASSERT_EQ(read_lines(dir / "f"), lines_by_the_rules(files[k])) << "file " << k;
  }
}

TEST(LineRules, TellsWhetherAFileHasNoCarriageReturnAtAll) {
  TempDir dir;
  write_file(dir / "lf", "a\nb\n");
  LineReader r(dir / "lf");
  std::string line;
  while (r.next(line)) {
  }
  EXPECT_TRUE(r.saw_bare_line_feed());
  EXPECT_FALSE(r.saw_carriage_return());
}

TEST(LineRules, TheLineEndsOfAFileAreThoseOfTheWholeFile) {
  // Files longer than the reader's buffer, with the one CR far in.
  const std::string long_line(70000, 'x');
  const struct {
    const char* what;
    std::string bytes;
    LineEnds ends;
    std::vector<std::string> lines;
  } cases[] = {
      {"LF only", "a\n" + long_line + "\nb", LineEnds::Lf, {"a", long_line, "b"}},
      {"one CR at the end",
       "a\n" + long_line + "\nb\r\n",
       LineEnds::CrLf,
       {"a\n" + long_line + "\nb"}},
      {"a CR after Ctrl-Z", "a\nb\n\x1A\r\n", LineEnds::Lf, {"a", "b"}},
      {"a CR after a Ctrl-Z far in",
       "a\n" + long_line + "\x1A\r\n",
       LineEnds::Lf,
       {"a", long_line}},
      {"lone LFs end the last line", "a\r\nb\n\n", LineEnds::CrLf, {"a", "b"}},
      {"no line end at all", "a", LineEnds::CrLf, {"a"}},
      {"empty", "", LineEnds::CrLf, {}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_file(dir / "f", c.bytes);
    LineReader r(dir / "f");
    EXPECT_EQ(r.take_line_ends_of_file(), c.ends) << c.what;
    std::vector<std::string> lines;
    for (std::string line; r.next(line);) lines.push_back(line);
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

TEST(LineRules, ReadingAtMostNLines) {
  TempDir dir;
  write_file(dir / "f", "1\r\n2\r\n3\r\n");
  EXPECT_EQ(read_lines(dir / "f", 2), (std::vector<std::string>{"1", "2"}));
}

TEST(WritingLines, EveryLineEndsWithCrLfAndAnEmptyListGivesZeroBytes) {
  TempDir dir;
  write_lines(dir / "f", {"a", "", "b"});
  EXPECT_EQ(read_file(dir / "f"), "a\r\n\r\nb\r\n");
  write_lines(dir / "f", {});
  EXPECT_EQ(read_file(dir / "f"), "");
  SafeFileWriter w(dir / "f");
  w.write_line("a", LineEnds::Lf);
  w.write_line("", LineEnds::Lf);
  w.commit();
  EXPECT_EQ(read_file(dir / "f"), "a\n\n");
}

TEST(WritingLines, KeepsPermissionsAndWritesThroughASymbolicLink) {
  TempDir dir;
  write_file(dir / "real.bbs", "old\r\n");
  ::chmod((dir / "real.bbs").c_str(), 0640);
  ASSERT_EQ(::symlink("real.bbs", (dir / "link.bbs").c_str()), 0);
  write_lines(dir / "link.bbs", {"new"});
  struct stat st;
  ASSERT_EQ(::lstat((dir / "link.bbs").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(read_file(dir / "real.bbs"), "new\r\n");
  ASSERT_EQ(::stat((dir / "real.bbs").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(WritingLines, AFileWithoutWriteBitsIsReadOnlyEvenForRoot) {
  TempDir dir;
  write_file(dir / "ro.bbs", "keep\r\n");
  ::chmod((dir / "ro.bbs").c_str(), 0444);
  try {
    write_lines(dir / "ro.bbs", {"x"});
    FAIL();
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), 75);
  }
  EXPECT_EQ(read_file(dir / "ro.bbs"), "keep\r\n");
}

TEST(WritingLines, AMissingDirectoryIs76AndNothingIsLeftBehind) {
  TempDir dir;
  try {
    write_lines(dir / "none/f.bbs", {"x"});
    FAIL();
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), 76);
  }
}

TEST(WritingLines, AnUncommittedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TempDir dir;
  write_file(dir / "f.bbs", "old\r\n");
  {
    SafeFileWriter w(dir / "f.bbs");
    w.write_line("half");
  }
  EXPECT_EQ(read_file(dir / "f.bbs"), "old\r\n");
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(CreateIfMissing, CreatesEmptyAndLeavesAnExistingFileAlone) {
  TempDir dir;
  create_if_missing(dir / "new");
  EXPECT_EQ(read_file(dir / "new"), "");
  write_file(dir / "old", "data");
  create_if_missing(dir / "old");
  EXPECT_EQ(read_file(dir / "old"), "data");
}

}  // namespace
}  // namespace platform
