// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/demo_board.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "config/configuration_writer.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"

namespace setup {

namespace {

struct DemoFile {
  const char* name;
  std::size_t size;
};

struct DemoArea {
  config::AreaRecord record;
  const char* directory;  // host directory under the board
  std::vector<std::string> descriptions;
  std::vector<DemoFile> files;  // listed and not yet listed
};

std::vector<DemoArea> demo_areas() {
  return {
      {{"AREAS\\GAMES\\", "AREAS\\GAMES\\", "FILES.BBS", "Games", 'Y', 'A'},
       "AREAS/GAMES",
       {"--- Games for DOS ---", "DOOM1.ZIP  Shareware episode of the classic 3-D shooter",
        "           Needs a 386 and 4 MB of memory", "TETRIS.ZIP Falling blocks, the original",
        "== Adventure ==", "ZORK1.ZIP  The Great Underground Empire", "ADVENT.ZIP Colossal Cave"},
       {{"DOOM1.ZIP", 2402},
        {"TETRIS.ZIP", 812},
        {"ZORK1.ZIP", 1530},
        {"ADVENT.ZIP", 640},
        {"CHESS.ARJ", 910},
        {"NEWGAME.ZIP", 77}}},
      {{"AREAS\\UTILS\\", "AREAS\\UTILS\\", "FILES.BBS", "Utilities", 'Y', 'E'},
       "AREAS/UTILS",
       {"PKZ204G.EXE  PKZIP 2.04g archiver", "LIST90.ZIP   Text file viewer",
        " continued: views files of any size", "4DOS.ZIP     Command interpreter replacement"},
       {{"PKZ204G.EXE", 202574}, {"LIST90.ZIP", 4021}, {"4DOS.ZIP", 1200}, {"ARJ241.EXE", 3100}}},
      {{"AREAS\\TEXTS\\", "AREAS\\TEXTS\\", "FILES.BBS", "Text Files and Documents", 'N', 'B'},
       "AREAS/TEXTS",
       {"--- Texts ---", "FAQ.TXT Frequently asked questions", "README. Read this first",
        "RULES.TXT Board rules"},
       {{"FAQ.TXT", 5100}, {"README", 300}, {"RULES.TXT", 450}, {"HISTORY.TXT", 900}}},
      {{"", "", "", "", 'N', 'A', true}, "", {}, {}},
      {{"AREAS\\UPLOADS\\", "AREAS\\UPLOADS\\", "FILES.BBS", "Uploads", 'Y', ' '},
       "AREAS/UPLOADS",
       {"FRESH.ZIP Uploaded yesterday"},
       {{"FRESH.ZIP", 1000}, {"UNKNOWN.ZIP", 500}}},
      {{"AREAS\\PROG\\", "AREAS\\PROG\\", "FILES.BBS", "Programming", 'Y', 'A'},
       "AREAS/PROG",
       {"QB45.ZIP  QuickBASIC examples", "TC201.ZIP Turbo C 2.01",
        "== Assembler ==", "NASM.ZIP  The netwide assembler"},
       {{"QB45.ZIP", 3000}, {"TC201.ZIP", 9000}, {"NASM.ZIP", 4500}, {"PASCAL.ZIP", 800}}},
      {{"AREAS\\AMIGA\\", "AREAS\\AMIGA\\", "FILES.BBS", "Amiga Archive", 'N', 'E'},
       "AREAS/AMIGA",
       {"LHA.RUN   Archiver for the Amiga", "DPAINT.LHA Deluxe Paint demo"},
       {{"LHA.RUN", 1100}, {"DPAINT.LHA", 7000}}},
  };
}

bool has_configuration(const std::string& directory) {
  return platform::file_exists(platform::host_path_in(directory, "QORMGR.DAT"));
}

void make_directory(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) platform::throw_errno(errno, path);
}

void make_file(const std::string& path, std::size_t size) {
  std::ofstream out(path, std::ios::binary);
  for (std::size_t i = 0; i < size; ++i) out.put(static_cast<char>('A' + i % 26));
  if (!out) throw platform::DosError(platform::code::kOtherFailure, path + ": cannot write");
}

// The directory as the sysop can find it again: its full path.
std::string full_path_of(const std::string& directory) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::canonical(directory, error);
  return error ? directory : path.string();
}

}  // namespace

bool create_demo_board(const std::string& directory, std::string& message) {
  if (has_configuration(directory)) {
    message = "QORMGR.DAT already exists in " + full_path_of(directory) +
              "; the demo board was not created.";
    return false;
  }
  try {
    const std::string board = directory + "/";
    std::vector<config::AreaRecord> records;
    make_directory(board + "AREAS");
    for (const DemoArea& area : demo_areas()) {
      records.push_back(area.record);
      if (area.record.unassigned) continue;
      make_directory(board + area.directory);
      platform::write_lines(board + area.directory + "/FILES.BBS", area.descriptions);
      for (const DemoFile& f : area.files) make_file(board + area.directory + "/" + f.name, f.size);
    }
    platform::write_lines(board + "QORMGR.TAG",
                          {"---", "==", "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***",
                           "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***",
                           "*** NOT USED ***", "*** NOT USED ***", "1", "3"});
    platform::write_lines(board + "QORMGR.TRP",
                          {"FILES.BAK", "DESCRIPT.ION", "*** NOT USED ***", "*** NOT USED ***",
                           "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***",
                           "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***"});
    config::Configuration c;
    c.setup_done = 'Y';
    c.area_order = 'Y';
    c.comment_display = 'F';
    c.aligned_descriptions = 'Y';
    c.all_files_list = "ALLFILES.TXT";
    c.shell_command = "COMMAND";
    c.board_name = "The QOR Demo Board";
    c.sysop_name = "Demo Sysop";
    c.menu_file_name = "FILES.BBS";
    c.last_active_area = 2;
    c.uploads_area = 5;
    c.text_colour = 11;
    c.background_colour = 1;
    c.highlight_colour = 14;
    c.emphasis_colour = 15;
    c.startup_area_mode = 1;
    c.base_path = "";
    config::write_configuration(board + "QORMGR.DAT", c, records);
  } catch (const platform::DosError& e) {
    message = std::string("cannot create the demo board: ") + e.what();
    return false;
  }
  message = "The demo board is ready in " + full_path_of(directory) + ".";
  return true;
}

}  // namespace setup
