// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_harness.h"
#include "descriptions/entry.h"
#include "fileops/literal_rules.h"
#include "platform/text_file.h"
#include "support/screen_rows.h"

namespace {

using testing_support::ConfigBytes;
using testing_support::crlf;
using testing_support::exists;
using testing_support::Harness;
using testing_support::make_dir;
using testing_support::read_file;
using testing_support::write_file;

// Area 1 "Games" in GAMES\ with the given placement, files and FILES.BBS;
// tags "---" and "==", trap lines "FILES.BAK" and "DESCRIPT.ION".
void write_board(Harness& h, char placement, const std::vector<std::string>& files,
                 const std::vector<std::string>& descriptions) {
  // The files directory serves as the list directory too, so FILES.BBS lies among the files that
  // option 4 lists, and the merge has to leave its name out of the result.
  make_dir(h.board / "GAMES");
  for (const std::string& f : files) write_file(h.board / ("GAMES/" + f), "data of " + f);
  write_file(h.board / "GAMES/FILES.BBS", crlf(descriptions));
  // The first ten lines are the tag slots, and a slot without a tag holds the NOT USED text. Only
  // "---" and "==" make a line a comment line in these tests.
  write_file(h.board / "QORMGR.TAG",
             crlf({"---", "==", "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***",
                   "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***",
                   "*** NOT USED ***", "1", "3"}));
  write_file(h.board / "QORMGR.TRP", crlf({"FILES.BAK", "DESCRIPT.ION"}));
  // Area 1 is the last active one, so a run can go straight to option 4 without choosing an area.
  // A test that needs other directories writes its own QORMGR.DAT after this call, and that one
  // replaces this.
  ConfigBytes b;
  b.area_order('N').board_name("Board").sysop_name("Sysop").last_active_area(1).startup_mode(1);
  b.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', placement);
  b.write(h.board / "QORMGR.DAT");
}

// One run of option 4: the files put in GAMES, the lines FILES.BBS holds before it, and the lines
// expected after it, both on disk and in memory.
struct MergeCase {
  const char* what;
  // ' ' and 'B' put new names first, 'E' puts them last, and 'A' sorts the whole list by name.
  char placement;
  // Names as they are on disk. A name without an extension is listed with a final dot, so the file
  // ABC comes out as "ABC.", and an entry "README  text" still describes the file README.
  std::vector<std::string> files;
  std::vector<std::string> before;
  std::vector<std::string> after;
};

TEST(DirectoryMerge, TheFileOnDiskAfterOption4) {
  const MergeCase cases[] = {
      {"a file that lists every file comes back",
       ' ',
       {"A.ZIP", "B.ZIP"},
       {"B.ZIP b", "A.ZIP a"},
       {"B.ZIP b", "A.ZIP a"}},
      {"... and sorted in an A area",
       'A',
       {"A.ZIP", "B.ZIP"},
       {"B.ZIP b", "A.ZIP a"},
       {"A.ZIP a", "B.ZIP b"}},
      {"an entry whose file is gone stays; new files come first",
       ' ',
       {"NEW.ZIP", "ZZ.ARJ"},
       {"OLD.ZIP old"},
       {"NEW.ZIP", "ZZ.ARJ", "OLD.ZIP old"}},
      {"new files at the end in an E area",
       'E',
       {"NEW.ZIP"},
       {"OLD.ZIP old"},
       {"OLD.ZIP old", "NEW.ZIP"}},
      {"an entry in small letters describes its file",
       ' ',
       {"FOO.ZIP"},
       {"foo.zip game"},
       {"foo.zip game"}},
      {"a bare entry in small letters is its file's entry",
       'A',
       {"FOO.ZIP", "BAR.ZIP"},
       {"foo.zip", "BAR.ZIP bar"},
       {"BAR.ZIP bar", "foo.zip"}},
      {"an entry of a name without its final dot",
       'A',
       {"README"},
       {"README  text"},
       {"README  text"}},
      {"A.BAT does not describe A.B", ' ', {"A.B"}, {"A.BAT batch"}, {"A.B", "A.BAT batch"}},
      {"a bare A.B in the file stays beside A.BAT",
       'A',
       {"A.B", "A.BAT"},
       {"A.B", "A.BAT batch"},
       {"A.B", "A.BAT batch"}},
      {"a long name as the entry is its file's entry",
       'A',
       {"Some Long Name.zip"},
       {"\"Some Long Name.zip\" a long one"},
       {"\"Some Long Name.zip\" a long one"}},
      {"identical continuation lines under different entries both stay",
       ' ',
       {"X.ZIP", "Y.ZIP", "Z.ZIP"},
       {"X.ZIP x", " same", "Y.ZIP y", " same", "Z.ZIP z"},
       {"X.ZIP x", " same", "Y.ZIP y", " same", "Z.ZIP z"}},
      {"a continuation line that begins another stays",
       ' ',
       {},
       {"A.ZIP a", " Shareware", "B.ZIP b", " Shareware game"},
       {"A.ZIP a", " Shareware", "B.ZIP b", " Shareware game"}},
      {"two identical entries of several lines: the last stays",
       ' ',
       {},
       {"A.ZIP a", " more", "B.ZIP b", "A.ZIP a", " more"},
       {"B.ZIP b", "A.ZIP a", " more"}},
      {"an entry of several lines describes its new name",
       'A',
       {"B.ZIP", "A.ZIP"},
       {"B.ZIP b", "\tmore of b", "A.ZIP a"},
       {"A.ZIP a", "B.ZIP b", "\tmore of b"}},
      {"the sort keeps each entry's lines under it",
       'A',
       {},
       {"Z.ZIP z", " z two", " z three", "M.ZIP m", " m two", "A.ZIP a"},
       {"A.ZIP a", "M.ZIP m", " m two", "Z.ZIP z", " z two", " z three"}},
      {"a header above the first entry stays on top, above the new names",
       ' ',
       {"N.ZIP"},
       {" CD-ROM header", " -------", "O.ZIP o"},
       {" CD-ROM header", " -------", "N.ZIP", "O.ZIP o"}},
      {"a trap line takes the lines that continue it",
       ' ',
       {},
       {"FILES.BAK old list", " its second line", "K.ZIP k", " kept"},
       {"K.ZIP k", " kept"}},
      {"identical comment lines stay",
       ' ',
       {},
       {"--- Games", "A.ZIP a", "--- Games"},
       {"--- Games", "A.ZIP a", "--- Games"}},
      {"a bare entry stays where it is in an E area, and its listed name goes",
       'E',
       {"X.ZIP", "Y.ZIP"},
       {"X.ZIP", "Y.ZIP y"},
       {"X.ZIP", "Y.ZIP y"}},
      {"continuation lines that end the file stay with their entry",
       ' ',
       {"A.ZIP"},
       {"A.ZIP a", " more", "", " tail"},
       {"A.ZIP a", " more", " tail"}},
      {"empty lines go anywhere",
       ' ',
       {"A.ZIP"},
       {"A.ZIP a", "", " more", "B.ZIP b"},
       {"A.ZIP a", " more", "B.ZIP b"}},
      {"own files, trap lines and the descriptions file itself",
       ' ',
       {"QORMGR.DAT", "QORMGR.TAG", "FILES.BAK", "DESCRIPT.ION", "K.ZIP"},
       {},
       {"K.ZIP"}},
      {"FOO.ZIP before FOOBAR.ZIP",
       'A',
       {"FOOBAR.ZIP", "FOO.ZIP", "ABC"},
       {"ZED.ZIP z"},
       {"ABC.", "FOO.ZIP", "FOOBAR.ZIP", "ZED.ZIP z"}},
      {"a new README. stays beside README.TXT",
       'A',
       {"README", "README.TXT"},
       {},
       {"README.", "README.TXT"}},
      {"B is like the top", 'B', {"N.ZIP"}, {"O.ZIP o"}, {"N.ZIP", "O.ZIP o"}},
  };
  // Each case has its own harness and board, so nothing carries over from the case before. The one
  // answer is the 4 itself: a case that puts a comment line in an 'A' area would stop at the
  // refusal and need one more ENTER.
  for (const MergeCase& c : cases) {
    Harness h("4\n");
    write_board(h, c.placement, c.files, c.before);
    h.run();
    // This compares the bytes on disk, so the CR LF at the end of each line counts too.
    EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf(c.after)) << c.what;
    EXPECT_FALSE(exists(h.board / "GAMES/QORMGRTM.TMP")) << c.what;
    // The lines held in memory have to match the file just written, since the program goes on
    // working with them after the merge.
    EXPECT_EQ(h.state.lines.lines(), c.after) << c.what;
    // The last prompt is the main menu again, which shows that the merge came to its end without
    // asking anything.
    EXPECT_EQ(h.last_prompt().row_trimmed(3),
              std::string(21, ' ') + "*****   QOR File Area Manager   *****");
  }
}

