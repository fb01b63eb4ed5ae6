// SPDX-License-Identifier: GPL-3.0-or-later
#include "allfiles/all_files_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "app/app_harness.h"
#include "descriptions/blocks.h"
#include "descriptions/dos_name_key.h"
#include "descriptions/entry.h"
#include "platform/text_file.h"
#include "support/screen_rows.h"

namespace {

using testing_support::ConfigBytes;
using testing_support::crlf;
using testing_support::exists;
using testing_support::Harness;
using testing_support::make_dir;
using testing_support::read_file;
using testing_support::row_showing;
using testing_support::write_file;

// Checks the list of all files at two levels: the laying out of single lines and whole area
// sections through direct calls, and the finished ALLFILES.TXT by running the manager on a small
// board in a temporary place. Expected sections come from section(), and literal_relaid restates
// the layout rule in plain steps so that random files can be compared with it. write_board creates
// the files for the full runs, and the key "6" typed into the harness then asks for the list. Two
// tests read a corpus of real descriptions files and are skipped when it is absent.
descriptions::TagList dash_tags() {
  descriptions::TagList t;
  t.slots.fill("*** NOT USED ***");
  t.slots[0] = "---";
  return t;
}

// The rule of an area without files: lines not shaped as entries continue.
descriptions::EntryRule rule_of(const descriptions::TagList& tags) {
  descriptions::EntryRule rule;
  rule.comments = descriptions::comment_tags(tags);
  return rule;
}

const std::string kStars(79, '*');

// Four lines come before an area's own lines: a blank one, a row of stars, the name and another
// row of stars. The tests below that add 4 to a line count rely on this.
std::vector<std::string> section(const std::string& name, std::vector<std::string> lines) {
  std::vector<std::string> out = {" ", kStars, "*************** " + name + " ***************",
                                  kStars};
  out.insert(out.end(), lines.begin(), lines.end());
  return out;
}

// The text up to and including the first space is padded to 16 characters, so a description starts
// in column 17. "FOO.ZIP A game" gets 7 + 9 = 16 characters ahead of the description. With five
// spaces in the file, the first belongs to the head and the other four stay in front of the text.
// Lines come through unchanged when they have no first word, nothing after the first space, a
// comment tag, or a head that already fills 16 characters.
TEST(AllFilesList, HowLinesAreReLaid) {
  const struct {
    std::string line;
    std::string out;
  } cases[] = {
      {"FOO.ZIP A game", "FOO.ZIP" + std::string(9, ' ') + "A game"},
      {"FOO.ZIP     A game", "FOO.ZIP" + std::string(9, ' ') + "    A game"},
      {"README", "README"},
      {" continued", " continued"},
      {"FOO.ZIP ", "FOO.ZIP "},
      {"", ""},
      {"--- Games ---", "--- Games ---"},
      {std::string(20, 'N') + " desc", std::string(20, 'N') + " desc"},
      {"ABCDEFGHIJKLMNO x", "ABCDEFGHIJKLMNO x"},
  };
  for (const auto& c : cases) EXPECT_EQ(allfiles::relaid(c.line, dash_tags()), c.out) << c.line;
}

// Whole files, as each entry's lines stay together in columns.
TEST(AllFilesList, EachEntrysLinesStayUnderItsDescription) {
  // The line is 13 + 66 = 79 columns wide. Its entry "A.B x" moves by 12, but this line has no
  // room left and must stay where it is.
  const std::string wide = "             " + std::string(66, 'w');  // 79 columns
  const struct {
    const char* what;
    // Without alignment a section keeps the extra blanks between name and description. With it,
    // descriptions move to column 17 from either side: "GAME.ZIP" followed by 12 blanks starts its
    // text in column 21 and moves left by 4. A line "  short" under it has two blanks to give, so
    // it loses those two and no letters.
    bool aligned;
    std::vector<std::string> file, list;
  } cases[] = {
      {"lines under a description move with it",
       false,
       {"GAME.ZIP A game", "         for two", "\tand more"},
       {"GAME.ZIP        A game", "                for two", "       \tand more"}},
      {"aligned descriptions begin in column 17, their lines moved alike",
       true,
       {"GAME.ZIP    A game", "            for two", "A.B     the ab", "        more ab"},
       {"GAME.ZIP        A game", "                for two", "A.B             the ab",
        "                more ab"}},
      {"a description further right moves left, taking only blanks",
       true,
       {"GAME.ZIP            A game", "                    for two", "  short"},
       {"GAME.ZIP        A game", "                for two", "short"}},
      {"a line that fit in 79 columns still fits",
       false,
       {"A.B x", wide},
       {"A.B             x", wide}},
      {"a name alone stays in column 1",
       false,
       {"GAME.ZIP", " its line", "NEXT.ZIP n"},
       {"GAME.ZIP", " its line", "NEXT.ZIP        n"}},
      {"comment lines, their lines and the lines above the first entry stay",
       false,
       {" header", "--- Games", " under it", "A.ZIP a", " a's"},
       {" header", "--- Games", " under it", "A.ZIP           a", "           a's"}},
  };
  testing_support::TempDir dir;
  for (const auto& c : cases) {
    write_file(dir / "FILES.BBS", crlf(c.file));
    std::string got;
    allfiles::append_area(got, "Area", dir / "FILES.BBS", rule_of(dash_tags()), c.aligned);
    EXPECT_EQ(got, crlf(section("Area", c.list))) << c.what;
  }
}

// The real descriptions files in the list: no line wider than 79 columns
// that was not so in the file, each line that continues an entry as far
// from its entry's description as it was, names alone in column 1.
TEST(AllFilesList, TheRealFilesReadInColumns) {
  const std::filesystem::path corpus = std::filesystem::path(QOR_CORPUS_DIR) / "files-bbs";
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "needs ../shared/corpus";
  for (const auto& entry : std::filesystem::directory_iterator(corpus))
    for (bool aligned : {false, true}) {
      SCOPED_TRACE(entry.path().filename().string() + (aligned ? " aligned" : ""));
      const std::string bytes = read_file(entry.path().string());
      std::string got;
      allfiles::append_area(got, "Area", entry.path().string(), rule_of(dash_tags()), aligned);
      std::vector<std::string_view> file, list;
      // The source file is split by whichever line ends it uses, while the list is split by CR LF,
      // the form append_area has to produce.
      platform::split_lines(bytes, platform::line_ends_of(bytes), file);
      platform::split_lines(got, platform::LineEnds::CrLf, list);
      // The section has the file's lines plus its four heading lines, so line i of the file is
      // line i + 4 of the list.
      ASSERT_EQ(list.size(), file.size() + 4);
      // Holds how far the latest entry moved, and is carried along to judge the lines that
      // continue it. It is negative when the entry moved left.
      long moved = 0;
      for (std::size_t i = 0; i < file.size(); ++i) {
        const std::string_view from = file[i], to = list[i + 4];
        // Lines that were already wider than 79 columns are exempt from the limit.
        if (from.size() <= 79) {
          EXPECT_LE(to.size(), 79u) << from;
        }
        if (descriptions::is_name_alone(from)) {
          EXPECT_EQ(to, from);
        }
        // An empty line does not touch the remembered distance, so a continuing line after it is
        // still measured against the entry above.
        if (from.empty()) {
          EXPECT_EQ(to, from);
        } else if (descriptions::continues_entry(from, rule_of(dash_tags()))) {
          // As far as its entry moved, or less where 79 columns end it.
          const long by = static_cast<long>(to.size()) - static_cast<long>(from.size());
          // A smaller move than the entry's is accepted only when the line has reached 79 columns.
          if (by != moved) {
            EXPECT_TRUE(by < moved && to.size() >= 79) << from;
          }
        } else {
          // The change in length is the distance moved, because the layout adds or removes nothing
          // but blanks.
          moved = static_cast<long>(to.size()) - static_cast<long>(from.size());
        }
      }
    }
}

// The re-laying of a file's lines as stated, line by line: an entry's head
// padded to 16 characters, the lines that continue it moved as far, within
// 79 columns for a line that fit, and a name alone, comment lines and the
// lines under them as they are.
std::vector<std::string> literal_relaid(const std::vector<std::string>& lines,
                                        const descriptions::TagList& tags) {
  std::vector<std::string> out;
  // Starting at zero keeps the lines above the first entry in place.
  std::size_t moved = 0;
  const descriptions::EntryRule rule = rule_of(tags);
  for (const std::string& line : lines) {
    if (descriptions::continues_entry(line, rule)) {
      std::size_t by = moved;
      // A line that fits moves no further than column 79 allows: under an entry moved by 12, a
      // line of 75 characters moves by 4. A line that is already wider takes the full distance,
      // and the test also keeps the unsigned subtraction from wrapping round.
      if (line.size() <= 79) by = std::min(by, 79 - line.size());
      out.push_back(std::string(by, ' ') + line);
      continue;
    }
    if (line.empty()) {
      out.push_back(line);
      continue;
    }
    // The distance is reset before the line is examined, so the lines under a comment or a name
    // alone are not moved by an earlier entry's distance.
    moved = 0;
    // For "FOO.ZIP A game" this becomes 8. The head is then "FOO.ZIP " with its space, eight more
    // blanks bring it to 16, and moved ends as 8.
    std::size_t first_space = 0;  // counted from 1; 0 when there is none
    for (std::size_t i = 0; i < line.size() && first_space == 0; ++i)
      if (line[i] == ' ') first_space = i + 1;
    // Comment lines, lines without a space, and lines that end at their first space have no
    // description to move. "FOO.ZIP " is 8 long with its space at 8, so it belongs to the last
    // kind.
    if (descriptions::comment_tag(line, tags) != 0 || line.size() <= first_space ||
        first_space == 0) {
      out.push_back(line);
      continue;
    }
    std::string head = line.substr(0, first_space);
    while (head.size() < 16) head += ' ', ++moved;
    out.push_back(head + line.substr(first_space));
  }
  return out;
}

TEST(AllFilesList, AnAreaSectionEqualsTheLiteralRuleOnRandomFiles) {
  testing_support::TempDir dir;
  // The seed is fixed, so a failing round shows the same file again on the next run.
  std::mt19937 rng(6);
  // The pieces are chosen to collide with the rules: a tag and part of one, single and double
  // blanks, a name of 16 letters, a byte outside ASCII and the marker for an unused slot.
  const std::vector<std::string> pieces = {
      "FOO.ZIP",         " ", "  ", "---", "-", "A", "README", "x y", "ABCDEFGHIJKLMNOP", "\x80",
      "*** NOT USED ***"};
  descriptions::TagList tags;
  tags.slots.fill("*** NOT USED ***");
  tags.slots[0] = "---";
  // One slot is left empty, without the marker, so the comparison also covers an empty tag.
  tags.slots[3] = "";
  for (int round = 0; round < 200; ++round) {
    // Every tenth file is long enough to be given in several pieces.
    std::size_t n = round % 10 == 9 ? 6000 : rng() % 30;
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < n; ++i) {
      std::string line;
      // Between none and four pieces are joined, so empty lines turn up as well.
      for (std::size_t k = rng() % 5; k > 0; --k) line += pieces[rng() % pieces.size()];
      lines.push_back(line);
    }
    // The reader drops nothing but the end of the file after the last CR LF.
    write_file(dir / "FILES.BBS", crlf(lines));
    // This form of append_area hands over the section in pieces through a callback, and they are
    // joined here in the order they arrive.
    std::string got;
    std::size_t count = allfiles::append_area([&](const std::string& b) { got += b; }, "Area",
                                              dir / "FILES.BBS", rule_of(tags), false);
    std::vector<std::string> expected;
    // A file without lines gives no heading either, so both the text and the count are expected to
    // be empty.
    if (!lines.empty()) expected = section("Area", literal_relaid(lines, tags));
    ASSERT_EQ(got, expected.empty() ? "" : crlf(expected)) << "round " << round;
    // The returned count includes the four heading lines.
    ASSERT_EQ(count, expected.size()) << "round " << round;
  }
}

