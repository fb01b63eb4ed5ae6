// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/listing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dos/interpreter.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace fileops {
namespace {

using testing_support::TempDir;
using testing_support::write_file;

// These rules run on raw DIR output, before a name is taken from it. A line that is wrongly kept
// would become a false file name in the list, and one wrongly skipped would lose a file.
TEST(Listing, SkipRules) {
  // A blank in the first column is enough to skip a line, which covers the totals. "SOME
  // File(s)" starts with text and is kept. Directories are kept too, apart from the "." and ".."
  // entries.
  const struct {
    std::string line;
    bool skipped;
  } cases[] = {
      {"", true},
      {"\r\nFOO      ZIP", true},
      {" Volume in drive C is BBS", true},
      {" Volume Serial Number is 1A2B-3C4D", true},
      {"X Volume Serial", true},
      {"       10 file(s)      1,234,596 bytes", true},
      {"SOME     File(s)", false},
      {"                 262,111,744 bytes free", true},
      {"Directory of C:\\X", true},
      {"QORMGRTM TMP             0 12-22-26   4:19a", true},
      {".            <DIR>         11-20-23   9:30a", true},
      {"..           <DIR>", true},
      {" leading space", true},
      {"FOO      ZIP             7 03-05-24   2:07p", false},
      {"LETTERS      <DIR>         11-20-23   9:30p", false},
  };
  for (const auto& c : cases) EXPECT_EQ(skipped_listing_line(c.line), c.skipped) << c.line;
}

TEST(Listing, ConversionOfFileLines) {
  // The first eight columns give the name and columns ten to twelve the extension, with blanks
  // dropped: "03/04/2024 ..." gives "03/04/20" and "4". The dot stays when the extension is empty,
  // a line without a blank gets no extension, and a line that starts with a blank comes back
  // unchanged.
  const struct {
    std::string line;
    std::string name;
  } cases[] = {
      {"FOO      ZIP             7 03-05-24   2:07p", "FOO.ZIP"},
      {"README                  13 03-05-24   2:07p", "README."},
      {"ABCDEFGH TXT             8 03-05-24   2:07p", "ABCDEFGH.TXT"},
      {"A        B               1 03-05-24  12:05a", "A.B"},
      {"LETTERS      <DIR>         11-20-23   9:30p", "LETTERS."},
      {"NUKEM2   -GT", "NUKEM2.-GT"},
      {"AB", "AB."},
      {"NOSPACEATALL", "NOSPACEA."},
      {"03/04/2024  09:37 AM    <DIR>          .ssh", "03/04/20.4"},
      {" indented", " indented"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(name_of_listing_line(c.line), c.name) << c.line;
  // Any mix of CR and LF goes from the front, while the CR at the end stays.
  EXPECT_EQ(without_leading_line_ends("\r\n\n\rX\r"), "X\r");
}

std::vector<std::string> names_of_listing(const std::string& host) {
  std::vector<std::string> names;
  // The skip rules see the line as it was read. Removing line ends comes after them, since a line
  // that starts with one may have to be skipped.
  for (const std::string& line : platform::read_lines(host))
    if (!skipped_listing_line(line))
      names.push_back(name_of_listing_line(without_leading_line_ends(line)));
  return names;
}

TEST(Listing, RealListingsFromTheCorpus) {
  const std::filesystem::path corpus = std::filesystem::path(QOR_CORPUS_DIR) / "dir-listings";
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "needs ../shared/corpus";
  std::vector<std::string> futura =
      names_of_listing((corpus / "Futura-Club-Raima__DIR.TXT").string());
  // Without this check an empty result would pass the loop below without testing anything.
  ASSERT_FALSE(futura.empty());
  for (const std::string& n : futura) {
    EXPECT_NE(n.find('.'), std::string::npos) << n;
    // Eight characters, the dot and three more make 12 the longest name.
    EXPECT_LE(n.size(), 12u) << n;
    EXPECT_EQ(n.find(' '), std::string::npos) << n;
  }
  std::vector<std::string> papa = names_of_listing((corpus / "qbasic-with-papa__DIR.TXT").string());
  EXPECT_NE(std::find(papa.begin(), papa.end(), "AREA-PER.BAS"), papa.end());
  EXPECT_NE(std::find(papa.begin(), papa.end(), "2.MAT"), papa.end());
}

TEST(Listing, OurOwnDirOutputGivesTheNamesOfTheDirectory) {
  TempDir dir;
  platform::set_drive_map(platform::DriveMap::parse("C=" + dir.path()));
  testing_support::make_dir(dir / "AREA/SUBDIR");
  for (const char* f :
       {"FOO.ZIP", "README", "lower.txt", "A Long File Name.zip", "FILES.BBS", "QORMGR.DAT"})
    write_file(dir / (std::string("AREA/") + f), "x");
  // DIR writes its output into the directory it lists, so the output file can appear in its own
  // listing. The skip rule for QORMGRTM.TMP keeps it out of the names.
  ASSERT_TRUE(dos::run_builtin_command(
      "DIR C:\\AREA\\*.* > C:\\AREA\\QORMGRTM.TMP", [](std::string_view) {},
      [](std::string_view) {}));
  std::vector<std::string> names = names_of_listing(dir / "AREA/QORMGRTM.TMP");
  // The drive map is shared by the whole process and is put back before the check. The listing was
  // read by its host path and no longer needs drive C.
  platform::set_drive_map(platform::DriveMap::from_environment());
  // The long name appears as its short form, small letters as capitals, and names without an
  // extension end in a dot, the subdirectory included.
  EXPECT_EQ(names, (std::vector<std::string>{"A~E2E58F.ZIP", "FILES.BBS", "FOO.ZIP", "LOWER.TXT",
                                             "QORMGR.DAT", "README.", "SUBDIR."}));
}

}  // namespace
}  // namespace fileops