// The 4 starts the merge and the empty answer is the ENTER that the refusal waits for. An 'A' area
// is needed here, as the refusal concerns the sort alone.
TEST(DirectoryMerge, TheScreenAndTheCommentLineRefusal) {
  Harness h("4\n\n");
  write_board(h, 'A', {"B.ZIP", "A.ZIP"}, {"--- Games", "B.ZIP b"});
  h.run();
  // Prompts are counted from 0, the main menu, so 1 is the screen on which the merge waits for
  // ENTER.
  const screen::Screen& s = h.prompt(1);
  EXPECT_EQ(s.row_trimmed(3), "Reading all the filenames in Games");
  EXPECT_EQ(s.row_trimmed(5), "Reading the file names and file descriptions from GAMES\\FILES.BBS");
  EXPECT_EQ(s.row_trimmed(7),
            "Merging all file names, alphabetizing by filename, and writing FILES.BBS");
  EXPECT_EQ(s.row_trimmed(8),
            "A COMMENT LINE TAG has been detected in this file.  QORManager WILL NOT");
  EXPECT_EQ(s.row_trimmed(9), "alphabetize a Descriptions File that contains a COMMENT LINE TAG.");
  EXPECT_EQ(s.row_trimmed(11), "Press ENTER to continue.....");
  // The names are merged although the sort is refused. A.ZIP comes first as a new name; a sort
  // would have put "--- Games" above it, because '-' comes before 'A'. The bare B.ZIP goes, since
  // "B.ZIP b" describes it.
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf({"A.ZIP", "--- Games", "B.ZIP b"}));
}