// One area of a test board. missing_file leaves the directory in place without its FILES.BBS,
// while missing_dir creates neither of them; the configuration names the area in both cases.
struct AreaSpec {
  std::string dir;  // list directory under the board; created unless `missing`
  std::string name;
  char all_files;
  std::vector<std::string> lines;
  bool missing_file = false;
  bool missing_dir = false;
};

// Writes the tag file, the areas' directories and descriptions files, and last the configuration
// that refers to them. It has to be called before the harness runs. An active area of 0 is the
// default, and tests that need one pass its number counted from 1.
void write_board(Harness& h, const std::vector<AreaSpec>& areas, int active = 0,
                 const std::string& list = "ALLFILES.TXT") {
  write_file(h.board / "QORMGR.TAG", crlf({"---"}));
  ConfigBytes b;
  b.area_order('N')
      .all_files_list(list)
      .board_name("Night Owl")
      .sysop_name("Sysop")
      .last_active_area(active);
  b.startup_mode(1);
  for (const AreaSpec& a : areas) {
    b.area(a.dir + "\\", a.dir + "\\", "FILES.BBS", a.name, a.all_files, 'A');
    // The area is already in the configuration at this point, so skipping the rest gives a board
    // that names a directory which does not exist.
    if (a.missing_dir) continue;
    make_dir(h.board / a.dir);
    if (!a.missing_file) write_file(h.board / (a.dir + "/FILES.BBS"), crlf(a.lines));
  }
  b.write(h.board / "QORMGR.DAT");
}

