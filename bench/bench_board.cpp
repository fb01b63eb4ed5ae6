// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the boards that bench/measure.sh times the programs on.
//   bench_board merge DIR N        one area of N files and a FILES.BBS of N
//                                  lines, and NAMES.TXT with the N names
//   bench_board all-files DIR A L  A areas of L descriptions lines each
//   bench_board check DIR A N      A areas of N files each, described with
//                                  continuation lines, some entries' files
//                                  gone and some files not yet described
//   bench_board missing DIR N      one area of N files and N entries, none of
//                                  whose files is there

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/config_bytes.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ConfigBytes;
using testing_support::make_dir;
using testing_support::write_file;

void write_board_files(const std::string& dir) {
  std::string tags = "---\r\n";
  for (int i = 1; i < 10; ++i) tags += "*** NOT USED ***\r\n";
  tags += "1\r\n3\r\n";
  write_file(dir + "/QORMGR.TAG", tags);
  write_file(dir + "/QORMGR.TRP", "FILES.BAK\r\nDESCRIPT.ION\r\n");
}

ConfigBytes board_header() {
  ConfigBytes b;
  b.byte(1, 2, 'N').text(1, 85, "ALLFILES.TXT").text(2, 1, "Bench BBS").text(2, 81, "Sysop");
  b.integer(3, 25, 1).integer(3, 53, 1);
  return b;
}

// N distinct DOS names of 1 to 8 characters and a three-letter type.
std::vector<std::string> file_names(std::size_t n) {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::mt19937 rng(42);
  std::set<std::string> seen;
  std::vector<std::string> names;
  while (names.size() < n) {
    std::string base;
    std::size_t len = 1 + rng() % 8;
    for (std::size_t i = 0; i < len; ++i) base += letters[rng() % 36];
    std::string name = base + "." + std::string(1, letters[rng() % 26]) + "ZP";
    if (seen.insert(name).second) names.push_back(name);
  }
  return names;
}

void merge_board(const std::string& dir, std::size_t n) {
  make_dir(dir);
  make_dir(dir + "/AREA");
  write_board_files(dir);
  board_header()
      .area("AREA\\", "AREA\\", "FILES.BBS", "Big area", 'Y', 'A')
      .write(dir + "/QORMGR.DAT");
  std::vector<std::string> names = file_names(n);
  std::string listed, described;
  for (std::size_t i = 0; i < n; ++i) {
    write_file(dir + "/AREA/" + names[i], "");
    listed += names[i] + "\r\n";
    // Three quarters of the files are described, with a continuation line
    // after every third entry.
    if (i % 4 == 3)
      described +=
          "                          continued description " + std::to_string(i % 50) + "\r\n";
    else
      described += names[i] + "  A description of file number " + std::to_string(i) + "\r\n";
  }
  write_file(dir + "/AREA/FILES.BBS", described);
  write_file(dir + "/FILES.BBS", described);
  write_file(dir + "/NAMES.TXT", listed);
}

// With files, each entry's file is made too (empty), changed 0 to 59 days ago.
void all_files_board(const std::string& dir, int areas, int lines, bool with_files) {
  make_dir(dir);
  write_board_files(dir);
  ConfigBytes b = board_header();
  for (int a = 0; a < areas; ++a) {
    char area_dir[16];
    std::snprintf(area_dir, sizeof area_dir, "A%03d", a);
    make_dir(dir + "/" + area_dir);
    std::string text;
    for (int i = 0; i < lines; ++i) {
      if (i % 100 == 0)
        text += "--- Section " + std::to_string(i) + " ---\r\n";
      else if (i % 5 == 4)
        text += "                               | continued description line\r\n";
      else
        text += "FILE" + std::to_string(i) + ".ZIP A description of file " + std::to_string(i) +
                " in area " + std::to_string(a) + "\r\n";
      if (with_files && i % 100 != 0 && i % 5 != 4) {
        const std::string file = dir + "/" + area_dir + "/FILE" + std::to_string(i) + ".ZIP";
        write_file(file, "");
        const std::time_t when = std::time(nullptr) - ((a + i) % 60) * 24 * 60 * 60;
        struct timespec times[2] = {{when, 0}, {when, 0}};
        ::utimensat(AT_FDCWD, file.c_str(), times, 0);
      }
    }
    write_file(dir + "/" + area_dir + "/FILES.BBS", text);
    b.area(std::string(area_dir) + "\\", std::string(area_dir) + "\\", "FILES.BBS",
           "Area " + std::to_string(a), 'Y', 'A');
  }
  b.write(dir + "/QORMGR.DAT");
}