TEST(DirectoryMerge, AMissingFilesDirectoryGivesTheListingCommandAgainAfterCreatingIt) {
  Harness h("4\ny\n");
  write_board(h, ' ', {}, {"A.ZIP a"});
  std::filesystem::remove_all(h.board / "GAMES");
  make_dir(h.board / "LIST");
  // The first directory of an area holds its files and the second its descriptions file. This
  // configuration parts the two, where write_board has them in one.
  ConfigBytes b;
  b.area_order('N').last_active_area(1).startup_mode(1);
  b.area("GAMES\\", "LIST\\", "FILES.BBS", "Games", 'Y', ' ');
  b.write(h.board / "QORMGR.DAT");
  write_file(h.board / "LIST/FILES.BBS", crlf({"A.ZIP a"}));
  h.run();
  EXPECT_EQ(h.prompt_showing("DOES NOT EXIST.").row_trimmed(5),
            "The SUBDIRECTORY listed below DOES NOT EXIST.");
  EXPECT_EQ(h.prompt_showing("DOES NOT EXIST.").row_trimmed(7), "GAMES\\");
  EXPECT_TRUE(std::filesystem::is_directory(h.board / "GAMES"));
  // The directory just created is empty, so the merge has no names to add, and the entry stays
  // even though it has no file.
  EXPECT_EQ(read_file(h.board / "LIST/FILES.BBS"), crlf({"A.ZIP a"}));
}

TEST(DirectoryMerge, DecliningAMissingListDirectoryWritesNothingAndKeepsTheLines) {
  Harness h("1\n2\n4\n\n");
  write_board(h, ' ', {"A.ZIP"}, {"A.ZIP a"});
  // OTHER is made but NOLIST is not, so it is the list directory of area 2 that is found missing.
  make_dir(h.board / "OTHER");
  ConfigBytes b;
  b.area_order('N').last_active_area(1).startup_mode(1);
  b.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', ' ');
  b.area("OTHER\\", "NOLIST\\", "FILES.BBS", "Other", 'Y', ' ');
  b.write(h.board / "QORMGR.DAT");
  h.run();
  // Option 1 chose Other, whose list directory is missing: declined, Games is active again.
  EXPECT_EQ(h.state.active_area, 1);
  // These are still the lines of Games: the failed change of area neither emptied them nor put
  // others in their place.
  EXPECT_EQ(h.state.lines.lines(), std::vector<std::string>{"A.ZIP a"});
}

