// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/demo_board.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "config/board_settings.h"
#include "config/configuration_writer.h"
#include "config/trap_lines.h"
#include "descriptions/tags.h"
#include "platform/dos_error.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"
#include "setup/demo_archive.h"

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

// Descriptions files in the layout boards use: the name in a field of twelve
// characters and a space, so that the description starts in column 14 and
// the first twelve characters of a line hold its name alone; the lines that
// continue an entry are indented to the same column. They stand only in areas
// whose merge keeps the order of the lines: sorting by name would part them
// from their entry.
constexpr std::size_t kNameField = 12;

std::string entry(const std::string& name, const std::string& description) {
  return name + std::string(kNameField + 1 - name.size(), ' ') + description;
}

std::string continued(const std::string& description) {
  return std::string(kNameField + 1, ' ') + description;
}

// The archive that brings its own description: a merge in the uploads area
// takes it from its FILE_ID.DIZ.
constexpr const char* kArchiveName = "STARS.ZIP";
const char* const kArchiveDescription =
    "STARS 1.2 - a map of the night sky\r\n"
    "for EGA and VGA\r\n";

std::vector<DemoArea> demo_areas() {
  return {
      {{"AREAS\\GAMES\\", "AREAS\\GAMES\\", "FILES.BBS", "Games", true, 'A'},
       "AREAS/GAMES",
       {entry("ADVENT.ZIP", "Colossal Cave, the first adventure game"),
        entry("DOOM1.ZIP", "Shareware episode of the classic 3-D shooter, needs a 386"),
        entry("TETRIS.ZIP", "Falling blocks, the original"),
        entry("ZORK1.ZIP", "The Great Underground Empire, part one")},
       {{"ADVENT.ZIP", 640},
        {"DOOM1.ZIP", 2402},
        {"TETRIS.ZIP", 812},
        {"ZORK1.ZIP", 1530},
        {"CHESS.EXE", 910},
        {"NEWGAME.ZIP", 77}}},
      {{"AREAS\\UTILS\\", "AREAS\\UTILS\\", "FILES.BBS", "Utilities", true, 'E'},
       "AREAS/UTILS",
       {"--- Archivers", entry("PKZ204G.EXE", "PKZIP 2.04g, the archiver of every board"),
        entry("ARJ241.EXE", "ARJ 2.41 archiver"), "--- Viewers and shells",
        entry("LIST90.ZIP", "LIST 9.0 text file viewer"),
        continued("Views files of any size, with search"),
        entry("4DOS.ZIP", "Command interpreter replacement")},
       {{"PKZ204G.EXE", 202574}, {"ARJ241.EXE", 3100}, {"LIST90.ZIP", 4021}, {"4DOS.ZIP", 1200}}},
      {{"AREAS\\TEXTS\\", "AREAS\\TEXTS\\", "FILES.BBS", "Text Files and Documents", false, 'B'},
       "AREAS/TEXTS",
       {entry("FAQ.TXT", "Frequently asked questions about this board"),
        continued("Calls, ratios, uploads and the file areas"), entry("README.", "Read this first"),
        entry("RULES.TXT", "Board rules"), entry("HISTORY.TXT", "How the board began")},
       {{"FAQ.TXT", 5100}, {"README", 300}, {"RULES.TXT", 450}, {"HISTORY.TXT", 900}}},
      {{"", "", "", "", false, 'A', true}, "", {}, {}},
      {{"AREAS\\UPLOADS\\", "AREAS\\UPLOADS\\", "FILES.BBS", "Uploads", true, ' '},
       "AREAS/UPLOADS",
       {entry("FRESH.ZIP", "Uploaded yesterday, checked for viruses"),
        continued("and passed on to the areas tonight"),
        entry("BBSLIST.TXT", "Other boards of the area and their numbers")},
       {{"FRESH.ZIP", 1000}, {"BBSLIST.TXT", 2200}, {"UNKNOWN.ZIP", 500}}},
      {{"AREAS\\PROG\\", "AREAS\\PROG\\", "FILES.BBS", "Programming", true, 'A'},
       "AREAS/PROG",
       {entry("NASM.ZIP", "The netwide assembler"), entry("QB45.ZIP", "QuickBASIC 4.5 examples"),
        entry("TC201.ZIP", "Turbo C 2.01")},
       {{"NASM.ZIP", 4500}, {"QB45.ZIP", 3000}, {"TC201.ZIP", 9000}}},
      {{"AREAS\\AMIGA\\", "AREAS\\AMIGA\\", "FILES.BBS", "Amiga Archive", false, 'E'},
       "AREAS/AMIGA",
       {entry("DPAINT.LHA", "Deluxe Paint demo"), entry("LHA.RUN", "Archiver for the Amiga")},
       {{"DPAINT.LHA", 7000}, {"LHA.RUN", 1100}}},
  };
}

bool has_configuration(const std::string& directory) {
  return platform::file_exists(
      platform::host_path_in(directory, std::string(config::kConfigurationFile)));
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
    // The new arrivals that are archives are real ones, so that a merge has
    // nothing to say of them: one of them describes itself.
    write_demo_zip(board + "AREAS/GAMES/NEWGAME.ZIP", {{"NEWGAME.EXE", std::string(700, 'N')}});
    write_demo_zip(board + "AREAS/UPLOADS/UNKNOWN.ZIP", {{"UNKNOWN.DOC", std::string(400, 'U')}});
    write_demo_zip(board + "AREAS/UPLOADS/" + kArchiveName,
                   {{"FILE_ID.DIZ", kArchiveDescription}, {"STARS.EXE", std::string(3000, 'S')}});
    config::BoardSettings settings;
    settings.diz_descriptions = true;
    config::save_board_settings(board + std::string(config::kBoardSettingsFile), settings);
    // Tag spacing 1; name padding 3, which puts the description of a typed or
    // merged name of nine characters (DOOM1.ZIP, STARS.ZIP) in column 14 too.
    descriptions::TagList tags;
    tags.slots.fill(std::string(config::kNotUsed));
    tags.slots[0] = "---";
    tags.slots[1] = "==";
    tags.spacing = 1;
    tags.padding = 3;
    descriptions::save_tags(board + std::string(descriptions::kTagFile), tags);
    config::TrapLines traps;
    traps.fill(std::string(config::kNotUsed));
    traps[0] = "FILES.BAK";
    traps[1] = "DESCRIPT.ION";
    config::write_trap_lines(board + std::string(config::kTrapFile), traps);
    config::Configuration c = config::standard_configuration();
    c.setup_done = true;
    c.board_name = "The QOR Demo Board";
    c.sysop_name = "Demo Sysop";
    c.last_active_area = 2;
    c.uploads_area = 5;
    c.text_colour = 11;
    c.background_colour = 1;
    config::write_configuration(board + std::string(config::kConfigurationFile), c, records);
  } catch (const platform::DosError& e) {
    message = std::string("cannot create the demo board: ") + e.what();
    return false;
  }
  message = "The demo board is ready in " + full_path_of(directory) + ".";
  return true;
}

}  // namespace setup