void check_board(const std::string& dir, int areas, std::size_t files) {
  make_dir(dir);
  write_board_files(dir);
  ConfigBytes b = board_header();
  // Each area has names of its own, as on a real board.
  const std::size_t per_area = files + files / 10;
  const std::vector<std::string> all_names = file_names(per_area * static_cast<std::size_t>(areas));
  for (int a = 0; a < areas; ++a) {
    const std::vector<std::string> names(all_names.begin() + static_cast<long>(a * per_area),
                                         all_names.begin() + static_cast<long>((a + 1) * per_area));
    char area_dir[16];
    std::snprintf(area_dir, sizeof area_dir, "A%03d", a);
    const std::string area = dir + "/" + area_dir;
    make_dir(area);
    std::string text = "--- Files of area " + std::to_string(a) + "\r\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The first tenth of the names are described but gone, the last tenth
      // there but not described.
      if (i >= names.size() / 11) write_file(area + "/" + names[i], "");
      if (i >= files) continue;
      text += names[i] + "  A description of file number " + std::to_string(i) + "\r\n";
      if (i % 3 == 0) text += "                               | and its second line\r\n";
    }
    write_file(area + "/FILES.BBS", text);
    b.area(std::string(area_dir) + "\\", std::string(area_dir) + "\\", "FILES.BBS",
           "Area " + std::to_string(a), 'Y', 'A');
  }
  b.write(dir + "/QORMGR.DAT");
}

void missing_board(const std::string& dir, std::size_t n) {
  make_dir(dir);
  make_dir(dir + "/AREA");
  write_board_files(dir);
  board_header()
      .area("AREA\\", "AREA\\", "FILES.BBS", "Big area", 'Y', 'A')
      .write(dir + "/QORMGR.DAT");
  const std::vector<std::string> names = file_names(2 * n);
  std::string text;
  for (std::size_t i = 0; i < n; ++i) {
    write_file(dir + "/AREA/" + names[i], "");
    text += names[n + i] + "  A file that is not there\r\n";
  }
  write_file(dir + "/AREA/FILES.BBS", text);
}

// AREAS areas of PER_AREA files each, listed, of sizes all apart (sparse
// files: no disk is used), and NEW unlisted files in the first, of other
// sizes: a board whose duplicate check has nothing to find and only the
// board's listing to pay for.
void dupes_board(const std::string& dir, int areas, std::size_t per_area, std::size_t fresh) {
  make_dir(dir);
  write_board_files(dir);
  ConfigBytes b = board_header();
  const std::vector<std::string> names =
      file_names(per_area * static_cast<std::size_t>(areas) + fresh);
  const std::time_t hour_ago = std::time(nullptr) - 3600;
  const struct timespec times[2] = {{hour_ago, 0}, {hour_ago, 0}};
  auto make = [&](const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::ftruncate(fd, size) != 0) std::exit(1);
    ::close(fd);
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
  };
  std::size_t n = 0;
  for (int a = 0; a < areas; ++a) {
    char area_dir[16];
    std::snprintf(area_dir, sizeof area_dir, "A%03d", a);
    const std::string area = dir + "/" + area_dir;
    make_dir(area);
    std::string text;
    for (std::size_t i = 0; i < per_area; ++i, ++n) {
      make(area + "/" + names[n], static_cast<off_t>(1000 + 2 * n));
      text += names[n] + "  A description of file number " + std::to_string(n) + "\r\n";
    }
    write_file(area + "/FILES.BBS", text);
    b.area(std::string(area_dir) + "\\", std::string(area_dir) + "\\", "FILES.BBS",
           "Area " + std::to_string(a), 'Y', 'E');
  }
  for (std::size_t k = 0; k < fresh; ++k, ++n)
    make(dir + "/A000/" + names[n], static_cast<off_t>(1001 + 2 * n));
  b.write(dir + "/QORMGR.DAT");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "merge") {
    merge_board(args[1], std::stoul(args[2]));
  } else if ((args.size() == 4 || (args.size() == 5 && args[4] == "files")) &&
             args[0] == "all-files") {
    all_files_board(args[1], std::stoi(args[2]), std::stoi(args[3]), args.size() == 5);
  } else if (args.size() == 4 && args[0] == "check") {
    check_board(args[1], std::stoi(args[2]), std::stoul(args[3]));
  } else if (args.size() == 3 && args[0] == "missing") {
    missing_board(args[1], std::stoul(args[2]));
  } else if (args.size() == 5 && args[0] == "dupes") {
    dupes_board(args[1], std::stoi(args[2]), std::stoul(args[3]), std::stoul(args[4]));
  } else {
    std::fprintf(stderr,
                 "usage: bench_board merge DIR N | all-files DIR AREAS LINES [files]"
                 " | check DIR AREAS N | missing DIR N | dupes DIR AREAS N NEW\n");
    return 2;
  }
  return 0;
}