TEST(DirectoryMerge, AListDirectoryGoneBeforeTheReadIsCreatedAndTheMergeWrittenInEveryPlacement) {
  for (char placement : {' ', 'A', 'B', 'E'}) {
    Harness h(placement == 'B' ? "4\ny\n\n" : "4\ny\n");
    write_board(h, placement, {"B.ZIP", "A.ZIP"}, {"A.ZIP a"});
    // The FILES.BBS that write_board left in GAMES is still there. It turns up in the listing and
    // is dropped as the name of the descriptions file, even though the area now reads and writes
    // the one in LIST.
    make_dir(h.board / "LIST");
    ConfigBytes b;
    b.area_order('N').last_active_area(1).startup_mode(1);
    b.area("GAMES\\", "LIST\\", "FILES.BBS", "Games", 'Y', placement);
    b.write(h.board / "QORMGR.DAT");
    // The start-up read sees this description, but the merge must not use it. If option 4 worked
    // from the lines already in memory, the result would hold "A.ZIP a" instead of the bare A.ZIP.
    write_file(h.board / "LIST/FILES.BBS", crlf({"A.ZIP a"}));
    // Gone while the main menu waits, after the start-up read.
    h.terminal.on_prompt([&](const screen::Screen&, std::size_t i) {
      // The directory is removed at the first prompt only. Removing it at later ones as well would
      // undo the creation that the "y" asks for.
      if (i == 0) std::filesystem::remove_all(h.board / "LIST");
    });
    h.run();
    EXPECT_EQ(h.prompt_showing("DOES NOT EXIST.").row_trimmed(5),
              "The SUBDIRECTORY listed below DOES NOT EXIST.")
        << placement;
    EXPECT_EQ(h.prompt_showing("DOES NOT EXIST.").row_trimmed(7), "LIST\\") << placement;
    // The file went with its directory: the merge writes the names it found
    // (in the listing's order, which is also theirs by name), and its
    // listing is gone.
    EXPECT_EQ(read_file(h.board / "LIST/FILES.BBS"), crlf({"A.ZIP", "B.ZIP"})) << placement;
    EXPECT_FALSE(exists(h.board / "GAMES/QORMGRTM.TMP")) << placement;
  }
}

TEST(DirectoryMerge, AWriteThatFailsIsRepeatedWithTheWholeMergedList) {
  // The comment-line refusal waits between the merge and the write: the list
  // directory goes then, and the write after its creation has every line.
  Harness h("4\n\ny\n\n");
  write_board(h, 'A', {"B.ZIP", "A.ZIP"}, {});
  make_dir(h.board / "LIST");
  ConfigBytes b;
  b.area_order('N').last_active_area(1).startup_mode(1);
  b.area("GAMES\\", "LIST\\", "FILES.BBS", "Games", 'Y', 'A');
  b.write(h.board / "QORMGR.DAT");
  // The comment line is what makes the merge stop before it writes. B.ZIP has a file and C.ZIP has
  // none, so the expected list shows a name described, an entry without a file kept, and A.ZIP
  // added as new.
  write_file(h.board / "LIST/FILES.BBS", crlf({"--- Games", "B.ZIP b", "C.ZIP c"}));
  h.terminal.on_prompt([&](const screen::Screen&, std::size_t i) {
    // Prompt 0 is the main menu and prompt 1 the refusal. By then the old file has been read and
    // merged, so its descriptions exist only in memory when the directory goes.
    if (i == 1) std::filesystem::remove_all(h.board / "LIST");
  });
  h.run();
  EXPECT_EQ(h.prompt_showing("DOES NOT EXIST.").row_trimmed(5),
            "The SUBDIRECTORY listed below DOES NOT EXIST.");
  // A.ZIP on top and the order below it unchanged show that the repeated write used the merged,
  // unsorted list. A fresh read after the loss would have left only A.ZIP and B.ZIP.
  EXPECT_EQ(read_file(h.board / "LIST/FILES.BBS"),
            crlf({"A.ZIP", "--- Games", "B.ZIP b", "C.ZIP c"}));
}

