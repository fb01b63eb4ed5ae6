// SPDX-License-Identifier: GPL-3.0-or-later
// The manager's operations on a Linux board: names that hold control bytes,
// areas that share a files directory, descriptions files with LF line ends.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/app_harness.h"
#include "config/configuration.h"
#include "fileops/entry_operations.h"
#include "platform/dos_path.h"
#include "support/screen_rows.h"

namespace {

using testing_support::ConfigBytes;
using testing_support::crlf;
using testing_support::exists;
using testing_support::Harness;
using testing_support::make_dir;
using testing_support::names_in;
using testing_support::read_file;
using testing_support::row_showing;
using testing_support::write_file;

// Area 1 "Games" and area 2 "Utils", each with its files directory and its
// list directory; area 1 is active.
void write_board(Harness& h, const std::string& games_files, const std::string& games_list,
                 const std::string& utils_files, const std::string& utils_list,
                 char games_placement = 'A') {
  // Cases of this file differ only in the four directory strings, so passing the same string twice
  // gives two areas that share a files or a list directory.
  write_file(h.board / "QORMGR.TAG", testing_support::tag_file({}, 1, 0));
  ConfigBytes b;
  b.area_order('N').all_files_list("ALLFILES.TXT").board_name("Board").sysop_name("Sysop");
  b.last_active_area(1).startup_mode(1);
  b.area(games_files, games_list, "FILES.BBS", "Games", 'Y', games_placement);
  // Area 2 is always placed 'E', which is why an entry moved into it is expected after the lines
  // that are already there.
  b.area(utils_files, utils_list, "FILES.BBS", "Utils", 'Y', 'E');
  b.write(h.board / "QORMGR.DAT");
}

TEST(LinuxBoard, ANameFieldHoldingATabGivesNoCommand) {
  // The entry's name runs up to the first space, so here it is A.ZIP, a TAB and B.ZIP. DOS takes a
  // TAB between arguments as a separator, so a DEL or COPY built from this name would reach the
  // two files A.ZIP and B.ZIP instead.
  const std::string tab_line = "A.ZIP\tB.ZIP an entry";
  const struct {
    const char* what;
    std::string keys;
    std::vector<std::string> utils_after;
  } cases[] = {
      {"delete, answered Y", "2\n1\nY\n", {"TOOL.ZIP A tool"}},
      {"move, answered Y", "5\n1\n2\nY\n", {"TOOL.ZIP A tool", tab_line}},
  };
  for (const auto& c : cases) {
    Harness h(c.keys);
    for (const char* d : {"GAMES", "UTILS"}) make_dir(h.board / d);
    write_board(h, "GAMES\\", "GAMES\\", "UTILS\\", "UTILS\\");
    write_file(h.board / "GAMES/FILES.BBS", crlf({tab_line, "B.ZIP its own line"}));
    write_file(h.board / "UTILS/FILES.BBS", crlf({"TOOL.ZIP A tool"}));
    // Each file holds its own name as its content. All three names exist, so a command that splits
    // at the TAB finds something to delete or copy, and the checks below see a lost or overwritten
    // file.
    for (const char* f : {"A.ZIP", "B.ZIP", "A.ZIP\tB.ZIP"})
      write_file(h.board / (std::string("GAMES/") + f), f);
    h.run();
    // A move asks one question more than a delete, the destination area, so its confirmation comes
    // one prompt later. The question must show the whole name, TAB included.
    EXPECT_NE(row_showing(h.prompt(c.keys[0] == '2' ? 2 : 3), "the file A.ZIP\tB.ZIP"), 0)
        << c.what;
    for (const char* f : {"A.ZIP", "B.ZIP", "A.ZIP\tB.ZIP"})
      EXPECT_EQ(read_file(h.board / (std::string("GAMES/") + f)), f) << c.what;
    // The line goes even though no file command was given, and B.ZIP's own line stays although its
    // name is part of the removed one.
    EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf({"B.ZIP its own line"})) << c.what;
    EXPECT_EQ(read_file(h.board / "UTILS/FILES.BBS"), crlf(c.utils_after)) << c.what;
    // The moved line arrives without a file: no part of the split name may turn up in the
    // destination.
    EXPECT_EQ(names_in(h.board / "UTILS"), (std::vector<std::string>{"FILES.BBS"})) << c.what;
  }
}

