// SPDX-License-Identifier: GPL-3.0-or-later
// The directory merge with descriptions of new files from their archives.

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/app_harness.h"
#include "config/configuration.h"
#include "config/trap_lines.h"
#include "descriptions/tags.h"
#include "fileops/merge_operation.h"
#include "support/archive_maker.h"

namespace {

using testing_support::ArchiveForm;
using testing_support::ConfigBytes;
using testing_support::crlf;
using testing_support::Harness;
using testing_support::make_archive;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

const std::string kLong(250, 'L');

std::string incompressible(std::size_t n) {
  std::string s(n, '\0');
  std::uint32_t x = 12345;
  for (char& c : s) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  return s;
}

// The line of LONG.ZIP: name, padding, separator and its DIZ, cut at 230.
std::string long_line() {
  return ("LONG.ZIP    " + kLong).substr(0, 230);
}

// Area 1 in GAMES\ with the placement; name padding 3; new archives of every
// kind next to files FILES.BBS already has lines for.
void write_board(const std::string& dir, char placement,
                 const std::vector<std::string>& descriptions) {
  testing_support::make_dir(dir + "/GAMES");
  auto game = [&](const std::string& name) { return dir + "/GAMES/" + name; };
  make_archive(game("NEW.ZIP"), ArchiveForm::Zip,
               {{"GAME.EXE", "MZ..."}, {"FILE_ID.DIZ", "\x1b[1mNew game\x1b[0m\r\nfor two\r\n"}});
  make_archive(game("ART.7Z"), ArchiveForm::SevenZip, {{"DESC.SDI", "An SDI text"}});
  make_archive(game("space game deluxe.zip"), ArchiveForm::Zip, {{"file_id.diz", "Space game"}});
  make_archive(game("LONG.ZIP"), ArchiveForm::Zip, {{"FILE_ID.DIZ", kLong}});
  make_archive(game("OLD.ZIP"), ArchiveForm::Zip, {{"FILE_ID.DIZ", "never a second line"}});
  make_archive(game("BARE.ZIP"), ArchiveForm::Zip, {{"FILE_ID.DIZ", "not for an old entry"}});
  make_archive(game("BROKEN.ZIP"), ArchiveForm::Zip,
               {{"DATA.BIN", incompressible(20000)}, {"FILE_ID.DIZ", "lost"}});
  EXPECT_EQ(::truncate(game("BROKEN.ZIP").c_str(), 300), 0);
  write_file(game("NOTES.TXT"), "plain text\r\n");
  write_file(game("FILES.BBS"), crlf(descriptions));
  write_file(dir + "/QORMGR.TAG", testing_support::tag_file({"---"}));
  write_file(dir + "/QORMGR.TRP", "");
  ConfigBytes c;
  c.byte(1, 2, 'N').text(2, 1, "Board").integer(3, 25, 1).integer(3, 53, 1);
  c.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', placement);
  c.write(dir + "/QORMGR.DAT");
}

const std::vector<std::string> kBefore = {"ZOO.ZIP the zoo", "OLD.ZIP  the sysop's text",
                                          "BARE.ZIP"};

fileops::MergedLines merge(const TempDir& dir, bool diz) {
  config::LoadResult loaded = config::load_configuration(dir / "QORMGR.DAT");
  descriptions::TagList tags = descriptions::load_tags(dir / "QORMGR.TAG");
  config::TrapLines traps = config::read_trap_lines(dir / "QORMGR.TRP");
  fileops::MergeBoard board{loaded.areas[1], loaded.configuration.base_path, traps, tags};
  auto run = [](std::string_view line) {
    return dos::run_builtin_command(
        line, [](std::string_view) {}, [](std::string_view) {});
  };
  fileops::MergeOptions options;
  options.diz_descriptions = diz;
  return fileops::merge_directory(board, run, options);
}

TEST(DizMerge, OffGivesTodaysFileAndOnDescribesTheNewNamesOnly) {
  TempDir dir;
  write_board(dir.path(), 'A', kBefore);
  fileops::MergedLines off = merge(dir, false);
  EXPECT_EQ(off.lines.strings(),
            (std::vector<std::string>{"ART.7Z", "BARE.ZIP", "BROKEN.ZIP", "LONG.ZIP", "NEW.ZIP",
                                      "NOTES.TXT", "OLD.ZIP  the sysop's text", "S~8E4C05.ZIP",
                                      "ZOO.ZIP the zoo"}));
  EXPECT_TRUE(off.order.descriptions.empty());

  fileops::MergedLines on = merge(dir, true);
  EXPECT_EQ(on.lines.strings(),
            (std::vector<std::string>{"ART.7Z    An SDI text", "BARE.ZIP", "BROKEN.ZIP",
                                      long_line(), "NEW.ZIP    New game for two", "NOTES.TXT",
                                      "OLD.ZIP  the sysop's text", "S~8E4C05.ZIP    Space game",
                                      "ZOO.ZIP the zoo"}));
  EXPECT_TRUE(on.order.sorted);
  std::vector<std::string> notes;
  for (const fileops::NameDescription& d : on.order.descriptions)
    if (!fileops::note_line(d).empty()) notes.push_back(fileops::note_line(d));
  EXPECT_EQ(notes, std::vector<std::string>{"BROKEN.ZIP  no description: damaged archive"});
  EXPECT_EQ(on.order.descriptions.size(), 6u) << "every new name, none of the old entries";
}

TEST(DizMerge, NewNamesAtTheEndAreDescribedToo) {
  TempDir dir;
  write_board(dir.path(), 'E', {"OLD.ZIP old", "NEW.ZIP"});
  fileops::MergedLines on = merge(dir, true);
  // The bare NEW.ZIP line of the file is an old entry: it moves to the end
  // and stays bare, as without descriptions.
  EXPECT_EQ(on.lines.strings(),
            (std::vector<std::string>{"OLD.ZIP old", "ART.7Z    An SDI text",
                                      "BARE.ZIP    not for an old entry", "BROKEN.ZIP", long_line(),
                                      "NEW.ZIP", "NOTES.TXT", "S~8E4C05.ZIP    Space game"}));
}

TEST(DizMerge, Option4TakesTheBoardSettingAndShowsTheNotes) {
  for (bool diz : {false, true}) {
    SCOPED_TRACE(diz ? "on" : "off");
    Harness h("4\n\n");
    write_board(h.board.path(), 'A', {"--- Games", "OLD.ZIP old"});
    if (diz) write_file(h.board / ".qormgr.ini", "diz_descriptions=yes\r\n");
    h.run();
    ASSERT_GE(h.prompt_count(), 2u);
    const screen::Screen& s = h.prompt(1);
    EXPECT_EQ(s.row_trimmed(7),
              "Merging all file names, alphabetizing by filename, and writing FILES.BBS");
    EXPECT_EQ(s.row_trimmed(8), diz ? "BROKEN.ZIP  no description: damaged archive"
                                    : "A COMMENT LINE TAG has been detected in this file.  "
                                      "QORManager WILL NOT");
    const std::string files_bbs = read_file(h.board / "GAMES/FILES.BBS");
    EXPECT_EQ(files_bbs.find("NEW.ZIP    New game for two\r\n") != std::string::npos, diz);
    EXPECT_NE(files_bbs.find("--- Games\r\n"), std::string::npos);
  }
}

}  // namespace
