// SPDX-License-Identifier: GPL-3.0-or-later
#include "dos/interpreter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <regex>

#include "dos/run_dos.h"
#include "platform/dos_names.h"
#include "platform/dos_path.h"
#include "platform/program.h"
#include "support/temp_dir.h"

namespace dos {
using namespace platform;
namespace {

using testing_support::exists;
using testing_support::make_dir;
using testing_support::read_file;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::write_file;

// Sets the access and modification times of `path` from a UTC date. struct tm counts years from
// 1900 and months from 0, so March 2024 becomes 124 and 2. The function returns void because
// ASSERT_EQ needs that; a failed assertion leaves this helper but does not stop the caller.
void set_time(const std::string& path, int year, int mon, int day, int hour, int min) {
  struct tm tm {};
  tm.tm_year = year - 1900, tm.tm_mon = mon - 1, tm.tm_mday = day, tm.tm_hour = hour,
  tm.tm_min = min;
  time_t t = timegm(&tm);
  struct timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

struct InterpreterTest : ::testing::Test {
  // Listings print local time, while set_time works in UTC. Members are built before SetUp runs,
  // so the variable is already in place when tzset reads it.
  ScopedEnv tz{"TZ", "UTC"};
  TempDir dir;
  std::string files;  // DOS path of the files directory, ending in a backslash

  void SetUp() override {
    ::tzset();
    set_drive_map(DriveMap::parse("C=" + dir.path()));
    make_dir(dir / "BBS/FILES/LETTERS");
    write_file(dir / "BBS/FILES/FOO.ZIP", "foo-zip");
    write_file(dir / "BBS/FILES/README", "readme text\n");
    write_file(dir / "BBS/FILES/ABCDEFGH.TXT", "8 plus 3");
    write_file(dir / "BBS/FILES/A", "a");
    write_file(dir / "BBS/FILES/EMPTY.DAT", "");
    // Seven digits make the listing group them with two commas, as 1,234,567.
    write_file(dir / "BBS/FILES/BIG.BIN", std::string(1234567, 'b'));
    write_file(dir / "BBS/FILES/lower.txt", "lower case host name");
    // A lower-case host name that fits the DOS form is listed in upper case. The two long names
    // after it agree in their first eight characters, so cutting them short would give one name
    // for both.
    write_file(dir / "BBS/FILES/LongFileName.txt", "first long");
    write_file(dir / "BBS/FILES/LongFileNumber.txt", "second long");
    set_time(dir / "BBS/FILES/FOO.ZIP", 2024, 3, 5, 14, 7);
    set_time(dir / "BBS/FILES/README", 2024, 3, 5, 0, 5);
    set_time(dir / "BBS/FILES/ABCDEFGH.TXT", 2000, 1, 1, 12, 0);
    set_time(dir / "BBS/FILES/A", 1999, 12, 31, 23, 59);
    set_time(dir / "BBS/FILES/EMPTY.DAT", 2024, 3, 5, 9, 30);
    set_time(dir / "BBS/FILES/BIG.BIN", 2024, 3, 5, 14, 7);
    set_time(dir / "BBS/FILES/lower.txt", 2023, 11, 20, 21, 30);
    set_time(dir / "BBS/FILES/LongFileName.txt", 2023, 11, 20, 9, 30);
    set_time(dir / "BBS/FILES/LongFileNumber.txt", 2023, 11, 20, 9, 31);
    // The directories are stamped after the files are made, because creating an entry renews the
    // time of the directory that holds it. The time of BBS is the one that the ".." line shows.
    set_time(dir / "BBS/FILES/LETTERS", 2023, 11, 20, 21, 30);
    set_time(dir / "BBS/FILES", 2023, 11, 20, 9, 30);
    set_time(dir / "BBS", 2023, 11, 19, 8, 0);
    files = "C:\\BBS\\FILES\\";
  }
  void TearDown() override { set_drive_map(DriveMap::from_environment()); }
};

// Splits at CR LF and drops the line ends; empty text gives no lines. Text after the last CR LF
// fails the check: "a\r\n\r\nb" gives "a" and "", with `start` at 5 and a size of 6.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
  return lines;
}

TEST_F(InterpreterTest, DirListingInTheDosLayout) {
  Outcome r = dos("DIR " + files + "*.* > " + files + "QORMGRTM.TMP");
  ASSERT_TRUE(r.ok) << r.err;
  EXPECT_EQ(r.out, "");
  std::vector<std::string> lines = lines_of(read_file(dir / "BBS/FILES/QORMGRTM.TMP"));
  // Lines that depend on the machine or on the moment: the serial number, the
  // directory itself (the listing file was just made in it), the listing file's
  // own line (it exists, empty, before DIR runs) and the free bytes.
  const struct {
    std::size_t index;
    std::regex pattern;
  } variable[] = {
      {2, std::regex(" Volume Serial Number is [0-9A-F]{4}-[0-9A-F]{4}")},
      {5, std::regex(".            <DIR>         \\d\\d-\\d\\d-\\d\\d  [ 1]\\d:\\d\\d[ap]")},
      {16, std::regex("QORMGRTM TMP             0 \\d\\d-\\d\\d-\\d\\d  [ 1]\\d:\\d\\d[ap]")},
      {19, std::regex(" {17}[ 0-9,]{15} bytes free")},
  };
  ASSERT_EQ(lines.size(), 20u);
  for (const auto& v : variable) {
    EXPECT_TRUE(std::regex_match(lines[v.index], v.pattern)) << lines[v.index];
    // Once its pattern has been checked, a variable line is replaced by a star, so that one
    // comparison can cover the whole listing, order included.
    lines[v.index] = "*";
  }
  //           1         2         3         4
  // 01234567890123456789012345678901234567890123
  const std::vector<std::string> expected = {
      "",
      " Volume in drive C has no label",
      "*",
      " Directory of C:\\BBS\\FILES",
      "",
      "*",
      "..           <DIR>         11-19-23   8:00a",
      "A                        1 12-31-99  11:59p",
      "ABCDEFGH TXT             8 01-01-00  12:00p",
      "BIG      BIN     1,234,567 03-05-24   2:07p",
      "EMPTY    DAT             0 03-05-24   9:30a",
      "FOO      ZIP             7 03-05-24   2:07p",
      "LETTERS      <DIR>         11-20-23   9:30p",
      "LOWER    TXT            20 11-20-23   9:30p",
      "L~0892A2 TXT            11 11-20-23   9:31a",
      "L~3D53D6 TXT            10 11-20-23   9:30a",
      "*",
      "README                  12 03-05-24  12:05a",
      "       13 file(s)      1,234,636 bytes",
      "*",
  };
  // The count of 13 includes ".", ".." and LETTERS. The sizes 1 + 8 + 1,234,567 + 7 + 20 + 11 + 10
  // + 12 make 1,234,636, the empty files adding nothing. The times cover both edges of the 12-hour
  // clock: 00:05 is 12:05a and 12:00 is 12:00p.
  EXPECT_EQ(lines, expected);
}

// The listing without its free-bytes line, which depends on the file system.
std::string without_free_line(const std::string& listing) {
  // The last CR LF starts at size - 2, so a search from size - 3 finds the end of the line before
  // it. For "ab\r\ncd\r\n" it finds position 2 and keeps "ab\r\n". The text must hold at least two
  // lines.
  auto end = listing.rfind("\r\n", listing.size() - 3);
  return listing.substr(0, end + 2);
}

// A file line turned into a name the way the merge reads listings.
std::string name_of(const std::string& line) {
  // The base name ends at the first space, after eight characters at most, and the extension
  // stands in columns 9 to 11. "FOO      ZIP" gives FOO.ZIP. A file without extension keeps the
  // dot, as in "README.", a form that the commands accept.
  std::size_t p = std::min<std::size_t>(line.find(' ') + 1, 9);
  std::string name = line.substr(0, p - 1) + ".";
  for (std::size_t c = 9; c < 12 && c < line.size() && line[c] != ' '; ++c) name += line[c];
  return name;
}

TEST_F(InterpreterTest, EveryListedNameLeadsBackToItsHostFile) {
  // The listing goes to the root of the drive, so it does not appear among the files it lists.
  ASSERT_TRUE(dos("DIR " + files + "*.* > C:\\LIST.TMP").ok);
  make_dir(dir / "COPIES");
  int checked = 0;
  for (const std::string& line : lines_of(read_file(dir / "LIST.TMP"))) {
    // Header and summary lines are empty, short or begin with a space; the dot entries and LETTERS
    // are directories. What passes is a file line.
    if (line.size() < 40 || line[0] == ' ' || line[0] == '.' ||
        line.find("<DIR>") != std::string::npos)
      continue;
    std::string name = name_of(line);
    std::string host = resolve(files + name);
    ASSERT_TRUE(exists(host)) << name;
    Outcome copy = dos("COPY " + files + name + " C:\\COPIES\\");
    ASSERT_TRUE(copy.ok) << name << copy.err;
    EXPECT_EQ(copy.out, "        1 File(s) copied\r\n");
    // The destination names a directory, so the copy takes the host name and not the DOS one:
    // L~0892A2.TXT arrives as LongFileNumber.txt.
    std::string copied = (dir / "COPIES/") + host.substr(host.find_last_of('/') + 1);
    EXPECT_EQ(read_file(copied), read_file(host)) << name;
    ++checked;
  }
  // The count keeps the loop from passing with nothing checked: SetUp makes nine files. The
  // commands below rename or remove some of them, so they must follow the loop.
  EXPECT_EQ(checked, 9);
  ASSERT_TRUE(dos("RENAME " + files + "L~0892A2.TXT NUMBER.TXT").ok);
  EXPECT_EQ(read_file(dir / "BBS/FILES/NUMBER.TXT"), "second long");
  ASSERT_TRUE(dos("DEL " + files + "L~3D53D6.TXT").ok);
  EXPECT_FALSE(exists(dir / "BBS/FILES/LongFileName.txt"));
  ASSERT_TRUE(dos("DEL " + files + "lower.TXT").ok);
  EXPECT_FALSE(exists(dir / "BBS/FILES/lower.txt"));
}

TEST_F(InterpreterTest, DirOfAMissingDirectoryFailsAndLeavesNoListingFile) {
  Outcome r = dos("DIR C:\\BBS\\NONE\\*.* > C:\\BBS\\NONE\\QORMGRTM.TMP");
  EXPECT_FALSE(r.ok);
  // The message is about creating the file and not about the path, which shows that the
  // redirection's target is opened before DIR looks at the directory.
  EXPECT_EQ(r.err, "File creation error\r\n");
  EXPECT_FALSE(exists(dir / "BBS/NONE"));
  Outcome plain = dos("DIR C:\\BBS\\NONE\\*.*");
  EXPECT_FALSE(plain.ok);
  EXPECT_EQ(plain.err, "Path not found\r\n");
  // A missing directory is found before any header is written, unlike a pattern without a match in
  // a directory that exists.
  EXPECT_EQ(plain.out.find("Directory of"), std::string::npos);
  Outcome drive = dos("DIR Q:\\*.*");
  EXPECT_EQ(drive.err, "Invalid drive specification\r\n");
}

TEST_F(InterpreterTest, DirOfAPatternThatMatchesNothing) {
  Outcome r = dos("DIR " + files + "Q*.*");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.err, "File not found\r\n");
  EXPECT_NE(r.out.find(" Directory of C:\\BBS\\FILES\r\n"), std::string::npos);
  Outcome some = dos("DIR " + files + "*.ZIP");
  EXPECT_TRUE(some.ok);
  EXPECT_NE(some.out.find("FOO      ZIP"), std::string::npos);
  EXPECT_EQ(some.out.find("README"), std::string::npos);
  // The pattern applies to the dot entries too, so "*.ZIP" leaves them out.
  EXPECT_EQ(some.out.find(".            <DIR>"), std::string::npos);
}

// A listing far longer than the pieces DIR hands on: the pieces join into the
// same listing that a redirection writes, each ends at a line's end, and
// the listing holds every file once, in the DOS view's order, counted right.
TEST_F(InterpreterTest, ALongListingComesInWholeLinesAndEqualsItsRedirection) {
  make_dir(dir / "BBS/MANY/SUB");
  constexpr int kFiles = 3000;
  unsigned long long total = 0;
  for (int i = 0; i < kFiles; ++i) {
    char name[64];
    // The test for five comes first: 35 gets a long name, 14 becomes N14 without an extension and
    // 1 becomes F1.ZIP. The listing thus mixes derived names, names with an empty extension and
    // plain ones.
    std::snprintf(name, sizeof name,
                  i % 5 == 0   ? "BBS/MANY/long file name %d.txt"
                  : i % 7 == 0 ? "BBS/MANY/N%d"
                               : "BBS/MANY/F%d.ZIP",
                  i);
    // Sizes run from 0 to 12 bytes and over again, and `total` adds them up for comparison with
    // the summary line.
    write_file(dir / name, std::string(i % 13, 'x'));
    total += i % 13;
  }
  const std::string line = "DIR C:\\BBS\\MANY\\*.*";
  std::vector<std::string> pieces;
  std::string err;
  // Called directly, since dos() joins the pieces and would lose where each one ended.
  ASSERT_TRUE(run_builtin_command(
      line, [&](std::string_view s) { pieces.emplace_back(s); },
      [&](std::string_view s) { err += s; }))
      << err;
  // With fewer pieces, the check of their ends would say little about where a long listing is
  // split.
  ASSERT_GT(pieces.size(), 2u);
  std::string listing;
  for (const std::string& piece : pieces) {
    EXPECT_TRUE(piece.ends_with("\r\n")) << "a piece of " << piece.size() << " bytes";
    listing += piece;
  }
  Outcome redirected = dos(line + " > C:\\LIST.TMP");
  ASSERT_TRUE(redirected.ok) << redirected.err;
  EXPECT_EQ(without_free_line(read_file(dir / "LIST.TMP")), without_free_line(listing));

  // The header's five lines, ".", "..", the files and the subdirectory, the
  // two closing lines.
  const std::vector<std::string> lines = lines_of(listing);
  ASSERT_EQ(lines.size(), 5 + 2 + kFiles + 1 + 2u);
  std::vector<std::string> shown, in_view;
  // The range skips the five header lines, "." and ".." at the front and the two summary lines at
  // the back, leaving the 3,000 files and SUB.
  for (std::size_t i = 7; i < lines.size() - 2; ++i) {
    // The base name fills columns 0 to 7 and the extension 9 to 11, both padded with spaces that
    // are stripped before the two are joined.
    std::string base = lines[i].substr(0, 8), ext = lines[i].substr(9, 3);
    while (!base.empty() && base.back() == ' ') base.pop_back();
    while (!ext.empty() && ext.back() == ' ') ext.pop_back();
    shown.push_back(ext.empty() ? base : base + "." + ext);
  }
  for (const DosEntry& e : dos_view(dir / "BBS/MANY")) in_view.push_back(e.dos.text());
  // Comparing whole sequences catches a missing, repeated or misplaced entry at any boundary
  // between pieces.
  EXPECT_EQ(shown, in_view);
  std::smatch m;
  const std::string summary = lines[lines.size() - 2];
  ASSERT_TRUE(std::regex_match(summary, m, std::regex(" +(\\d+) file\\(s\\) +([0-9,]+) bytes")))
      << summary;
  // The three beyond the files are ".", ".." and SUB, so the summary must say 3003.
  EXPECT_EQ(m[1], std::to_string(kFiles + 3));
  EXPECT_EQ(std::regex_replace(m[2].str(), std::regex(","), ""), std::to_string(total));

  // A pattern that matches none of them gives the header alone.
  Outcome none = dos("DIR C:\\BBS\\MANY\\Q*.*");
  EXPECT_FALSE(none.ok);
  EXPECT_EQ(none.err, "File not found\r\n");
  EXPECT_EQ(lines_of(none.out), std::vector<std::string>(lines.begin(), lines.begin() + 5));
}

TEST_F(InterpreterTest, RedirectionReplacesASymbolicLinkInsteadOfFollowingIt) {
  write_file(dir / "precious.txt", "keep me");
  ASSERT_EQ(::symlink((dir / "precious.txt").c_str(), (dir / "BBS/FILES/QORMGRTM.TMP").c_str()), 0);
  ASSERT_TRUE(dos("DIR " + files + "*.* > " + files + "QORMGRTM.TMP").ok);
  EXPECT_EQ(read_file(dir / "precious.txt"), "keep me");
  struct stat st;
  // lstat looks at the name itself; stat would follow a link that was still there and report its
  // regular target.
  ASSERT_EQ(::lstat((dir / "BBS/FILES/QORMGRTM.TMP").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(InterpreterTest, DelRemovesOneRegularFileOnly) {
  const struct {
    std::string line;
    bool ok;
    const char* err;
  } cases[] = {
      {"DEL " + files + "FOO.ZIP", true, ""},
      {"DEL " + files + "FOO.ZIP", false, "File not found\r\n"},
      {"DEL C:\\BBS\\NONE\\FOO.ZIP", false, "Path not found\r\n"},
      {"DEL " + files + "*.*", false, "Access denied\r\n"},
      {"DEL " + files + "LETTERS", false, "Access denied\r\n"},
      {"DEL C:\\BBS\\FILES", false, "Access denied\r\n"},
      {"DEL Q:\\X", false, "Invalid drive specification\r\n"},
      {"del " + files + "readme.", true, ""},
  };
  // The cases share one directory and run in order: the first removes FOO.ZIP, which is why the
  // second, with the same line, finds nothing. The last shows that lower case and a trailing dot
  // still lead to README.
  for (const auto& c : cases) {
    Outcome r = dos(c.line);
    EXPECT_EQ(r.ok, c.ok) << c.line;
    EXPECT_EQ(r.err, c.err) << c.line;
  }
  EXPECT_FALSE(exists(dir / "BBS/FILES/FOO.ZIP"));
  EXPECT_FALSE(exists(dir / "BBS/FILES/README"));
  EXPECT_TRUE(exists(dir / "BBS/FILES/BIG.BIN"));
  EXPECT_TRUE(exists(dir / "BBS/FILES/LETTERS"));
}

TEST_F(InterpreterTest, DelLeavesAReadOnlyFile) {
  ::chmod((dir / "BBS/FILES/A").c_str(), 0444);
  // On the host, removing a file depends on the permissions of its directory, so the file's own
  // mode would not prevent it. The refusal has to come from DEL.
  Outcome r = dos("DEL " + files + "A.");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(exists(dir / "BBS/FILES/A"));
}

TEST_F(InterpreterTest, CopyCopiesBytesAndTimeAndReplacesAnExistingFile) {
  make_dir(dir / "BBS/OTHER");
  // The old contents are longer than the seven new bytes, so a copy written over them without
  // shortening the file would leave a tail.
  write_file(dir / "BBS/OTHER/FOO.ZIP", "older and longer contents");
  Outcome r = dos("COPY " + files + "FOO.ZIP C:\\BBS\\OTHER\\FOO.ZIP");
  ASSERT_TRUE(r.ok) << r.err;
  EXPECT_EQ(read_file(dir / "BBS/OTHER/FOO.ZIP"), "foo-zip");
  struct stat a, b;
  ::stat((dir / "BBS/FILES/FOO.ZIP").c_str(), &a);
  ::stat((dir / "BBS/OTHER/FOO.ZIP").c_str(), &b);
  // The source was stamped in SetUp, so a copy that kept the moment of its making would differ.
  EXPECT_EQ(a.st_mtime, b.st_mtime);
  ASSERT_TRUE(dos("COPY " + files + "BIG.BIN C:\\BBS\\OTHER").ok);
  EXPECT_EQ(read_file(dir / "BBS/OTHER/BIG.BIN").size(), 1234567u);
}

// Lists files and directories at any depth, relative to `top` and with hidden names. The
// iterator's order is unspecified, so sorting is what makes two lists comparable.
std::vector<std::string> names_under(const std::filesystem::path& top) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(top))
    names.push_back(e.path().lexically_relative(top).string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every refused copy gives its one message, counts no file copied, and leaves
// the tree as it was: no partial copy, no temporary file, no directory made.
TEST_F(InterpreterTest, CopyFailures) {
  make_dir(dir / "BBS/OTHER");
  const struct {
    std::string line;
    const char* err;
    const char* out;
  } cases[] = {
      {"COPY " + files + "NOSUCH.ZIP C:\\BBS\\", "File not found\r\n",
       "        0 File(s) copied\r\n"},
      {"COPY " + files + "FOO.* C:\\BBS\\OTHER\\", "File not found\r\n",
       "        0 File(s) copied\r\n"},
      {"COPY " + files + "LETTERS C:\\BBS\\OTHER\\", "File not found\r\n",
       "        0 File(s) copied\r\n"},
      {"COPY C:\\BBS\\NONE\\FOO.ZIP C:\\BBS\\OTHER\\", "File not found\r\n",
       "        0 File(s) copied\r\n"},
      {"COPY " + files + "FOO.ZIP " + files + "foo.zip", "File cannot be copied onto itself\r\n",
       "        0 File(s) copied\r\n"},
      {"COPY " + files + "FOO.ZIP " + files, "File cannot be copied onto itself\r\n",
       "        0 File(s) copied\r\n"},
      {"COPY " + files + "FOO.ZIP C:\\BBS\\NONE\\FOO.ZIP", "File creation error\r\n",
       "        0 File(s) copied\r\n"},
      {"COPY " + files + "FOO.ZIP C:\\BBS\\OTHER\\.hidden", "File creation error\r\n",
       "        0 File(s) copied\r\n"},
      {"COPY " + files + "FOO.ZIP Q:\\FOO.ZIP", "Invalid drive specification\r\n",
       "        0 File(s) copied\r\n"},
      {"COPY", "Required parameter missing\r\n", ""},
  };
  // Taken once, after OTHER is made: a case that changes the tree also fails the cases after it.
  const std::vector<std::string> before = names_under(dir.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Outcome r = dos(c.line);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(names_under(dir.path()), before);
    // The names alone would not reveal a source emptied by being copied onto itself, so its
    // contents are read after each case.
    EXPECT_EQ(read_file(dir / "BBS/FILES/FOO.ZIP"), "foo-zip");
  }
}

TEST_F(InterpreterTest, RenameNeverReplacesAnExistingFile) {
  const struct {
    std::string line;
    bool ok;
    const char* err;
  } cases[] = {
      {"RENAME " + files + "FOO.ZIP README.", false, "Duplicate file name or file not found\r\n"},
      {"REN " + files + "FOO.ZIP readme", false, "Duplicate file name or file not found\r\n"},
      {"RENAME " + files + "NOSUCH.ZIP X.ZIP", false, "Duplicate file name or file not found\r\n"},
      {"RENAME C:\\BBS\\NONE\\FOO.ZIP X.ZIP", false, "Path not found\r\n"},
      {"RENAME " + files + "FOO.ZIP C:X.ZIP", false, "Invalid parameter\r\n"},
      {"RENAME " + files + "FOO.ZIP SUB\\X.ZIP", false, "Invalid filename or file not found\r\n"},
      {"RENAME " + files + "LETTERS POSTS", false, "Invalid path or file name\r\n"},
      {"RENAME " + files + "FOO.ZIP BAR.ZIP", true, ""},
  };
  // The successful rename stands last because the cases before it need FOO.ZIP under its old name.
  // Reading README afterwards shows that the refused renames onto it did not touch its contents.
  for (const auto& c : cases) {
    Outcome r = dos(c.line);
    EXPECT_EQ(r.ok, c.ok) << c.line;
    EXPECT_EQ(r.err, c.err) << c.line;
  }
  EXPECT_EQ(read_file(dir / "BBS/FILES/README"), "readme text\n");
  EXPECT_EQ(read_file(dir / "BBS/FILES/BAR.ZIP"), "foo-zip");
  EXPECT_FALSE(exists(dir / "BBS/FILES/FOO.ZIP"));
}

TEST_F(InterpreterTest, MdMakesExactlyOneLevel) {
  EXPECT_TRUE(dos("MD C:\\BBS\\GAMES").ok);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "BBS/GAMES"));
  Outcome again = dos("MD C:\\BBS\\GAMES");
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.err, "Unable to create directory\r\n");
  Outcome parent = dos("MKDIR C:\\BBS\\NONE\\DEEP");
  EXPECT_FALSE(parent.ok);
  EXPECT_EQ(parent.err, "Unable to create directory\r\n");
  // A missing parent is refused and not made on the way.
  EXPECT_FALSE(exists(dir / "BBS/NONE"));
  Outcome file = dos("MD " + files + "FOO.ZIP");
  EXPECT_FALSE(file.ok);
  EXPECT_TRUE(dos("md c:\\bbs\\new\\").ok);
  // The command was typed in lower case with a trailing backslash, yet the host directory is made
  // in upper case.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "BBS/NEW"));
}

TEST_F(InterpreterTest, UnknownCommandsAndShellMetacharactersRunNothingElse) {
  EXPECT_EQ(dos("FORMAT C:").err, "Bad command or file name\r\n");
  // A shell given this name would run the two touch commands and make the PWNED files; ${IFS}
  // stands for a space there. Passed on as plain text, it is just a directory name.
  std::string odd = "a;b$(touch${IFS}PWNED)`touch${IFS}PWNED2`|x&y";
  make_dir(dir / ("BBS/" + odd));
  write_file(dir / ("BBS/" + odd + "/F.ZIP"), "f");
  Outcome r = dos("DIR C:\\BBS\\" + odd + "\\*.* > C:\\BBS\\" + odd + "\\QORMGRTM.TMP");
  EXPECT_TRUE(r.ok) << r.err;
  EXPECT_NE(read_file(dir / ("BBS/" + odd + "/QORMGRTM.TMP")).find("F        ZIP"),
            std::string::npos);
  EXPECT_TRUE(dos("DEL C:\\BBS\\" + odd + "\\F.ZIP").ok);
  EXPECT_FALSE(exists(dir / "PWNED"));
  EXPECT_FALSE(exists(dir / "PWNED2"));
  EXPECT_FALSE(exists(dir / "BBS/PWNED"));
}

TEST_F(InterpreterTest, TheProgramGivesTheSameBytesAsTheInProcessRun) {
  std::string qorcmd = own_directory() + "/../bin/qorcmd";
  ASSERT_TRUE(exists(qorcmd));
  // The drive map set by the fixture lives in this process alone, so the child has to get its own
  // through the environment.
  ScopedEnv drives("QORMGR_DRIVES", ("C=" + dir.path()).c_str());
  ASSERT_TRUE(dos("DIR " + files + "*.* > C:\\INPROC.TXT").ok);
  std::string line = "DIR " + files + "*.* > C:\\CHILD.TXT";
  std::string out;
  // The line travels as one argument with no shell between, so qorcmd itself must carry out the
  // redirection, and nothing reaches the captured output.
  EXPECT_EQ(run_capturing_output({qorcmd, "/C", line}, [&](const std::string& s) { out += s; }), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(without_free_line(read_file(dir / "CHILD.TXT")),
            without_free_line(read_file(dir / "INPROC.TXT")));
}

TEST_F(InterpreterTest, ComspecRunsInsteadWithTheLineAsOneArgument) {
  // The script prints each argument followed by a bar, which makes the borders between arguments
  // visible. The two spaces after DEL survive just if the line is passed on unsplit.
  write_file(dir / "comspec", "#!/bin/sh\nprintf '%s|' \"$@\"\n");
  ::chmod((dir / "comspec").c_str(), 0755);
  ScopedEnv comspec("COMSPEC", (dir / "comspec").c_str());
  std::string out;
  EXPECT_TRUE(run_command("DEL  C:\\X.ZIP", [&](std::string_view s) { out += s; }));
  EXPECT_EQ(out, "/C|DEL  C:\\X.ZIP|");
}

// The listing file in the directory it lists is shown as DIR found it when it
// began, empty, however long the listing: as in a short listing.
TEST_F(InterpreterTest, ALongListingShowsItsOwnListingFileEmpty) {
  make_dir(dir / "BBS/MANY");
  for (int i = 0; i < 3000; ++i) write_file(dir / ("BBS/MANY/F" + std::to_string(i) + ".ZIP"), "");
  ASSERT_TRUE(dos("DIR C:\\BBS\\MANY\\*.* > C:\\BBS\\MANY\\QORMGRTM.TMP").ok);
  const std::vector<std::string> lines = lines_of(read_file(dir / "BBS/MANY/QORMGRTM.TMP"));
  // The 3,000 files and the listing file make 3,001 entries, with five header lines, the two dot
  // entries and two summary lines: 3,010 in all.
  ASSERT_EQ(lines.size(), 5 + 2 + 3001 + 2u);
  for (const std::string& line : lines) {
    if (line.starts_with("QORMGRTM TMP")) {
      // Columns 12 to 25 hold the size, right-aligned: 13 spaces and a zero. A size read while the
      // listing was being written could show the bytes already on disk.
      EXPECT_EQ(line.substr(12, 14), std::string(13, ' ') + "0");
    }
  }
  // The other files are empty too, so a nonzero sum could come only from the listing file.
  EXPECT_TRUE(lines[lines.size() - 2].ends_with(" 0 bytes")) << lines[lines.size() - 2];
}

}  // namespace
}  // namespace dos