TEST(LinuxBoard, ARenameToANameHoldingATabChangesOnlyTheLine) {
  Harness h("3\n1\na\tb.z\n\n\n");
  make_dir(h.board / "GAMES");
  write_board(h, "GAMES\\", "GAMES\\", "GAMES\\", "GAMES\\");
  write_file(h.board / "GAMES/FILES.BBS", crlf({"GAME.ZIP A game"}));
  write_file(h.board / "GAMES/GAME.ZIP", "game");
  h.run();
  // The typed a\tb.z is stored in capitals and replaces only the name before the first space.
  // Lines are counted from 1 here.
  EXPECT_EQ(h.state.lines.at(1), "A\tB.Z A game");
  // GAME.ZIP keeps its old name on disk, since a REN with a TAB in its argument would not name one
  // file.
  EXPECT_EQ(names_in(h.board / "GAMES"), (std::vector<std::string>{"FILES.BBS", "GAME.ZIP"}));
}

TEST(LinuxBoard, AMoveBetweenAreasOfOneFilesDirectoryMovesTheLineAndKeepsTheFile) {
  const struct {
    const char* what;
    std::string utils_files;  // "@" stands for the board's directory
  } cases[] = {
      {"the same directory", "FILES\\"},
      {"in other letters", "files\\"},
      {"with a drive", "C:@\\FILES\\"},
      {"through a link", "LINKED\\"},
  };
  for (const auto& c : cases) {
    Harness h("5\n1\n2\nY\n");
    // Only the files directory is shared. With a list directory each, the areas have separate
    // FILES.BBS files, so the line really has to travel between two lists.
    for (const char* d : {"FILES", "GLIST", "ULIST"}) make_dir(h.board / d);
    // The link's target is relative and so is resolved from the directory that holds the link:
    // LINKED leads to the board's own FILES.
    ASSERT_EQ(::symlink("FILES", (h.board / "LINKED").c_str()), 0);
    std::string utils_files = c.utils_files;
    if (auto at = utils_files.find('@'); at != std::string::npos)
      utils_files.replace(at, 1, config::with_backslashes(h.board.path()));
    write_board(h, "FILES\\", "GLIST\\", utils_files, "ULIST\\");
    write_file(h.board / "GLIST/FILES.BBS", crlf({"GAME.ZIP A game", "OTHER.ZIP x"}));
    write_file(h.board / "ULIST/FILES.BBS", crlf({"TOOL.ZIP A tool"}));
    // There is a single host file behind both areas. A COPY followed by DEL, right for two
    // directories, would destroy it here.
    write_file(h.board / "FILES/GAME.ZIP", "the only copy");
    h.run();
    EXPECT_EQ(read_file(h.board / "FILES/GAME.ZIP"), "the only copy") << c.what;
    EXPECT_EQ(read_file(h.board / "GLIST/FILES.BBS"), crlf({"OTHER.ZIP x"})) << c.what;
    EXPECT_EQ(read_file(h.board / "ULIST/FILES.BBS"), crlf({"TOOL.ZIP A tool", "GAME.ZIP A game"}))
        << c.what;
    // Every screen that waited for an answer is searched, not just the last, because a warning
    // could have been drawn and then cleared again.
    for (const screen::Screen& s : h.terminal.prompts())
      for (int row = 1; row <= 24; ++row) {
        EXPECT_EQ(s.row_text(row).find("already in the DESTINATION"), std::string::npos) << c.what;
        EXPECT_EQ(s.row_text(row).find("copied onto itself"), std::string::npos) << c.what;
      }
    // The move goes to area 2 but must leave the user in area 1, the one write_board made active.
    EXPECT_EQ(h.state.active_area, 1);
  }
}

