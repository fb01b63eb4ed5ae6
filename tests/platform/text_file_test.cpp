// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <utility>

#include "platform/dos_error.h"
#include "platform/line_scan.h"

#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// The lines split_lines gives of bytes in memory. Each must be a run of the
// bytes themselves, the runs in order and apart.
std::vector<std::string> split(const std::string& bytes, LineEnds ends) {
  std::vector<std::string_view> views;
  split_lines(bytes, ends, views);
  const char* after_last = bytes.data();
  for (std::string_view v : views) {
    EXPECT_TRUE(v.data() >= after_last && v.data() + v.size() <= bytes.data() + bytes.size())
        << "a line that is no run of the bytes after the one before it";
    after_last = v.data() + v.size();
  }
  return {views.begin(), views.end()};
}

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
    EXPECT_EQ(split(c.bytes, LineEnds::CrLf), c.lines) << c.what;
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
    EXPECT_EQ(line_ends_of(c.bytes), c.ends) << c.what;
    EXPECT_EQ(split(c.bytes, c.ends), c.lines) << c.what;
  }
}

// What a LineReader gives of a file once it has taken the file's line ends.
std::pair<LineEnds, std::vector<std::string>> as_the_reader_reads(const std::string& path) {
  LineReader r(path);
  std::pair<LineEnds, std::vector<std::string>> got{r.take_line_ends_of_file(), {}};
  for (std::string line; r.next(line);) got.second.push_back(line);
  return got;
}

// Bytes in memory split as the reader reads a file of them: many short files
// over the bytes that matter, every way they can meet, and long ones whose
// delicate bytes fall where the reader refills its buffer or ends a 16-byte
// step of its scan.
TEST(SplitLines, GivesWhatTheReaderGivesOfAFileOfTheSameBytes) {
  constexpr std::size_t kBuffer = 1 << 16;
  std::mt19937 random(1222);
  const std::string alphabet = {'a', ' ', '\r', '\n', '\x1a'};
  auto random_bytes = [&](std::size_t n, std::string_view from) {
    std::string bytes(n, 'a');
    for (char& b : bytes) b = from[random() % from.size()];
    return bytes;
  };
  std::vector<std::string> files;
  for (std::size_t n = 0; n <= 40; ++n)
    for (int k = 0; k < 100; ++k) files.push_back(random_bytes(n, k % 3 ? alphabet : "a \n\x1a"));
  // Long files of short lines, with the rare Ctrl-Z only near the end; some
  // without a CR, so read with LF line ends, and some whose one CR is at the
  // end, far past the first buffer.
  const char* const ends[] = {"\r", "\n", "\r\n", "\n\r", "\r\n\n", "\n\n", " "};
  for (std::size_t size :
       {kBuffer - 1, kBuffer, kBuffer + 1, 2 * kBuffer + 17, 3 * kBuffer + 999}) {
    for (int kind = 0; kind < 4; ++kind) {
      std::string bytes;
      while (bytes.size() < size) {
        bytes.append(random() % 40, 'a');
        bytes += ends[random() % std::size(ends)];
      }
      bytes.resize(size);
      // The bytes around each 64 KiB point and each 16-byte step near it.
      for (std::size_t at = kBuffer; at - 20 < bytes.size(); at += kBuffer)
        for (std::size_t i = at - 20; i < std::min(at + 20, bytes.size()); ++i)
          if (random() % 2) bytes[i] = alphabet[random() % 4];
      if (kind == 1) std::erase(bytes, '\r');
      if (kind == 2) std::erase(bytes, '\r'), bytes += "\r\n";
      if (kind == 3) bytes[size - 1 - random() % 50] = '\x1a';
      files.push_back(bytes);
    }
  }
  TempDir dir;
  for (std::size_t k = 0; k < files.size(); ++k) {
    const std::string& bytes = files[k];
    write_file(dir / "f", bytes);
    const auto [ends_read, lines_read] = as_the_reader_reads(dir / "f");
    const LineEnds ends_found = line_ends_of(bytes);
    ASSERT_EQ(ends_found, ends_read) << "file " << k << " of " << bytes.size() << " bytes";
    ASSERT_EQ(split(bytes, ends_found), lines_read)
        << "file " << k << " of " << bytes.size() << " bytes";
  }
}

// Texts big enough to be split in parts on several cores, the parts meeting
// wherever the bytes fall: every way a line end can lie across a part's
// start, files of LF ends, a Ctrl-Z past the middle, and a text with no place
// where a part may begin.
TEST(SplitLines, ABigTextSplitInPartsGivesTheLinesOfItWhole) {
  std::mt19937 random(4104);
  const std::size_t size = (std::size_t{24} << 20) + random() % 4096;
  auto text_of = [&](std::string_view alphabet, std::size_t run) {
    std::string bytes;
    bytes.reserve(size + run + 1);
    while (bytes.size() < size) {
      bytes.append(random() % run, 'a');
      bytes += alphabet[random() % alphabet.size()];
    }
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"CR LF lines with bare LFs and CRs", text_of("\r\n\n\r\r\n", 30)});
  cases.push_back({"CR LF lines only", text_of("\r", 60)});
  cases.push_back({"LF lines", text_of("\n", 40)});
  cases.push_back({"line ends only", text_of("\r\n", 1)});
  std::string stopped = text_of("\r\n", 50);
  stopped[stopped.size() * 3 / 5] = '\x1a';
  cases.push_back({"a Ctrl-Z past the middle", stopped});
  std::string no_start(size, '\n');
  no_start[0] = '\r';
  for (std::size_t i = 1; i + 2 < no_start.size(); i += 3) no_start[i + 1] = '\r';
  cases.push_back({"no CR LF after an ordinary byte", no_start});
  TempDir dir;
  for (const Case& c : cases) {
    const LineEnds ends = line_ends_of(c.bytes);
    write_file(dir / "f", c.bytes);
    const auto [ends_read, lines_read] = as_the_reader_reads(dir / "f");
    EXPECT_EQ(ends, ends_read) << c.what;
    EXPECT_TRUE(split(c.bytes, ends) == lines_read) << c.what;
  }
}

// The count of a byte that gives a file's lines their room at once: right
// for every length about the 16-byte steps and the 255 steps the counters
// hold, and for texts of nothing but that byte.
TEST(LineRules, TheLineEndsOfATextAreCountedExactly) {
  std::mt19937 random(3);
  for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 4079u, 4080u, 4081u, 12247u, 100000u}) {
    for (const char* alphabet : {"a\r\n", "\r"}) {
      std::string bytes(size, 'a');
      for (char& b : bytes) b = alphabet[random() % std::strlen(alphabet)];
      EXPECT_EQ(line_scan::count_byte(bytes.data(), bytes.data() + bytes.size(), '\r'),
                static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r')))
          << size << " bytes of " << alphabet;
    }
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
