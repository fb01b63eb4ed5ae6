// SPDX-License-Identifier: GPL-3.0-or-later
// html_test_board DIR: a board for the tests of the page of the board's
// files: texts with markup characters, CP437 letters, continuation and
// comment lines, a missing file, a name in small letters, a long word, an
// area left out of the list and an empty one; its files were changed an
// hour, three days, ten days or forty days ago.

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "support/config_bytes.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support;

constexpr std::time_t kHour = 3600, kDay = 24 * kHour;

bool file_of_age(const std::string& path, const std::string& bytes, std::time_t age) {
  write_file(path, bytes);
  const std::time_t when = std::time(nullptr) - age;
  struct timespec times[2] = {{when, 0}, {when, 0}};
  return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

struct Area {
  std::string dir, name;
  char all_files;
  std::vector<std::string> lines;
  std::vector<std::pair<std::string, std::time_t>> files;  // host name, age
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: html_test_board DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::vector<Area> areas = {
      {"GAMES",
       "Games & <Fun>",
       'Y',
       {" Games of the CD-ROM", " -------------------", "--- Arcade & <Action> ---",
        "PACMAN.ZIP Eats dots", " | and a level pack", "\t+ for two players",
        "XSS.ZIP <script>alert(1)</script> shows &amp; as text",
        "CAFE.ZIP Caf\x82 games, \x9c"
        "5",
        "--- Adventure ---", "ZORK.ZIP Underground", "GONE.ZIP Not on the disk",
        "lower.zip Named in small letters", "WIDE.ZIP " + std::string(300, 'W')},
       {{"PACMAN.ZIP", kHour},
        {"XSS.ZIP", kHour},
        {"CAFE.ZIP", 10 * kDay},
        {"ZORK.ZIP", 40 * kDay},
        {"LOWER.ZIP", 3 * kDay},
        {"WIDE.ZIP", kHour}}},
      {"UTILS",
       "Utilities",
       'Y',
       {"PKZIP.EXE Archiver", "LIST.COM Viewer"},
       {{"PKZIP.EXE", 3 * kDay}, {"LIST.COM", 10 * kDay}}},
      {"SYSOP", "Sysop only", 'N', {"SECRET.ZIP Not for callers"}, {{"SECRET.ZIP", kHour}}},
      {"EMPTY", "Empty", 'Y', {}, {}},
  };
  ConfigBytes b;
  b.area_order('N').all_files_list("ALLFILES.TXT").board_name("Night & Day <BBS>").sysop_name("Jo");
  b.last_active_area(1).startup_mode(1);
  make_dir(dir);
  for (const Area& a : areas) {
    make_dir(dir + "/" + a.dir);
    write_file(dir + "/" + a.dir + "/FILES.BBS", crlf(a.lines));
    for (const auto& [name, age] : a.files) {
      // PKZIP.EXE is of a size whose digits are grouped.
      std::string bytes = name == "PKZIP.EXE" ? std::string(1234567, 'z') : "data of " + name;
      if (!file_of_age(dir + "/" + a.dir + "/" + name, bytes, age)) return 1;
    }
    b.area(a.dir + "\\", a.dir + "\\", "FILES.BBS", a.name, a.all_files, 'A');
  }
  b.write(dir + "/QORMGR.DAT");
  write_file(dir + "/QORMGR.TAG", tag_file({"---"}));
  write_file(dir + "/QORMGR.TRP", crlf({"FILES.BAK"}));
  return 0;
}