// The operation alone: which commands it gives, and when the original goes.
TEST(LinuxBoard, TheOriginalIsDeletedOnlyWhenAnotherHostFileHoldsItsBytes) {
  testing_support::TempDir dir;
  platform::set_drive_map(platform::DriveMap::parse("C=" + dir.path()));
  make_dir(dir / "FROM");
  make_dir(dir / "TO");
  const config::Area from{"C:\\FROM\\", "C:\\FROM\\", "FILES.BBS",
                          "From",       true,         config::Placement::Alphabetical};
  const config::Area to{"C:\\TO\\", "C:\\TO\\", "FILES.BBS",
                        "To",       true,       config::Placement::Alphabetical};
  std::vector<std::string> given;
  // This runner reports success but does nothing. An outcome other than a finished move must then
  // come from comparing the files, not from a failed command.
  auto recording = [&](std::string_view line) {
    given.emplace_back(line);
    return true;
  };
  // This one notes the command and also carries it out, so the files on disk show its effect.
  auto running = [&](std::string_view line) {
    given.emplace_back(line);
    return dos::run_command(line, [](std::string_view) {});
  };
  using fileops::FileMove;

  // The destination's file is the same host file (a hard link): no DEL.
  write_file(dir / "FROM/A.ZIP", "aaaa");
  // After this both names lead to the same bytes, although the two directories differ.
  ASSERT_EQ(::link((dir / "FROM/A.ZIP").c_str(), (dir / "TO/A.ZIP").c_str()), 0);
  EXPECT_EQ(
      fileops::move_entry_file(from, to, "", "A.ZIP",
                               {.delete_original = true, .destination_had_file = true}, running),
      FileMove::AlreadyThere);
  // The COPY is still given, since only the directories are known to differ beforehand; the check
  // that withholds the DEL looks at the file itself.
  EXPECT_EQ(given, (std::vector<std::string>{"COPY C:\\FROM\\A.ZIP C:\\TO\\A.ZIP"}));
  EXPECT_EQ(read_file(dir / "FROM/A.ZIP"), "aaaa");

  // A file of the same size but other bytes is no copy: no DEL.
  given.clear();
  write_file(dir / "FROM/B.ZIP", "bbbb");
  write_file(dir / "TO/B.ZIP", "xxxx");
  EXPECT_EQ(
      fileops::move_entry_file(from, to, "", "B.ZIP",
                               {.delete_original = true, .destination_had_file = true}, recording),
      FileMove::CopyIncomplete);
  // The one command is the COPY. TO/B.ZIP still holds xxxx against bbbb, so equal sizes must not
  // be enough to allow the DEL.
  EXPECT_EQ(given.size(), 1u);
  EXPECT_EQ(read_file(dir / "FROM/B.ZIP"), "bbbb");

  // One directory under two names: no command at all.
  given.clear();
  // The path differs from FROM only in its letters' case, which a DOS path ignores and a Linux
  // host does not.
  const config::Area again{"C:\\from\\", "C:\\TO\\", "FILES.BBS",
                           "Again",      true,       config::Placement::Alphabetical};
  EXPECT_EQ(
      fileops::move_entry_file(from, again, "", "B.ZIP",
                               {.delete_original = true, .destination_had_file = false}, recording),
      FileMove::AlreadyThere);
  EXPECT_TRUE(given.empty());

  // A whole copy elsewhere: COPY, then DEL.
  given.clear();
  // This step builds on the earlier ones: FROM/B.ZIP has survived with bbbb, and TO/B.ZIP still
  // holds xxxx, which the real COPY must overwrite before the original may go.
  EXPECT_EQ(
      fileops::move_entry_file(from, to, "", "B.ZIP",
                               {.delete_original = true, .destination_had_file = true}, running),
      FileMove::Moved);
  EXPECT_EQ(given.size(), 2u);
  EXPECT_EQ(read_file(dir / "TO/B.ZIP"), "bbbb");
  EXPECT_FALSE(exists(dir / "FROM/B.ZIP"));
  platform::set_drive_map(platform::DriveMap::from_environment());
}

const std::filesystem::path kCorpus = std::filesystem::path(QOR_CORPUS_DIR) / "files-bbs";
const char* const kLfFile = "ansi-bbs__files_bbs-aminet_cd_10-1996.bbs";

// Cuts at LF only and drops it; a CR before it would stay in the line, so CRLF ends cannot pass
// unnoticed.
std::vector<std::string> split_lf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0, end;
  while ((end = bytes.find('\n', start)) != std::string::npos) {
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  // After the loop, start lies behind the last LF. For "a\nb" it is 2 while the size is 3, so the
  // check fails; the unfinished "b" is not returned.
  EXPECT_EQ(start, bytes.size()) << "every line ends with LF";
  return lines;
}