TEST(AllFilesList, TheListByteForByte) {
  const struct {
    const char* what;
    std::vector<AreaSpec> areas;
    std::vector<std::string> list;
  } cases[] = {
      {"no area marked: the title alone",
       {{"G", "Games", 'N', {"A.ZIP a"}}},
       {"*** List of ALL Files on - Night Owl ***"}},
      {"a small y leaves the area out",
       {{"G", "Games", 'y', {"A.ZIP a"}}},
       {"*** List of ALL Files on - Night Owl ***"}},
      {"an area's section, the name with its trailing space",
       {{"G",
         "Games",
         'Y',
         {"--- Shooters ---", "FOO.ZIP A game", "README.TXT", " continued", ""}}},
       [] {
         std::vector<std::string> l = {"*** List of ALL Files on - Night Owl ***"};
         // The name is passed with a space at its end and section() adds its own, so two spaces
         // stand before the closing stars.
         auto s = section("Games ", {"--- Shooters ---", "FOO.ZIP         A game", "README.TXT",
                                     " continued", ""});
         l.insert(l.end(), s.begin(), s.end());
         return l;
       }()},
      {"the first area empty, the second listed",
       {{"E", "Empty", 'Y', {}}, {"U", "Utils", 'Y', {"X.ZIP x"}}},
       [] {
         std::vector<std::string> l = {"*** List of ALL Files on - Night Owl ***"};
         auto s = section("Utils ", {"X.ZIP           x"});
         l.insert(l.end(), s.begin(), s.end());
         return l;
       }()},
      {"a missing descriptions file gives no section",
       {{"M", "Missing", 'Y', {}, true}},
       {"*** List of ALL Files on - Night Owl ***"}},
  };
  // Each case gets a fresh harness, so no list or state is left over from the one before.
  for (const auto& c : cases) {
    Harness h("6\n");
    write_board(h, c.areas);
    h.run();
    EXPECT_EQ(read_file(h.board / "ALLFILES.TXT"), crlf(c.list)) << c.what;
    for (const AreaSpec& a : c.areas) {
      // This also holds for the case whose descriptions file was missing at the start: the run is
      // expected to create it for an area that is listed.
      if (a.all_files == 'Y') {
        EXPECT_TRUE(exists(h.board / (a.dir + "/FILES.BBS"))) << c.what;
      }
    }
    // The last prompt has to show the manager's title again, which means the run came back to the
    // menu after the list.
    EXPECT_NE(row_showing(h.last_prompt(), "*****   QOR File Area Manager   *****"), 0) << c.what;
  }
}

