// SPDX-License-Identifier: GPL-3.0-or-later
// The merge, the delete and the move run as operations, with no terminal.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/app_harness.h"
#include "config/configuration.h"
#include "config/trap_lines.h"
#include "descriptions/descriptions_file.h"
#include "descriptions/tags.h"
#include "fileops/entry_operations.h"
#include "fileops/merge_operation.h"
#include "fileops/merge_run.h"
#include "fileops/run_merge.h"
#include "platform/dos_path.h"
#include "support/board_in.h"

namespace {

using testing_support::ConfigBytes;
using testing_support::crlf;
using testing_support::exists;
using testing_support::Harness;
using testing_support::make_dir;
using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_file;

// Runs the merge, the delete and the move of entries through their own functions and checks the
// lines, files and command lines that come out. A board is described by its placement code, the
// files on its disk and the lines of its FILES.BBS, and is written into a temporary directory for
// each run. The merge goes in stages that share one run object: take a directory listing, gather
// the names, delete the listing, clean and order the lines, then write. Commands go through a
// function the caller supplies, so a test can record them, carry them out or make them fail.
struct Board {
  // Goes unchanged into the area's record. 'A' asks for an alphabetical sort and 'E' puts new
  // names at the end.
  char placement;
  std::vector<std::string> files;
  std::vector<std::string> descriptions;
};

void write_board(const TempDir& dir, const Board& b) {
  make_dir(dir / "GAMES");
  // The contents are plain text even for names ending in ZIP; these tests work with names only.
  for (const std::string& f : b.files) write_file(dir / ("GAMES/" + f), "data of " + f);
  write_file(dir / "GAMES/FILES.BBS", crlf(b.descriptions));
  write_file(dir / "QORMGR.TAG", testing_support::tag_file({"---"}));
  // The trap file names FILES.BAK, and a file of that name on the disk does not get into the
  // merged list.
  write_file(dir / "QORMGR.TRP", crlf({"FILES.BAK"}));
  ConfigBytes c;
  c.area_order('N').board_name("Board").last_active_area(1).startup_mode(1);
  c.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', b.placement);
  c.write(dir / "QORMGR.DAT");
}

// The descriptions file after option 4 at the screen.
std::string through_option_4(const Board& b) {
  // The input picks option 4 and then answers the next prompt with ENTER. The harness has a board
  // directory of its own, so this run shares no files with the direct one.
  Harness h("4\n\n");
  write_board(h.board, b);
  h.run();
  return read_file(h.board / "GAMES/FILES.BBS");
}

// The descriptions file after the operation alone, and the commands it gave.
std::string through_the_operation(const Board& b, std::vector<std::string>& commands) {
  // The directory is local to this call, so the file's content is returned and not its path. The
  // commands are added to the caller's vector, which must be empty at the start for an exact
  // comparison.
  TempDir dir;
  write_board(dir, b);
  const config::Board whole = testing_support::board_in(dir.path());
  const config::BoardArea board = config::area_of(whole, 1);
  auto run = [&](std::string_view line) {
    // Records the line and then really runs it, because the merge reads the listing that the DIR
    // command leaves behind.
    commands.emplace_back(line);
    return dos::run_builtin_command(
        line, [](std::string_view) {}, [](std::string_view) {});
  };
  testing_support::run_merge(board, run).write(board);
  // The listing lies in the area's own directory, so the merge must delete it before it is done.
  EXPECT_FALSE(exists(dir / "GAMES/QORMGRTM.TMP"));
  return read_file(dir / "GAMES/FILES.BBS");
}

TEST(MergeOperation, WritesWhatOption4WritesForTheSameBoard) {
  // No expected text is given: the two ways of running the merge are compared with each other. The
  // boards cover continuation lines, an entry without a file, a refused sort, entries that are all
  // listed already, and an empty descriptions file.
  const Board boards[] = {
      {' ', {"NEW.ZIP", "OLD.ZIP"}, {"OLD.ZIP old", " more of it"}},
      {'A', {"C.ZIP", "A.ZIP", "B.ZIP"}, {"B.ZIP b", "GONE.ZIP gone"}},
      {'A', {"C.ZIP", "A.ZIP"}, {"--- Games", "C.ZIP c"}},  // the comment line keeps the order
      {'E', {"X.ZIP", "Y.ZIP"}, {"X.ZIP", "Y.ZIP y"}},
      {'B', {"N.ZIP"}, {"O.ZIP o"}},
      {' ', {"FILES.BAK", "QORMGR.DAT", "K.ZIP"}, {}},
  };
  for (const Board& b : boards) {
    std::vector<std::string> commands;
    EXPECT_EQ(through_the_operation(b, commands), through_option_4(b)) << b.placement;
    // Checked after the call above has filled the vector. The merge gives exactly two commands, in
    // this order, whatever the placement.
    EXPECT_EQ(commands, (std::vector<std::string>{"DIR GAMES\\*.* > GAMES\\QORMGRTM.TMP",
                                                  "DEL GAMES\\QORMGRTM.TMP"}));
  }
}

TEST(MergeOperation, ReportsTheSortAndItsRefusal) {
  TempDir dir;
  write_board(dir, {'A', {"B.ZIP", "A.ZIP"}, {"--- Games"}});
  const config::Board whole = testing_support::board_in(dir.path());
  const config::BoardArea board = config::area_of(whole, 1);
  descriptions::LineStore lines;
  // The store holds views, not strings. Literals are fine here because they last as long as the
  // program.
  lines.lines = {"B.ZIP", "A.ZIP", "--- Games"};
  fileops::MergeOrder order = fileops::clean_and_order(board, lines);
  // The area asks for a sort, but the comment line forbids it. The refusal is reported in its own
  // flag so that a caller can tell it from an area that did not ask.
  EXPECT_TRUE(order.sort_refused);
  EXPECT_FALSE(order.sorted);
  lines.lines = {"B.ZIP", "A.ZIP"};
  order = fileops::clean_and_order(board, lines);
  EXPECT_TRUE(order.sorted);
  EXPECT_EQ(lines.lines, (std::vector<std::string_view>{"A.ZIP", "B.ZIP"}));
}

// The board's merge, its stages run with the command lines it gives.
struct BoardMerge {
  explicit BoardMerge(const TempDir& dir)
      : whole(testing_support::board_in(dir.path())), board(config::area_of(whole, 1)) {}

