#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testing_support::make_dir;
using testing_support::TempDir;
using testing_support::write_file;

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
    std::string host;
  } cases[] = {
      {"C:\\BBS\\GAMES\\FILES.BBS", dir / "bbs/Games/files.bbs"},
      {"c:/bbs/games/", dir / "bbs/Games"},
      {"D:\\GAMES\\FILES.BBS", dir / "bbs/Games/files.bbs"},
      {"\\BBS\\GAMES\\NEW.TXT", dir / "bbs/Games/NEW.TXT"},
      {"BBS\\GAMES\\FILES.BBS", "bbs/Games/files.bbs"},
      {"bbs/games/files.bbs", "bbs/Games/files.bbs"},
      {"C:\\NOWHERE\\FILES.BBS", dir / "NOWHERE/FILES.BBS"},
      {"D:\\GAMES\\LONGFI~1.TXT", dir / "bbs/Games/LongFileName.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve(c.dos), c.host) << c.dos;
}

TEST_F(DosPathTest, UnmappedDriveIs53AndMissingDriveDirectoryIs71) {
  try {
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
  EXPECT_FALSE(testing_support::exists(dir / "bbs/Games/FILES.BBS"));
}

TEST(DosPathParts, JoinAndDirectoryPart) {
  EXPECT_EQ(dos_join("C:\\BBS\\", "FILES.BBS"), "C:\\BBS\\FILES.BBS");
  EXPECT_EQ(dos_join("C:\\BBS", "FILES.BBS"), "C:\\BBS\\FILES.BBS");
  EXPECT_EQ(dos_join("C:", "X"), "C:X");
  EXPECT_EQ(dos_directory_part("C:\\BBS\\GAMES/X.ZIP"), "C:\\BBS\\GAMES/");
  EXPECT_EQ(dos_directory_part("X.ZIP"), "");
}

}  // namespace
}  // namespace platform