TEST(AllFilesList, TheScreensAndTheActiveAreaReadAgain) {
  Harness h("6\n");
  // Area 1 is made the active one here, so that the state after the run can be checked.
  write_board(h, {{"G", "Games", 'Y', {"A.ZIP a"}}}, 1);
  h.run();
  // The messages are replaced as the run goes on, so all the screens shown are searched and not
  // just the last.
  bool preparing = false, reading = false;
  for (const screen::Screen& s : h.terminal.shown()) {
    preparing =
        preparing ||
        s.row_trimmed(4) ==
            "One moment please, QORManager is preparing a list of all the files on your BBS.";
    reading = reading ||
              s.row_trimmed(6) == "Reading the file names and file descriptions from G\\FILES.BBS";
  }
  EXPECT_TRUE(preparing);
  EXPECT_TRUE(reading);
  // After the list is done, the state must hold the active area's own lines as they are in the
  // file, not in their re-laid form.
  EXPECT_EQ(h.state.lines.lines(), std::vector<std::string>{"A.ZIP a"});
  EXPECT_EQ(h.state.lines_area, 1);
  EXPECT_EQ(h.state.running<allfiles::AllFilesRun>(), nullptr);  // the run ended with its list
}

TEST(AllFilesList, TheFirstAndTheLastAreaAreAlwaysShown) {
  Harness h("6\n");
  std::vector<AreaSpec> areas;
  for (const char* dir : {"A", "B", "C", "D", "E"}) areas.push_back({dir, dir, 'Y', {"X.ZIP x"}});
  write_board(h, areas);
  h.run();
  // Looks through the screens shown during the run for the row that names this area's descriptions
  // file.
  auto shown = [&](const std::string& dir) {
    const std::string row =
        "Reading the file names and file descriptions from " + dir + "\\FILES.BBS";
    for (const screen::Screen& s : h.terminal.shown())
      if (s.row_trimmed(6) == row) return true;
    return false;
  };
  // Only the two ends are checked; whether the areas between them appear on the screen is left
  // open.
  EXPECT_TRUE(shown("A"));
  EXPECT_TRUE(shown("E"));
}