  // Must be declared before the area, which is made from it: members are initialized in the order
  // of their declaration, not in that of the constructor's list.
  config::Board whole;
  config::BoardArea board;
  std::function<bool(std::string_view)> run = [](std::string_view line) {
    return dos::run_builtin_command(
        line, [](std::string_view) {}, [](std::string_view) {});
  };
};

TEST(MergeRun, ADryRunGivesTheRealRunsListAndLeavesTheBoardAsItIs) {
  const Board boards[] = {
      {' ', {"NEW.ZIP", "OLD.ZIP"}, {"OLD.ZIP old", " more of it"}},
      {'A', {"C.ZIP", "A.ZIP", "B.ZIP"}, {"B.ZIP b", "GONE.ZIP gone"}},
      {'E', {"X.ZIP", "Y.ZIP", "Z.ZIP"}, {"Y.ZIP y", "X.ZIP"}},
  };
  for (const Board& b : boards) {
    for (const bool file_there : {true, false}) {
      TempDir dir;
      write_board(dir, b);
      // Lies outside GAMES, so the listing written there cannot turn up among the area's files.
      make_dir(dir / "SCRATCH");
      // Without the file the dry run has a second thing to prove: its write stage must not create
      // one.
      if (!file_there) std::filesystem::remove(dir / "GAMES/FILES.BBS");
      const std::string before = file_there ? read_file(dir / "GAMES/FILES.BBS") : "";
      BoardMerge m(dir);
      // A dry run gets the listing from this function. The text of the command is collected in
      // memory and written to the scratch path, so GAMES is not touched even for a moment.
      fileops::MergeRun dry(fileops::MergeRun::DryRun{
          dir / "SCRATCH/listing", [](const std::string& line, const std::string& listing) {
            std::string text;
            dos::run_builtin_command(
                line, [&](std::string_view s) { text += s; }, [](std::string_view) {});
            write_file(listing, text);
          }});
      // The stages are called in the same order as in a real run, the write included. Each works
      // on what the one before left in the run object.
      dry.capture(m.board, m.run);
      dry.gather(m.board);
      dry.delete_listing(m.board, m.run);
      dry.clean_and_order(m.board, {});
      dry.write(m.board);
      const std::string what = std::string(1, b.placement) + (file_there ? "" : " no FILES.BBS");
      // These checks come before the real run, which makes and deletes its own listing in GAMES
      // and would blur what the dry run did.
      EXPECT_FALSE(exists(dir / "GAMES/QORMGRTM.TMP")) << what;
      EXPECT_EQ(exists(dir / "GAMES/FILES.BBS"), file_there) << what;
      if (file_there) {
        EXPECT_EQ(read_file(dir / "GAMES/FILES.BBS"), before) << what;
      }

      // Starts from the same board, which the dry run left as it was. Its result is not written
      // either; only the lists and names are compared.
      const fileops::MergeRun real = testing_support::run_merge(m.board, m.run);
      EXPECT_EQ(dry.lines().strings(), real.lines().strings()) << what;
      EXPECT_EQ(dry.names(), real.names()) << what;
    }
  }
}

// A recovery after a failed write cleans and orders the run's list again: it
// stays as it was, the file's header of loose lines first, in CR LF and LF files.
TEST(MergeRun, ARepeatOfTheCleaningAfterAFailedWriteLeavesTheListAsItWas) {
  for (const char* ends : {"\r\n", "\n"}) {
    TempDir dir;
    // The descriptions stay empty here because the helper ends lines with CR LF only. The file is
    // written again below with the line end under test.
    write_board(dir, {'A', {"C.ZIP", "A.ZIP", "FILES.BAK", "ZED.ZIP"}, {}});
    std::string file;
    for (const char* line : {"=== Games of the month ===", "ZED.ZIP z", "(c) 1994 Zed Soft",
                             " more of zed", "B.ZIP b", "C.ZIP c"})
      file += std::string(line) + ends;
    write_file(dir / "GAMES/FILES.BBS", file);
    BoardMerge m(dir);
    fileops::MergeRun run = testing_support::run_merge(m.board, m.run);
    const std::vector<std::string> merged = run.lines().strings();
    // The loose line at the top belongs to no entry and stays first. The two lines after ZED.ZIP
    // move with it when A.ZIP, B.ZIP and C.ZIP sort before it. FILES.BAK is kept out, and B.ZIP
    // stays although it has no file.
    EXPECT_EQ(merged,
              (std::vector<std::string>{"=== Games of the month ===", "A.ZIP", "B.ZIP b", "C.ZIP c",
                                        "ZED.ZIP z", "(c) 1994 Zed Soft", " more of zed"}))
        << (ends[0] == '\n' ? "LF" : "CR LF");
    // No write is made to fail; the second cleaning is called directly. It must report a sort
    // again although the lines are already in order.
    EXPECT_TRUE(run.clean_and_order(m.board, {}).sorted);
    EXPECT_EQ(run.lines().strings(), merged) << (ends[0] == '\n' ? "LF" : "CR LF");
  }
}

TEST(MergeOperation, CountsAddedEntriesAndRemovedLinesAsMultisets) {
  struct Case {
    // Added counts entries and removed counts lines, so the two need not match the change in
    // length. Two equal lines of which one is left give one removed, a new order gives none, and
    // an empty line that goes counts as removed.
    std::vector<std::string> before, after;
    std::size_t added, removed;
  };
  const Case cases[] = {
      {{}, {}, 0, 0},
      {{"A a"}, {"N.ZIP", "A a"}, 1, 0},
      {{" same", "X x", " same"}, {"X x", " same"}, 0, 1},
      {{"B b", "A a"}, {"A a", "B b"}, 0, 0},
      {{"A a", ""}, {"A a", "C.ZIP", "D.ZIP"}, 2, 1},
      // A new name with a FILE_ID.DIZ of ten lines is one name added.
      {{"A a"},
       {"A a", "N.ZIP  line 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", " 10"},
       1,
       0},
      // Loose lines of a description are no entries; a file of no extension is one.
      {{"A.ZIP a"},
       {"A.ZIP a", "N.ZIP n", "(c) 1994 Star Games", "VGA, Sound Blaster.", "README the readme"},
       2,
       0},
  };
  descriptions::EntryRule rule;
  // A name without an extension looks like loose text, so the rule has to know the file. With it,
  // README and N.ZIP make the two entries added in the last case.
  rule.files.add("README");
  for (const Case& c : cases) {
    using Views = std::vector<std::string_view>;
    // The views point into the strings of the case, which outlive the call.
    fileops::MergeCounts n = fileops::count_changes(Views(c.before.begin(), c.before.end()),
                                                    Views(c.after.begin(), c.after.end()), rule);
    EXPECT_EQ(n.added, c.added);
    EXPECT_EQ(n.removed, c.removed);
  }
}

TEST(EntryOperations, DeleteGivesOneCommandForAPlainNameAndTakesTheLine) {
  TempDir dir;
  config::Area area;
  area.files_directory = "GAMES\\";
  struct Case {
    std::string line;
    // The first flag asks for the file to be deleted, the second for the line to be taken out.
    // Each works without the other.
    fileops::EntryChoice choice;
    std::vector<std::string> commands;
    int lines_left;
  };
  // A blank inside the name is dropped, so "A B.ZIP" gives AB.ZIP. A wildcard gives no command,
  // since DEL would take every file that matches, but its line still goes.
  const Case cases[] = {
      {"A.ZIP        an entry", {true, true}, {"DEL GAMES\\A.ZIP"}, 1},
      {"A.ZIP        an entry", {false, true}, {}, 1},
      {"A.ZIP        an entry", {false, false}, {}, 2},
      {"A B.ZIP      spaced", {true, true}, {"DEL GAMES\\AB.ZIP"}, 1},
      {"A*.ZIP       a wildcard", {true, true}, {}, 1},
  };
  for (const Case& c : cases) {
    descriptions::LineList lines;
    lines.lines() = {c.line, "OTHER.ZIP other"};
    const std::string file = fileops::file_to_delete(area, "", lines.at(1), c.choice);
    fileops::remove_entry_lines(lines, 1, c.choice);
    EXPECT_EQ(file.empty() ? std::vector<std::string>{} : std::vector<std::string>{"DEL " + file},
              c.commands)
        << c.line;
    EXPECT_EQ(lines.count(), c.lines_left) << c.line;
    // Holds for the case that keeps both lines as well.
    EXPECT_TRUE(lines.modified);
  }
}

TEST(EntryOperations, AMoveDeletesTheOriginalOnlyAfterAWholeCopy) {
  TempDir dir;
  make_dir(dir / "FROM");
  make_dir(dir / "TO");
  config::Area from, to;
  from.files_directory = "FROM\\";
  to.files_directory = "TO\\";
  auto builtin = [](std::string_view l) {
    return dos::run_builtin_command(
        l, [](std::string_view) {}, [](std::string_view) {});
  };

  write_file(dir / "FROM/A.ZIP", "archive");
  EXPECT_EQ(
      fileops::move_entry_file(from, to, "", "A.ZIP",
                               {.delete_original = true, .destination_had_file = false}, builtin),
      fileops::FileMove::Moved);
  EXPECT_FALSE(exists(dir / "FROM/A.ZIP"));
  EXPECT_EQ(read_file(dir / "TO/A.ZIP"), "archive");

  // A copy that does not arrive: the original stays, the check file goes.
  write_file(dir / "FROM/B.ZIP", "archive");
  // Puts a file at the destination before the copy, so that a copy that never arrives can be told
  // from one that did.
  fileops::make_destination_check_file("TO\\B.ZIP");
  // Runs nothing: it reports success for DEL lines and failure for the rest, the copy included.
  // The check file is gone at the end all the same, so the move removes it without a command.
  auto failing = [](std::string_view l) { return l.rfind("DEL", 0) == 0; };
  EXPECT_EQ(
      fileops::move_entry_file(from, to, "", "B.ZIP",
                               {.delete_original = true, .destination_had_file = false}, failing),
      fileops::FileMove::CopyIncomplete);
  EXPECT_TRUE(exists(dir / "FROM/B.ZIP"));
  EXPECT_FALSE(exists(dir / "TO/B.ZIP"));

  // The runner is the working one here, so the name itself must stop the move. A wildcard could
  // match more files than the one entry.
  EXPECT_EQ(
      fileops::move_entry_file(from, to, "", "B*.ZIP",
                               {.delete_original = true, .destination_had_file = false}, builtin),
      fileops::FileMove::NotPlain);
  EXPECT_TRUE(exists(dir / "FROM/B.ZIP"));
}

}  // namespace
