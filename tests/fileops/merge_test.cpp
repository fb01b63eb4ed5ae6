// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_harness.h"
#include "descriptions/entry.h"
#include "fileops/literal_rules.h"
#include "platform/text_file.h"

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
  make_dir(h.board / "GAMES");
  for (const std::string& f : files) write_file(h.board / ("GAMES/" + f), "data of " + f);
  write_file(h.board / "GAMES/FILES.BBS", crlf(descriptions));
  write_file(h.board / "QORMGR.TAG",
             crlf({"---", "==", "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***",
                   "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***",
                   "*** NOT USED ***", "1", "3"}));
  write_file(h.board / "QORMGR.TRP", crlf({"FILES.BAK", "DESCRIPT.ION"}));
  ConfigBytes b;
  b.byte(1, 2, 'N').text(2, 1, "Board").text(2, 81, "Sysop").integer(3, 25, 1).integer(3, 53, 1);
  b.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', placement);
  b.write(h.board / "QORMGR.DAT");
}

struct MergeCase {
  const char* what;
  char placement;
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
      {"an entry in small letters does not describe",
       ' ',
       {"FOO.ZIP"},
       {"foo.zip game"},
       {"FOO.ZIP", "foo.zip game"}},
      {"A.BAT describes A.B", ' ', {"A.B"}, {"A.BAT batch"}, {"A.BAT batch"}},
      {"identical continuation lines",
       ' ',
       {"X.ZIP", "Y.ZIP", "Z.ZIP"},
       {"X.ZIP x", " same", "Y.ZIP y", " same", "Z.ZIP z"},
       {"X.ZIP x", "Y.ZIP y", " same", "Z.ZIP z"}},
      {"identical comment lines stay",
       ' ',
       {},
       {"--- Games", "A.ZIP a", "--- Games"},
       {"--- Games", "A.ZIP a", "--- Games"}},
      {"a bare entry moves to the end in an E area",
       'E',
       {"X.ZIP", "Y.ZIP"},
       {"X.ZIP", "Y.ZIP y"},
       {"Y.ZIP y", "X.ZIP"}},
      {"space-led lines that end the file go",
       ' ',
       {"A.ZIP"},
       {"A.ZIP a", " more", "", " tail"},
       {"A.ZIP a"}},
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
      {"a new README. is taken as described by README.TXT",
       'A',
       {"README", "README.TXT"},
       {},
       {"README.TXT"}},
      {"B is like the top", 'B', {"N.ZIP"}, {"O.ZIP o"}, {"N.ZIP", "O.ZIP o"}},
  };
  for (const MergeCase& c : cases) {
    Harness h("4\n");
    write_board(h, c.placement, c.files, c.before);
    h.run();
    EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf(c.after)) << c.what;
    EXPECT_FALSE(exists(h.board / "GAMES/QORMGRTM.TMP")) << c.what;
    EXPECT_EQ(h.state.lines.lines(), c.after) << c.what;
    EXPECT_EQ(h.last_prompt().row_trimmed(3),
              std::string(21, ' ') + "*****   QOR File Area Manager   *****");
  }
}

TEST(DirectoryMerge, TheScreenAndTheCommentLineRefusal) {
  Harness h("4\n\n");
  write_board(h, 'A', {"B.ZIP", "A.ZIP"}, {"--- Games", "B.ZIP b"});
  h.run();
  const screen::Screen& s = h.prompt(1);
  EXPECT_EQ(s.row_trimmed(3), "Reading all the filenames in Games");
  EXPECT_EQ(s.row_trimmed(5), "Reading the file names and file descriptions from GAMES\\FILES.BBS");
  EXPECT_EQ(s.row_trimmed(7),
            "Merging all file names, alphabetizing by filename, and writing FILES.BBS");
  EXPECT_EQ(s.row_trimmed(8),
            "A COMMENT LINE TAG has been detected in this file.  QORManager WILL NOT");
  EXPECT_EQ(s.row_trimmed(9), "alphabetize a Descriptions File that contains a COMMENT LINE TAG.");
  EXPECT_EQ(s.row_trimmed(11), "Press ENTER to continue.....");
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf({"A.ZIP", "--- Games", "B.ZIP b"}));
}

TEST(DirectoryMerge, AMissingFilesDirectoryGivesTheListingCommandAgainAfterCreatingIt) {
  Harness h("4\ny\n");
  write_board(h, ' ', {}, {"A.ZIP a"});
  std::filesystem::remove_all(h.board / "GAMES");
  make_dir(h.board / "LIST");
  ConfigBytes b;
  b.byte(1, 2, 'N').integer(3, 25, 1).integer(3, 53, 1);
  b.area("GAMES\\", "LIST\\", "FILES.BBS", "Games", 'Y', ' ');
  b.write(h.board / "QORMGR.DAT");
  write_file(h.board / "LIST/FILES.BBS", crlf({"A.ZIP a"}));
  h.run();
  EXPECT_EQ(h.prompt(1).row_trimmed(5), "The SUBDIRECTORY listed below DOES NOT EXIST.");
  EXPECT_EQ(h.prompt(1).row_trimmed(7), "GAMES\\");
  EXPECT_TRUE(std::filesystem::is_directory(h.board / "GAMES"));
  EXPECT_EQ(read_file(h.board / "LIST/FILES.BBS"), crlf({"A.ZIP a"}));
}

