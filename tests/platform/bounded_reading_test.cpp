// SPDX-License-Identifier: GPL-3.0-or-later
// Reading no more of a file than is wanted or than the process can hold.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>

#include "platform/dos_error.h"
#include "platform/file_io.h"
#include "platform/text_file.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::TempDir;
using testing_support::write_file;

// Checks the two bounds on reading: the caller's byte limit, which cuts the content and reports so
// through a flag, and the limit on whole files, past which a read ends in a DosError. The helper
// passes SIZE_MAX as the number of lines, so that the byte limit alone decides where the text
// stops. Files are real ones in a temporary directory, while the address space limit is changed in
// a child so that the other tests keep theirs.
std::vector<std::string> lines_of_start(const std::string& path, std::size_t max_bytes, bool& cut) {
  return read_lines_of_start(path, SIZE_MAX, max_bytes, cut);
}

TEST(BoundedReading, OnlyTheFirstBytesAreReadAsIfTheFileEndedThere) {
  TempDir dir;
  const struct {
    const char* what;
    std::string bytes;
    std::size_t max;
    std::vector<std::string> lines;
    bool cut;
  } cases[] = {
      {"shorter than the limit", "a\r\nb\r\n", 64, {"a", "b"}, false},
      {"exactly the limit", "a\r\nb\r\n", 6, {"a", "b"}, false},
      {"cut inside a line", "abc\r\ndefgh\r\n", 7, {"abc", "de"}, true},
      {"cut between CR and LF", "abc\r\nd", 4, {"abc"}, true},
      {"one line longer than any buffer",
       std::string(200000, 'x'),
       70000,
       {std::string(70000, 'x')},
       true},
  };
  for (const auto& c : cases) {
    write_file(dir / "f", c.bytes);
    // Starts as the opposite of what is expected, so a read that never sets the flag fails the
    // case.
    bool cut = !c.cut;
    EXPECT_EQ(lines_of_start(dir / "f", c.max, cut), c.lines) << c.what;
    EXPECT_EQ(cut, c.cut) << c.what;
    std::string start = read_file_start(dir / "f", c.max, cut);
    // The raw start keeps its line ends: with a limit of 7, "abc\r\ndefgh\r\n" gives "abc\r\nde",
    // where the lines above were "abc" and "de".
    EXPECT_EQ(start, c.bytes.substr(0, c.max)) << c.what;
    EXPECT_EQ(cut, c.cut) << c.what;
  }
  bool cut = true;
  EXPECT_EQ(read_file_start(dir / "missing", 10, cut), "");
  EXPECT_FALSE(cut);

  // The line ends are those of the bytes read: a CR past them counts for nothing.
  write_file(dir / "f", "a\nb\nc\r\n");
  // Four bytes hold "a\nb\n", so neither the c nor its CR LF is reached.
  LineReader reader(dir / "f", false, 4);
  EXPECT_EQ(reader.take_line_ends_of_file(), LineEnds::Lf);
  std::vector<std::string> lines;
  for (std::string line; reader.next(line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(reader.cut());
}

TEST(BoundedReading, AFileBeyondWhatCanBeHeldIsRefusedWithCode7AtOnce) {
  TempDir dir;
  write_file(dir / "big", "");
  // Growing the file sets its size to one byte past 1 GiB without writing the data; the added
  // bytes read as zeros.
  std::filesystem::resize_file(dir / "big", (std::uintmax_t{1} << 30) + 1);
  auto code_of = [](const std::function<void()>& read) {
    try {
      read();
    } catch (const DosError& e) {
      return e.code();
    }
    // 0 stands for a read that threw no DosError, which fails the comparisons below.
    return 0;
  };
  EXPECT_EQ(code_of([&] { read_regular_file(dir / "big"); }), code::kOutOfMemory);
  EXPECT_EQ(code_of([&] { read_regular_file_bytes(dir / "big"); }), code::kOutOfMemory);
  EXPECT_EQ(code_of([&] { LineReader reader(dir / "big"); }), code::kOutOfMemory);
  // Its start can be read all the same.
  bool cut = false;
  EXPECT_EQ(read_file_start(dir / "big", 16, cut), std::string(16, '\0'));
  EXPECT_TRUE(cut);
}

TEST(BoundedReading, TheLimitIsAQuarterOfTheAddressSpaceWhenThatIsLess) {
  int status = testing_support::in_child([] {
    const bool unlimited = whole_file_limit() == (std::uint64_t{1} << 30);
    struct rlimit as;
    ::getrlimit(RLIMIT_AS, &as);
    as.rlim_cur = std::uint64_t{1} << 40;  // far more than the ceiling: no change
    if (::setrlimit(RLIMIT_AS, &as) != 0) return false;
    const bool big = whole_file_limit() == (std::uint64_t{1} << 30);
    // A quarter of 2 GiB is 512 MiB, less than the 1 GiB ceiling, so now the quarter counts.
    as.rlim_cur = std::uint64_t{2} << 30;
    if (::setrlimit(RLIMIT_AS, &as) != 0) return false;
    const bool quarter = whole_file_limit() == (std::uint64_t{512} << 20);
    return unlimited && big && quarter;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace platform