TEST(LinuxBoard, EditingOneLineOfAnLfFileChangesOnlyThatLine) {
  if (!std::filesystem::exists(kCorpus / kLfFile)) GTEST_SKIP() << "needs ../shared/corpus";
  Harness h("3\n2\n\nA new description\n\n{F1}{F1}");
  make_dir(h.board / "GAMES");
  write_board(h, "GAMES\\", "GAMES\\", "GAMES\\", "GAMES\\");
  const std::string original = read_file((kCorpus / kLfFile).string());
  write_file(h.board / "GAMES/FILES.BBS", original);
  h.run();
  std::vector<std::string> expected = split_lf(original);
  expected[1] = expected[1].substr(0, expected[1].find(' ')) + " A new description";
  std::string bytes;
  // The expected bytes are rebuilt with bare LF, so a save that turned the file to CRLF would fail
  // even with the right text.
  for (const std::string& line : expected) bytes += line + "\n";
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), bytes);
}

TEST(LinuxBoard, AMergeOfAnLfFileSortsItsLinesAndJoinsNone) {
  if (!std::filesystem::exists(kCorpus / kLfFile)) GTEST_SKIP() << "needs ../shared/corpus";
  Harness h("4\n");
  make_dir(h.board / "GAMES");
  write_board(h, "GAMES\\", "GAMES\\", "GAMES\\", "GAMES\\");
  const std::string original = read_file((kCorpus / kLfFile).string());
  write_file(h.board / "GAMES/FILES.BBS", original);
  // A temporary file a crash of the safe writer could leave is no new file.
  for (const char* f : {"AAA.LHA", "ZZZ.LHA", ".FILES.BBS.x1Y2z3"})
    write_file(h.board / (std::string("GAMES/") + f), f);
  h.run();
  std::string written = read_file(h.board / "GAMES/FILES.BBS");
  EXPECT_EQ(written.find('\r'), std::string::npos);
  std::vector<std::string> lines = split_lf(written);
  // What the manager holds in memory after the merge must be the same lines, in the same order, as
  // it wrote.
  EXPECT_EQ(lines, h.state.lines.lines());
  std::vector<std::string> expected = split_lf(original);
  // Files without an entry come in as a bare name. The dot file is left out of the expected lines
  // on purpose.
  expected.push_back("AAA.LHA");
  expected.push_back("ZZZ.LHA");
  // Both sides are sorted by plain bytes, so this comparison is about content alone: a joined,
  // lost or doubled line shows up whatever order the merge chose. The order is checked separately
  // below.
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> sorted = lines;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, expected) << "each line of the file whole, and the two new names";
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_LE(lines[i - 1].substr(0, lines[i - 1].find(' ')),
              lines[i].substr(0, lines[i].find(' ')))
        << "sorted by name";
}

TEST(LinuxBoard, TheAllFilesListOfAnLfFileEndsEveryLineWithCrLf) {
  if (!std::filesystem::exists(kCorpus / kLfFile)) GTEST_SKIP() << "needs ../shared/corpus";
  Harness h("6\n");
  make_dir(h.board / "GAMES");
  write_board(h, "GAMES\\", "GAMES\\", "GAMES\\", "GAMES\\");
  const std::string original = read_file((kCorpus / kLfFile).string());
  write_file(h.board / "GAMES/FILES.BBS", original);
  h.run();
  std::string list = read_file(h.board / "ALLFILES.TXT");
  // With a file of 10 lines the expected count is 1 + 2 * (4 + 10) = 29: one title line, then per
  // area four lines around its entries.
  std::size_t crlfs = 0;
  for (std::size_t at = list.find("\r\n"); at != std::string::npos; at = list.find("\r\n", at + 2))
    ++crlfs;
  // The title, then both areas (they share the file) under their banners.
  EXPECT_EQ(crlfs, 1 + 2 * (4 + split_lf(original).size()));
  // As many LFs as CRLF pairs means that no LF stands without its CR.
  EXPECT_EQ(static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n')), crlfs);
  // Building the list only reads the descriptions file, whose own LF ends must survive.
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), original);
}

}  // namespace