// Every line of a real file that the rules do not remove is kept, in order.
TEST(DirectoryMerge, RealDescriptionsFilesKeepEveryLineTheRulesDoNotRemove) {
  const std::filesystem::path corpus = std::filesystem::path(QOR_CORPUS_DIR) / "files-bbs";
  // Without the corpus the test is skipped, not failed.
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "needs ../shared/corpus";
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus))
    for (char placement : {' ', 'A'}) {
      // The second answer is for the refusal, which a file with a comment line brings up in the
      // 'A' area.
      Harness h("4\n\n");
      write_board(h, placement, {}, {});
      std::string original = read_file(entry.path().string());
      write_file(h.board / "GAMES/FILES.BBS", original);
      h.run();
      std::vector<std::string> before;
      {
        // The text counts up to its first 0x1A byte, the DOS end-of-file mark. Without one, find
        // gives npos and substr takes the whole file.
        std::string raw = original.substr(0, original.find('\x1A'));
        write_file(h.board / "raw", raw);
        platform::LineReader reader(h.board / "raw");
        reader.take_line_ends_of_file();
        for (std::string line; reader.next(line);) before.push_back(line);
      }
      std::vector<std::string> after = h.state.lines.lines();
      // Every block of the file is in the result whole, its lines right under
      // its entry, unless the rules took it out whole.
      const std::vector<fileops::reference::Block> blocks = fileops::reference::blocks_of_file(
          before, fileops::reference::rule_of({}, h.state.board.tags));
      for (const fileops::reference::Block& b : blocks) {
        const std::string text = fileops::reference::joined(b);
        bool described = false;
        // A block is excused when another block's text begins with its own, as "A.ZIP" is by
        // "A.ZIP a", unless that other block is a comment line. Two identical blocks excuse each
        // other here although one of them stays; the full comparison further down covers that.
        for (const fileops::reference::Block& other : blocks)
          described = described ||
                      (&other != &b &&
                       fileops::reference::begins_with(fileops::reference::joined(other), text) &&
                       descriptions::comment_tag(other[0], h.state.board.tags) == 0);
        if (described || fileops::reference::unlisted(b[0], {"FILES.BAK", "DESCRIPT.ION"}))
          continue;
        // The search wants the lines of the block next to each other and in order, so a
        // continuation line that drifted away from its entry fails even if it is still in the
        // list.
        EXPECT_NE(std::search(after.begin(), after.end(), b.begin(), b.end()), after.end())
            << entry.path() << ": scattered or lost: " << text;
      }
      // The exact check: the same lines in the same order as the literal rules give, with no
      // listed names because GAMES holds no files but FILES.BBS.
      EXPECT_EQ(after, literal::merged_blocks({}, before, placement, {"FILES.BAK", "DESCRIPT.ION"},
                                              h.state.board.tags, false))
          << entry.path() << " in a '" << placement << "' area";
      ++checked;
    }
  // Each file counts twice, once for each placement, so at least six files must have been read. An
  // empty corpus directory cannot pass unnoticed.
  EXPECT_GT(checked, 10);
}

// The board's checks in option 4: a file the scanner finds is held, shown on
// the notes page with its reason, and not listed; the clean one is.
TEST(DirectoryMerge, Option4HoldsAFileThatFailsTheBoardsChecks) {
  Harness h("4\n\n\n");
  write_board(h, 'E', {"OLD.ZIP", "BAD.COM", "GOOD.COM"}, {"OLD.ZIP old"});
  // With sh -c the argument after the script becomes $0, here the path put in place of {}. A path
  // with BAD in it prints a FOUND line and exits with 1; for other paths the case matches nothing
  // and the command exits with 0.
  write_file(
      h.board / ".qormgr.ini",
      crlf({"arrival_checks=scan",
            "scan_command=sh -c \"case $0 in *BAD*) echo $0: Test-Sig FOUND; exit 1;; esac\" "
            "{}"}));
  // Both new files get access and modification times of an hour ago, while OLD.ZIP, which already
  // has its entry, keeps the time at which it was written.
  const std::time_t hour_ago = std::time(nullptr) - 3600;
  const timespec times[2] = {{hour_ago, 0}, {hour_ago, 0}};
  for (const char* f : {"BAD.COM", "GOOD.COM"})
    ASSERT_EQ(::utimensat(AT_FDCWD, (h.board / (std::string("GAMES/") + f)).c_str(), times, 0), 0);
  h.run();
  // Both rows have to be on one and the same screen, so the reason is shown together with the file
  // it belongs to.
  bool shown = false;
  for (const screen::Screen& s : h.terminal.prompts())
    shown = shown || (testing_support::row_showing(
                          s, "BAD.COM is held in HOLD\\BAD.COM, not listed:") != 0 &&
                      testing_support::row_showing(s, "  found: Test-Sig") != 0);
  EXPECT_TRUE(shown);
  // GOOD.COM comes after the old entry because this is an 'E' area.
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf({"OLD.ZIP old", "GOOD.COM"}));
  // The held file is moved, not copied: it is in HOLD and no longer in GAMES, so a later listing
  // of the area cannot pick it up.
  EXPECT_TRUE(exists(h.board / "HOLD/BAD.COM"));
  EXPECT_FALSE(exists(h.board / "GAMES/BAD.COM"));
}

}  // namespace