TEST(AllFilesList, AMissingListDirectoryDeclinedLeavesTheAreaOut) {
  // ENTER alone declines to create the directory and "y" accepts. The reply follows the "6" in the
  // typed input, so it answers the question that the list run asks.
  for (const char* reply : {"\n", "y\n"}) {
    Harness h(std::string("6\n") + reply);
    write_board(h, {{"NOPE", "Missing", 'Y', {}, false, true}, {"U", "Utils", 'Y', {"X.ZIP x"}}});
    h.run();
    EXPECT_EQ(h.prompt_showing("DOES NOT EXIST.").row_trimmed(5),
              "The SUBDIRECTORY listed below DOES NOT EXIST.");
    EXPECT_EQ(h.prompt_showing("DOES NOT EXIST.").row_trimmed(7), "NOPE\\");
    std::vector<std::string> l = {"*** List of ALL Files on - Night Owl ***"};
    auto s = section("Utils ", {"X.ZIP           x"});
    l.insert(l.end(), s.begin(), s.end());
    // The list is the same for both replies, because a descriptions file that has just been
    // created is empty and gives no section.
    EXPECT_EQ(read_file(h.board / "ALLFILES.TXT"), crlf(l)) << reply;
    // The file is there afterwards only when the sysop agreed.
    EXPECT_EQ(exists(h.board / "NOPE/FILES.BBS"), reply[0] == 'y');
  }
}

