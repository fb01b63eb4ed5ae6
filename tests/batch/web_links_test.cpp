// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's links: with web_base_url, each file's name links to the
// board's address, the files folder below the board's folder and the file's
// host name, each part percent-encoded; web_area_url.N is area N's own.

#include <gtest/gtest.h>

#include "batch/batch_board.h"
#include "batch/html_page.h"

namespace {

using testing_support::read_file;
using testing_support::run_qormgr;
using testing_support::TempDir;
using testing_support::write_batch_board;
using testing_support::write_file;

// The first file is a#b.zip on disk but A#B.ZIP in the list, and GONE.ZIP is listed without a
// file. The link tests need both.
void write_board(const std::string& dir) {
  write_batch_board(dir, {{"MY GAMES",
                           "Games",
                           'A',
                           {"a#b.zip", "DOOM.ZIP"},
                           {"A#B.ZIP Sharp", "DOOM.ZIP Shooter", "GONE.ZIP Gone"}},
                          {"UTILS", "Utilities", 'A', {"LIST.COM"}, {"LIST.COM Viewer"}}});
}

TEST(WebLinks, EachNameLinksToItsFileBelowTheBoardsAddress) {
  TempDir board(false);
  write_board(board.path());
  // The first address ends without a slash and the second with one; both must give exactly one
  // slash before the next part.
  write_file(board / ".qormgr.ini",
             "web_base_url=https://BBS.example.org/Files\r\n"
             "web_area_url.2=https://mirror.example.org/utils/\r\n");
  ASSERT_EQ(run_qormgr(board.path(), {"all-files", "--html", "page.html"}).status, 0);
  const std::string page = read_file(board / "page.html");
  // The address has the name as it is on disk, the text shows it as listed. An unencoded # would
  // begin a fragment and cut the file name short.
  EXPECT_NE(page.find("<a href=\"https://BBS.example.org/Files/MY%20GAMES/a%23b.zip\">A#B.ZIP</a>"),
            std::string::npos);
  EXPECT_NE(page.find("<a href=\"https://BBS.example.org/Files/MY%20GAMES/DOOM.ZIP\">DOOM.ZIP</a>"),
            std::string::npos);
  // The area's own address stands for the base and the folder together, so UTILS does not appear
  // in it.
  EXPECT_NE(page.find("<a href=\"https://mirror.example.org/utils/LIST.COM\">LIST.COM</a>"),
            std::string::npos);
  // A gone file has nothing to link to.
  EXPECT_EQ(page.find("GONE.ZIP</a>"), std::string::npos);
}

TEST(WebLinks, WithoutTheBoardsAddressNoNameIsALink) {
  TempDir board(false);
  write_board(board.path());
  ASSERT_EQ(run_qormgr(board.path(), {"all-files", "--html", "page.html"}).status, 0);
  EXPECT_EQ(read_file(board / "page.html").find("<a href=\"http"), std::string::npos);
  // Brackets are encoded too, while the dot before the extension stays as it is.
  EXPECT_EQ(batch::percent_encoded("Some Game #1 (v2).zip"), "Some%20Game%20%231%20%28v2%29.zip");
}

TEST(WebLinks, SizesInTheUnitsCallersRead) {
  // Units step by 1024: 3500 / 1024 is 3.42, shown as 3.4 KB. The small figures have one decimal,
  // while 50 MB and 17 GB have none.
  const struct {
    unsigned long long bytes;
    const char* shown;
  } cases[] = {{0, "0 bytes"},   {1, "1 byte"},       {640, "640 bytes"},  {1024, "1.0 KB"},
               {3500, "3.4 KB"}, {1234567, "1.2 MB"}, {52428800, "50 MB"}, {18253611008, "17 GB"}};
  for (const auto& c : cases) EXPECT_EQ(batch::size_in_units(c.bytes), c.shown) << c.bytes;
}

}  // namespace