TEST(DirectoryMerge, DecliningAMissingListDirectoryWritesNothingAndKeepsTheLines) {
  Harness h("1\n2\n4\n\n");
  write_board(h, ' ', {"A.ZIP"}, {"A.ZIP a"});
  make_dir(h.board / "OTHER");
  ConfigBytes b;
  b.byte(1, 2, 'N').integer(3, 25, 1).integer(3, 53, 1);
  b.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', ' ');
  b.area("OTHER\\", "NOLIST\\", "FILES.BBS", "Other", 'Y', ' ');
  b.write(h.board / "QORMGR.DAT");
  h.run();
  // Option 1 chose Other, whose list directory is missing: declined, Games is active again.
  EXPECT_EQ(h.state.active_area, 1);
  EXPECT_EQ(h.state.lines.lines(), std::vector<std::string>{"A.ZIP a"});
}

TEST(DirectoryMerge, AListDirectoryGoneBeforeTheReadIsCreatedAndTheMergeWritten) {
  Harness h("4\ny\n");
  write_board(h, ' ', {"A.ZIP", "B.ZIP"}, {"A.ZIP a"});
  make_dir(h.board / "LIST");
  ConfigBytes b;
  b.byte(1, 2, 'N').integer(3, 25, 1).integer(3, 53, 1);
  b.area("GAMES\\", "LIST\\", "FILES.BBS", "Games", 'Y', ' ');
  b.write(h.board / "QORMGR.DAT");
  write_file(h.board / "LIST/FILES.BBS", crlf({"A.ZIP a"}));
  // Gone while the main menu waits, after the start-up read.
  h.terminal.on_prompt([&](const screen::Screen&, std::size_t i) {
    if (i == 0) std::filesystem::remove_all(h.board / "LIST");
  });
  h.run();
  EXPECT_EQ(h.prompt(1).row_trimmed(5), "The SUBDIRECTORY listed below DOES NOT EXIST.");
  EXPECT_EQ(h.prompt(1).row_trimmed(7), "LIST\\");
  // The file went with its directory: the merge writes the names it found.
  EXPECT_EQ(read_file(h.board / "LIST/FILES.BBS"), crlf({"A.ZIP", "B.ZIP"}));
}

TEST(DirectoryMerge, AWriteThatFailsIsRepeatedWithTheWholeMergedList) {
  // The comment-line refusal waits between the merge and the write: the list
  // directory goes then, and the write after its creation has every line.
  Harness h("4\n\ny\n\n");
  write_board(h, 'A', {"B.ZIP", "A.ZIP"}, {});
  make_dir(h.board / "LIST");
  ConfigBytes b;
  b.byte(1, 2, 'N').integer(3, 25, 1).integer(3, 53, 1);
  b.area("GAMES\\", "LIST\\", "FILES.BBS", "Games", 'Y', 'A');
  b.write(h.board / "QORMGR.DAT");
  write_file(h.board / "LIST/FILES.BBS", crlf({"--- Games", "B.ZIP b", "C.ZIP c"}));
  h.terminal.on_prompt([&](const screen::Screen&, std::size_t i) {
    if (i == 1) std::filesystem::remove_all(h.board / "LIST");
  });
  h.run();
  EXPECT_EQ(h.prompt(2).row_trimmed(5), "The SUBDIRECTORY listed below DOES NOT EXIST.");
  EXPECT_EQ(read_file(h.board / "LIST/FILES.BBS"),
            crlf({"A.ZIP", "--- Games", "B.ZIP b", "C.ZIP c"}));
}

// Every line of a real file that the rules do not remove is kept, in order.
TEST(DirectoryMerge, RealDescriptionsFilesKeepEveryLineTheRulesDoNotRemove) {
  const std::filesystem::path corpus = std::filesystem::path(QOR_CORPUS_DIR) / "files-bbs";
  if (!std::filesystem::exists(corpus)) GTEST_SKIP();
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    Harness h("4\n\n");
    write_board(h, ' ', {}, {});
    std::string original = read_file(entry.path().string());
    write_file(h.board / "GAMES/FILES.BBS", original);
    h.run();
    std::vector<std::string> before;
    {
      std::string raw = original.substr(0, original.find('\x1A'));
      write_file(h.board / "raw", raw);
      platform::LineReader reader(h.board / "raw");
      reader.take_line_ends_of_file();
      for (std::string line; reader.next(line);) before.push_back(line);
    }
    std::vector<std::string> after = h.state.lines.lines();
    // The result is the input with lines taken out, in the same order...
    std::size_t k = 0;
    for (const std::string& line : after) {
      while (k < before.size() && before[k] != line) ++k;
      ASSERT_LT(k, before.size()) << entry.path() << ": a line that was not there: " << line;
      ++k;
    }
    // ...and every line taken out was empty, trailing, or described by another line.
    for (std::size_t i = 0; i < before.size(); ++i) {
      const std::string& line = before[i];
      if (line.empty() || std::count(after.begin(), after.end(), line) > 0) continue;
      bool described = false;
      for (std::size_t j = 0; j < before.size() && !described; ++j)
        described = j != i && literal::begins_with(before[j], line) &&
                    descriptions::comment_tag(before[j], h.state.tags) == 0;
      bool trailing = line.front() == ' ';
      bool unlisted = literal::unlisted(line, {"FILES.BAK", "DESCRIPT.ION"});
      EXPECT_TRUE(described || trailing || unlisted) << entry.path() << ": lost " << line;
    }
    // Small files: exactly the literal rules.
    if (before.size() <= 700) {
      std::vector<std::string> expected = before;
      std::erase_if(expected, [](const std::string& l) {
        return literal::unlisted(l, {"FILES.BAK", "DESCRIPT.ION"});
      });
      literal::remove_described(expected, h.state.tags);
      while (!expected.empty() && (expected.back().empty() || expected.back().front() == ' '))
        expected.pop_back();
      EXPECT_EQ(after, expected) << entry.path();
    }
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

}  // namespace