TEST(AllFilesList, AListFileInAMissingDirectoryEndsWithCode76) {
  Harness h("6\n");
  write_board(h, {{"G", "Games", 'Y', {"A.ZIP a"}}}, 0, "NODIR\\ALL.TXT");
  // The code has to come back as the result of the run and also appear on the last screen.
  EXPECT_EQ(h.run(), 76);
  EXPECT_EQ(h.terminal.last().row_trimmed(7),
            "Please record ERROR CODE  76  then MODEM or WRITE to Wendlow");
}

TEST(AllFilesList, LongAreasAreCopiedWhole) {
  std::vector<std::string> many;
  for (int i = 1; i <= 2000; ++i)
    many.push_back("F" + std::to_string(i) + ".ZIP line " + std::to_string(i));
  Harness h("6\n");
  write_board(h, {{"G", "Games", 'Y', many}});
  h.run();
  std::vector<std::string> list = platform::read_lines(h.board / "ALLFILES.TXT");
  // One title line, four heading lines and 2000 entries make 2005.
  ASSERT_EQ(list.size(), 1u + 4u + 2000u);
  // Comparing the last entry shows that the end of a long area was not cut off or changed.
  EXPECT_EQ(list.back(), allfiles::relaid(many.back(), dash_tags()));
}

TEST(AllFilesList, EveryLineOfTheRealDescriptionsFilesIsListed) {
  const std::filesystem::path corpus = std::filesystem::path(QOR_CORPUS_DIR) / "files-bbs";
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "needs ../shared/corpus";
  Harness h("6\n");
  std::vector<AreaSpec> areas;
  std::vector<std::vector<std::string>> expected;
  int k = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::string dir = "A" + std::to_string(++k);
    areas.push_back({dir, "Area " + std::to_string(k), 'Y', {}});
  }
  // Creates the directories with empty descriptions files, which the corpus files then replace.
  // This is why the copy below has to allow overwriting.
  write_board(h, areas);
  k = 0;
  // Starts at 1 for the title line.
  std::size_t total = 1;
  // The directory is read a second time to copy the files. The total is a sum over all of them, so
  // it does not depend on which file goes to which area.
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::string dir = "A" + std::to_string(++k);
    std::filesystem::copy_file(entry.path(), h.board / (dir + "/FILES.BBS"),
                               std::filesystem::copy_options::overwrite_existing);
    platform::LineReader reader(h.board / (dir + "/FILES.BBS"));
    // The reader follows the line ends found in the file, so files with LF alone are counted
    // correctly too.
    reader.take_line_ends_of_file();
    std::size_t n = 0;
    for (std::string line; reader.next(line);) ++n;
    // A file with lines adds its four heading lines as well; an empty one adds nothing.
    total += n > 0 ? n + 4 : 0;
  }
  h.run();
  std::string list = read_file(h.board / "ALLFILES.TXT");
  std::size_t line_ends = 0;
  // The search goes on two characters further, past the pair just found.
  for (std::size_t at = list.find("\r\n"); at != std::string::npos; at = list.find("\r\n", at + 2))
    ++line_ends;
  EXPECT_EQ(line_ends, total);
  // Equal counts mean that no LF stands in the list without a CR before it, whatever line ends the
  // source files had.
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), static_cast<long>(line_ends))
      << "a line of a file made on Linux ends with LF alone";
}

}  // namespace
