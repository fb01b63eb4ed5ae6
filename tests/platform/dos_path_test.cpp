// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "platform/dos_names.h"
#include "platform/sha256.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::make_dir;
using testing_support::TempDir;
using testing_support::write_file;

// DOS paths and names are checked against host files here: drives and letter case resolve to real
// paths, long host names get hashed aliases, and path strings are joined and split. The fixture
// builds a small tree and installs a drive map in which D lies inside C and A names a directory
// that does not exist. resolve() takes no map as an argument and relies on the installed one, so
// TearDown puts back the one from the environment. The tests of names and of path parts need
// neither.
struct DosPathTest : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    make_dir(dir / "bbs/Games");
    write_file(dir / "bbs/Games/files.bbs", "x\r\n");
    write_file(dir / "bbs/Games/LongFileName.txt", "");
    set_drive_map(DriveMap::parse("C=" + dir.path() + ";D=" + dir.path() + "/bbs;A=" + dir.path() +
                                  "/nofloppy"));
  }
  void TearDown() override { set_drive_map(DriveMap::from_environment()); }
};

TEST_F(DosPathTest, DrivesRelativePathsAndCaseInsensitiveMatches) {
  const struct {
    const char* dos;
    // Parts that exist come back in their host spelling, and parts that do not stay as typed, as
    // in NEW.TXT. Relative paths stay relative, so those cases need the current directory to be
    // the temporary one.
    std::string host;
  } cases[] = {
      {"C:\\BBS\\GAMES\\FILES.BBS", dir / "bbs/Games/files.bbs"},
      {"c:/bbs/games/", dir / "bbs/Games"},
      {"D:\\GAMES\\FILES.BBS", dir / "bbs/Games/files.bbs"},
      {"\\BBS\\GAMES\\NEW.TXT", dir / "bbs/Games/NEW.TXT"},
      {"BBS\\GAMES\\FILES.BBS", "bbs/Games/files.bbs"},
      {"bbs/games/files.bbs", "bbs/Games/files.bbs"},
      {"C:\\NOWHERE\\FILES.BBS", dir / "NOWHERE/FILES.BBS"},
      {"D:\\GAMES\\L~3D53D6.TXT", dir / "bbs/Games/LongFileName.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve(c.dos), c.host) << c.dos;
}

TEST_F(DosPathTest, UnmappedDriveIs53AndMissingDriveDirectoryIs71) {
  try {
    // Q has no entry in the map, while A below has one whose directory is missing; the two faults
    // must stay apart.
    resolve("Q:\\X");
    FAIL();
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), 53);
  }
  try {
    resolve("A:\\FILES.BBS");
    FAIL();
  } catch (const DosError& e) {
    EXPECT_EQ(e.code(), 71);
  }
}

TEST_F(DosPathTest, AWriteGoesToTheExistingHostName) {
  write_lines(resolve("C:\\BBS\\GAMES\\FILES.BBS"), {"new"});
  EXPECT_EQ(testing_support::read_file(dir / "bbs/Games/files.bbs"), "new\r\n");
  // Where the host tells case apart, writing to the typed name would have made a second file.
  EXPECT_FALSE(testing_support::exists(dir / "bbs/Games/FILES.BBS"));
}

TEST(ShortNames, TheFormOfAHostNameOrAnAliasOfItsOwnHash) {
  const struct {
    const char* host;
    const char* dos;
  } cases[] = {
      {"FOO.ZIP", "FOO.ZIP"},
      {"lower.txt", "LOWER.TXT"},
      {"README", "README"},
      {"LongFileName.txt", "L~3D53D6.TXT"},
      {"A Long File Name.zip", "A~E2E58F.ZIP"},
      {"archive.tar.gzip", "A~B2DDBE.GZI"},
      {"+plus", "_~91E36B"},
      {"  spaced", "S~681043"},
  };
  // A name that fits the DOS form is only put in upper case. The others get one character, a tilde
  // and six hex digits, which fill the eight places of a base name, and an extension cut to three:
  // "gzip" gives GZI.
  for (const auto& c : cases) EXPECT_EQ(short_name(c.host).text(), c.dos) << c.host;

  auto digest = sha256("abc");
  std::string hex;
  for (auto b : digest) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
  EXPECT_EQ(hex, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The same digits stand in the alias of this name above.
  EXPECT_EQ(alias_hash("LongFileName.txt"), 0x3D53D6u);

  for (const char* odd : {"a\tb.zip", "x.", "\x01\x02", "\xe9t\xe9 long.doc", "...."}) {
    std::string name = short_name(odd).text();
    // Checked first because the next line dereferences the result.
    ASSERT_TRUE(short_form(name)) << name;
    EXPECT_EQ(short_form(name)->text(), name);
  }
  EXPECT_TRUE(is_hidden(".FILES.BBS.Ab12Cd"));
  EXPECT_FALSE(is_hidden(".."));
  EXPECT_FALSE(is_hidden("FILES.BBS"));
}

// The folder search asks has_short_name() in place of making every short name.
TEST(ShortNames, HasShortNameAnswersAsShortNameDoes) {
  const std::vector<std::string> hosts = {"FOO.ZIP",          "foo.zip",  "README",
                                          "LongFileName.txt", "+plus",    "archive.tar.gzip",
                                          "  spaced",         "a\tb.zip", "x."};
  std::vector<DosName> typed = {parse_typed_name("FOO.ZIP"),      parse_typed_name("readme"),
                                parse_typed_name("L~3D53D6.TXT"), parse_typed_name("_~91E36B"),
                                parse_typed_name("S~681043"),     parse_typed_name("L~3D53D6.TX")};
  for (const std::string& h : hosts) typed.push_back(short_name(h));
  // Nine hosts against fifteen typed names, so refusals are compared as well as matches.
  for (const std::string& h : hosts)
    for (const DosName& t : typed)
      EXPECT_EQ(has_short_name(h, t), short_name(h) == t) << h << " / " << t.text();
}

TEST(DosPathParts, JoinAndDirectoryPart) {
  EXPECT_EQ(dos_join("C:\\BBS\\", "FILES.BBS"), "C:\\BBS\\FILES.BBS");
  EXPECT_EQ(dos_join("C:\\BBS", "FILES.BBS"), "C:\\BBS\\FILES.BBS");
  // "C:X" is relative to the current directory of the drive; a backslash would make it a path from
  // the root.
  EXPECT_EQ(dos_join("C:", "X"), "C:X");
  EXPECT_EQ(dos_directory_part("C:\\BBS\\GAMES/X.ZIP"), "C:\\BBS\\GAMES/");
  EXPECT_EQ(dos_directory_part("X.ZIP"), "");
}

}  // namespace
}  // namespace platform
