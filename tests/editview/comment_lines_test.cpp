// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "editview/editview_board.h"
#include "support/screen_rows.h"

namespace {

// The words of the comment-line tag question.
constexpr std::string_view kTagQuestion = "Begin your COMMENT LINE with one of these";

using testing_support::at;
using testing_support::EditBoard;
using testing_support::Harness;
using testing_support::line_numbers;
using testing_support::numbered_lines;
using testing_support::read_file;
using testing_support::row_showing;

// Builds the twelve lines of a QORMGR.TAG file: ten tag slots, then the spacing, then the padding,
// in the order EditBoard::tags uses. Slots in set count from 1, so {3, "---"} lands in t[2], and a
// slot must lie in 1 to 10 because the index is not checked. Slots left out keep the marker text
// that the screens show for an unused tag.
std::vector<std::string> tags_with(std::vector<std::pair<int, std::string>> set,
                                   const char* spacing = "1", const char* padding = "3") {
  std::vector<std::string> t(10, "*** NOT USED ***");
  for (auto& [slot, tag] : set) t[static_cast<std::size_t>(slot - 1)] = tag;
  t.push_back(spacing);
  t.push_back(padding);
  return t;
}

TEST(AddCommentLine, TheTagTableAndTheQuestion) {
  Harness h("3\n{F3}");
  EditBoard b{numbered_lines(2)};
  // Slot 1 is a single blank, which the table has to spell out as SPACEBAR. The tags have
  // different lengths to show that the right column still starts at column 40: 4 + 8 + 27
  // characters come before " 6" in row 7, and 4 + 16 + 19 in row 8.
  b.tags = tags_with({{1, " "}, {3, "---"}, {6, std::string(30, '=')}, {7, "=="}});
  b.write(h);
  h.run();
  const screen::Screen& s = h.prompt_showing(kTagQuestion);
  EXPECT_EQ(s.row_trimmed(3), at(17, "*****   Press Function Key F1 to EXIT   *****"));
  EXPECT_EQ(s.row_trimmed(5), "Begin your COMMENT LINE with one of these Comment Line Tags:");
  EXPECT_EQ(s.row_trimmed(7),
            " 1  SPACEBAR" + std::string(27, ' ') + " 6   " + std::string(30, '='));
  EXPECT_EQ(s.row_trimmed(8), " 2  *** NOT USED ***" + std::string(19, ' ') + " 7   ==");
  EXPECT_EQ(s.row_trimmed(9), " 3  ---" + std::string(32, ' ') + " 8   *** NOT USED ***");
  EXPECT_EQ(s.row_trimmed(13),
            "Select your Comment Line Tag or press Function Key F1 to EXIT..... ?");
}

// A left tag of 40 characters ends at column 44, past column 40 where the right column begins.
// Slot 6 therefore moves to the next row and keeps its column, and slot 2 does not share that row.
TEST(AddCommentLine, ALongLeftTagPushesTheRightColumnDown) {
  Harness h("3\n{F3}");
  EditBoard b{numbered_lines(2)};
  b.tags = tags_with({{1, std::string(40, '-')}});
  b.write(h);
  h.run();
  const screen::Screen& s = h.prompt_showing(kTagQuestion);
  EXPECT_EQ(s.row_trimmed(7), " 1  " + std::string(40, '-'));
  EXPECT_EQ(s.row_trimmed(8), at(40, " 6   *** NOT USED ***"));
}

struct AddCase {
  const char* what;
  std::vector<std::pair<int, std::string>> tags;
  std::string script;  // after "3\n{F3}"
  std::string added;   // "" when nothing is added
};

TEST(AddCommentLine, BuildingCheckingAndPlacingTheLine) {
  // 4 + 226 = 230 characters, the longest line that is kept without a cut.
  const std::string t230 = "--- " + std::string(226, 'x');
  const AddCase cases[] = {
      {"slot 3 and spacing 1", {{3, "---"}}, "3\nGames\n{F1}", "--- Games"},
      {"a space tag starts the line with two spaces", {{1, " "}}, "1\ntext\n{F1}", "  text"},
      {"no tag chosen, the tag typed", {{1, "---"}}, "\n--- New files\n{F1}", "--- New files"},
      {"a reply that is no slot gives the spacing only", {{1, " "}}, "xyz\nhello\n{F1}", " hello"},
      {"exactly 230 characters are accepted", {{1, "---"}}, "\n" + t230 + "\n{F1}", t230},
      {"a lower tag that is a prefix of the marker",
       {{1, "*"}},
       "3\nNote\n{F1}",
       "*** NOT USED *** Note"},
      {"with tags * and ***, *** NOTE goes under slot 1",
       {{1, "*"}, {2, "***"}},
       "\n*** NOTE\n{F1}",
       "*** NOTE"},
  };
  for (const AddCase& c : cases) {
    Harness h("3\n{F3}" + c.script);
    EditBoard b{numbered_lines(2)};
    b.tags = tags_with(c.tags);
    b.write(h);
    h.run();
    // An ASSERT, so that at(3) is not read from a list that has no third line.
    ASSERT_EQ(h.state.lines.count(), 3) << c.what;
    EXPECT_EQ(h.state.lines.at(3), c.added) << c.what;
    EXPECT_TRUE(h.state.lines.modified) << c.what;
  }
}

// Slot 3 is unused on the default board, and the marker text begins with neither "---" nor "==",
// so the built line is refused. The empty reply leaves the notice, the first F1 goes from the tag
// question to hand entry, and the second leaves that screen with nothing added.
TEST(AddCommentLine, ANotUsedSlotIsRefusedWithTheTagNotice) {
  Harness h("3\n{F3}3\nNote\n\n{F1}{F1}");
  EditBoard b{numbered_lines(2)};
  b.write(h);
  h.run();
  const screen::Screen& notice = h.prompt_showing("MUST begin with one of the initialized");
  EXPECT_EQ(notice.row_trimmed(5),
            "Your Comment Line MUST begin with one of the initialized Comment Line Tags.");
  EXPECT_EQ(notice.row_trimmed(6),
            "QORManager WILL NOT accept *** NOT USED *** as a Comment Line Tag.");
  EXPECT_EQ(notice.row_trimmed(8), "Press ENTER to continue.....");
  // Looks from the notice onward, since the same question was already on screen before it.
  EXPECT_EQ(h.prompt_showing(kTagQuestion, notice).row_trimmed(5),
            "Begin your COMMENT LINE with one of these Comment Line Tags:");
  EXPECT_EQ(h.state.lines.count(), 2);
  EXPECT_FALSE(h.state.lines.modified);
}

TEST(AddCommentLine, TheTextScreenAndA231CharacterLineCutWithTheLengthNotice) {
  const std::string typed(228, 'y');  // "--- " + 228 = 232 characters
  // The empty reply after the text answers the length notice; F1 then leaves the placement screen
  // with the line last.
  Harness h("3\n{F3}1\n" + typed + "\n\n{F1}");
  EditBoard{numbered_lines(2)}.write(h);
  h.run();
  const screen::Screen& text = h.prompt_showing("Enter a Comment Line.");
  EXPECT_EQ(text.row_trimmed(15),
            "Enter a Comment Line.  The total length of a comment line MUST NOT exceed 230");
  EXPECT_EQ(text.row_trimmed(16), "characters.");
  EXPECT_EQ(text.row_trimmed(18), "---");
  // The cursor stands where the text will go in the finished line: three characters of tag and one
  // of spacing, so column 5.
  EXPECT_EQ(text.column(), 5);
  const screen::Screen& notice = h.prompt_showing("truncated as shown below:");
  EXPECT_EQ(notice.row_trimmed(3),
            "*****   Press Function Key F1 to EXIT - - Function Key F3 to ADD a LINE   *****");
  EXPECT_EQ(notice.row_trimmed(5),
            "The Comment Line you entered exceeds the 230 character maximum and has been");
  EXPECT_EQ(notice.row_trimmed(6), "truncated as shown below:");
  // The screen is 80 columns wide, so this row holds the first 80 of the 230 characters kept.
  EXPECT_EQ(notice.row_trimmed(9), ("--- " + typed).substr(0, 80));
  ASSERT_EQ(h.state.lines.count(), 3);
  EXPECT_EQ(h.state.lines.at(3), ("--- " + typed).substr(0, 230));
}

// A line added to an empty list has one possible place, so the browser comes next without a
// placement question. With lines already there, the new one is appended first and its place is
// asked afterwards.
TEST(AddCommentLine, TheOnlyLineGoesToTheBrowserAndTheFortyFirstToThePlacementScreen) {
  Harness empty("3\n{F3}1\nFirst\n");
  EditBoard{}.write(empty);
  empty.run();
  EXPECT_EQ(empty.state.lines.count(), 1);
  EXPECT_EQ(line_numbers(empty.last_prompt()), std::vector<int>{1});
  EXPECT_NE(row_showing(empty.last_prompt(), "to EDIT"), 0);

  Harness forty("3\n{F3}1\nNew\n");
  EditBoard{numbered_lines(40)}.write(forty);
  forty.run();
  EXPECT_EQ(forty.state.lines.count(), 41);
  EXPECT_EQ(forty.state.ui.page.selected, 41);
  const screen::Screen& p = forty.last_prompt();
  EXPECT_EQ(p.row_trimmed(27 - 3),
            "Enter NEW LINE # for the PLACEMENT of this entry or Press ENTER for more");
  EXPECT_EQ(line_numbers(p).front(), 1);
}

// The second "1" is needed because F2 at the text question goes back to the tag question and
// forgets the slot chosen before.
TEST(AddCommentLine, FunctionKeysAtTheTwoQuestions) {
  Harness h("3\n{F3}{F2}{F3}1\n{F2}1\n{F1}");
  EditBoard{numbered_lines(2)}.write(h);
  h.run();
  // F2 and F3 start again; F1 at the text drops the line and shows the browser.
  EXPECT_EQ(h.state.lines.count(), 2);
  EXPECT_EQ(line_numbers(h.last_prompt()), (std::vector<int>{1, 2}));
}

// ENTER at either prompt keeps that half of the line: a new tag alone keeps "Games", a new text
// alone keeps "---". Choosing the tag the line already has must not mark the list as modified, and
// a line that is only its tag gets no trailing blank when it is re-tagged.
TEST(EditCommentLine, ReTaggingAndNewText) {
  const struct {
    const char* what;
    std::string line;
    std::string script;  // tag reply, text reply
    std::string result;
    bool modified;
  } cases[] = {
      {"re-tag to ==", "--- Games", "2\n\n", "== Games", true},
      {"a line that is only its tag", "---", "2\n\n", "==", true},
      {"new text replaces the old", "--- Games", "\nUtilities\n", "--- Utilities", true},
      {"the same tag changes nothing", "--- Games", "1\n\n", "--- Games", false},
      {"a number out of range asks again", "--- Games", "11\n\n\n", "--- Games", false},
  };
  for (const auto& c : cases) {
    // The last "\n" accepts the review screen that follows both replies.
    Harness h("3\n1\n" + c.script + "\n");
    EditBoard{{c.line, "X.ZIP y"}}.write(h);
    h.run();
    EXPECT_EQ(h.state.lines.at(1), c.result) << c.what;
    EXPECT_EQ(h.state.lines.modified, c.modified) << c.what;
  }
}

TEST(EditCommentLine, TheScreens) {
  Harness h("3\n1\n\n");
  EditBoard b{{"--- Games", "X.ZIP y"}};
  b.write(h);
  h.run();
  const screen::Screen& tag = h.prompt_showing("The Comment Line Tag currently selected is");
  EXPECT_EQ(tag.row_trimmed(13), "The Comment Line Tag currently selected is ---");
  EXPECT_EQ(tag.row_trimmed(15),
            "Select a NEW Comment Line Tag or press ENTER for no change..... ?");
  const screen::Screen& text = h.prompt_showing("Enter a Comment Line.", tag);
  EXPECT_EQ(text.row_trimmed(6),
            "Enter a Comment Line.  The total length of a comment line MUST NOT exceed 230");
  EXPECT_EQ(text.row_trimmed(9), "--- Games");
  // The reply is typed on the row under the old line, which stays visible in full above it.
  EXPECT_EQ(text.row(), 10);
}

TEST(EditCommentLine, ANotUsedTagIsRefused) {
  Harness h("3\n1\n3\n\n{F1}");
  EditBoard{{"--- Games"}}.write(h);
  h.run();
  EXPECT_EQ(h.prompt_showing("MUST begin with one of the initialized").row_trimmed(5),
            "Your Comment Line MUST begin with one of the initialized Comment Line Tags.");
  EXPECT_EQ(h.state.lines.at(1), "--- Games");
}

// The length is checked even when nothing is typed: 4 + 236 = 240 characters are cut to 230, and
// the cut alone marks the list as modified. The three empty replies go to the tag, the text and
// the notice, which leaves the review screen showing.
TEST(EditCommentLine, ALongLineFromTheFileIsCutWithENTERAtBothPrompts) {
  const std::string long_line = "--- " + std::string(236, 'L');
  Harness h("3\n1\n\n\n\n");
  EditBoard{{long_line}}.write(h);
  h.run();
  const screen::Screen& notice = h.prompt_showing("truncated as shown below:");
  EXPECT_EQ(notice.row_trimmed(5),
            "The Comment Line you entered exceeds the 230 character maximum and has been");
  EXPECT_EQ(h.state.lines.at(1), long_line.substr(0, 230));
  EXPECT_TRUE(h.state.lines.modified);
  EXPECT_EQ(h.prompt_showing("The current placement of this entry", notice).row_trimmed(10),
            "The current placement of this entry is line # 1");
}

// The name is put in upper case and followed by one blank more than the padding: padding 3 gives
// four blanks, padding 0 gives one. Without a description no blanks are added. A name with no dot
// is accepted here, unlike at the rename prompt. The last case makes 12 + 1 + 240 = 253
// characters, so it needs one more ENTER for the length notice.
TEST(HandEntry, NamePaddingAndDescription) {
  const struct {
    const char* padding;
    std::string script;
    std::string result;
  } cases[] = {
      {"3", "new.zip\nA new game\n{F1}", "NEW.ZIP    A new game"},
      {"0", "new.zip\n\n{F1}", "NEW.ZIP"},
      {"3", "noext\nx\n{F1}", "NOEXT    x"},
      {"0", "ABCDEFGH.ZIP\n" + std::string(240, 'd') + "\n\n{F1}",
       ("ABCDEFGH.ZIP " + std::string(240, 'd')).substr(0, 230)},
  };
  for (const auto& c : cases) {
    // F1 at the tag question does not go back to the browser but on to hand entry.
    Harness h("3\n{F3}{F1}" + c.script);
    EditBoard b{numbered_lines(2)};
    b.tags = tags_with({{1, "---"}}, "1", c.padding);
    b.write(h);
    h.run();
    ASSERT_EQ(h.state.lines.count(), 3) << c.script;
    EXPECT_EQ(h.state.lines.at(3), c.result);
  }
}

// The two notices of a cut line, whole: the comment-line screens have one
// blank row more above the line.
TEST(CutLineNotice, AsTheCommentLineScreensAndHandEntryShowIt) {
  const std::string top =
      "  QOR File Area Manager 1.0  -  keeps the download areas of your BBS in order\n\n";
  const std::string bar =
      "*****   Press Function Key F1 to EXIT - - Function Key F3 to ADD a LINE   *****";
  const std::string head =
      "The Comment Line you entered exceeds the 230 character maximum and has been\n"
      "truncated as shown below:\n";
  // 232 characters here and 253 in the hand entry below; both are cut to 230, shown as rows of 80,
  // 80 and 70.
  const std::string comment = "--- " + std::string(228, 'y');
  const std::string entry = "ABCDEFGH.ZIP " + std::string(240, 'd');
  const struct {
    const char* what;
    std::string script;
    std::string screen;
  } cases[] = {
      {"comment line", "3\n{F3}1\n" + std::string(228, 'y') + "\n\n{F1}",
       top + bar + "\n\n" + head + "\n\n" + comment.substr(0, 80) + "\n" + comment.substr(80, 80) +
           "\n" + comment.substr(160, 70) + "\n\n\nPress ENTER to continue.....\n"},
      {"hand entry", "3\n{F3}{F1}ABCDEFGH.ZIP\n" + std::string(240, 'd') + "\n\n{F1}",
       top + bar + "\n\n" + head + "\n" + entry.substr(0, 80) + "\n" + entry.substr(80, 80) + "\n" +
           entry.substr(160, 70) + "\n\n\nPress ENTER to continue.....\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h(c.script);
    EditBoard b{numbered_lines(2)};
    // Padding 0 leaves one blank after the file name, as the expected entry has it.
    b.tags = tags_with({{1, "---"}}, "1", "0");
    b.write(h);
    h.run();
    const screen::Screen* notice =
        testing_support::screen_showing(h.terminal.prompts(), "truncated as shown below:");
    // Stops here when no notice was shown, because the next line dereferences the pointer.
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(testing_support::whole_screen(*notice), c.screen);
  }
}

TEST(HandEntry, TheScreenAndItsExits) {
  Harness h("3\n{F3}{F1}\nname.zip\n{F1}");
  EditBoard{numbered_lines(2)}.write(h);
  h.run();
  const screen::Screen& s = h.prompt_showing("You may use this mode to hand enter");
  EXPECT_EQ(s.row_trimmed(3),
            "*****   Press Function Key F1 to EXIT - - Function Key F3 to ADD a LINE   *****");
  EXPECT_EQ(s.row_trimmed(5),
            "You may use this mode to hand enter a NEW file name and description.  Don't");
  EXPECT_EQ(s.row_trimmed(6),
            "forget to put a . in the file NAME even if it doesn't have an extension.");
  EXPECT_EQ(s.row_trimmed(9), "Enter a NEW File NAME or press Function Key F1 to EXIT.....");
  // Prompts count from 0: menu, browser, tag question, hand entry, then hand entry again after the
  // empty reply.
  EXPECT_EQ(h.prompt(4).row_trimmed(9), s.row_trimmed(9));  // ENTER redraws
  EXPECT_EQ(h.prompt_showing("Enter a new file description or press ENTER").row_trimmed(11),
            "Enter a new file description or press ENTER");
  EXPECT_EQ(h.state.lines.count(), 2);  // F1 at the description adds nothing
}

TEST(HandEntry, OnAnEmptyListTheLineIsShownOnTheBrowsersFirstPage) {
  Harness h("3\n{F3}{F1}one.zip\nfirst\n");
  EditBoard{}.write(h);
  h.run();
  EXPECT_EQ(h.state.lines.count(), 1);
  EXPECT_EQ(h.last_prompt().row_trimmed(7), " 1   ONE.ZIP       first");
}

TEST(EditSession, TheFileOnDiskAfterLeavingThroughTheJumpScreen) {
  // Rename line 2, re-describe line 1, add a comment line and place it first,
  // then leave through the jump screen.
  Harness h(
      "3\n2\nbar.zip\n\n\n"
      "1\n\nBrand new words\n\n"
      "{F3}1\nGames\n1\n"
      "{F1}{F1}");
  EditBoard{{"ABC.ZIP Old words", "FOO.ZIP   A game", "ZED.ZIP last"}}.write(h);
  testing_support::write_file(h.board / "GAMES/FOO.ZIP", "f");
  h.run();
  // Lines end in CR LF, and the three blanks after FOO.ZIP have become one because the board has
  // aligned descriptions on.
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"),
            "--- Games\r\nABC.ZIP Brand new words\r\nBAR.ZIP A game\r\nZED.ZIP last\r\n");
  EXPECT_TRUE(testing_support::exists(h.board / "GAMES/BAR.ZIP"));
  // Leaving has saved the list, so the flag is cleared again.
  EXPECT_FALSE(h.state.lines.modified);
  EXPECT_EQ(h.last_prompt().row_trimmed(3), at(22, "*****   QOR File Area Manager   *****"));
}

// Filling the list through the screens would take thousands of replies, so the state is set by
// hand and the session starts directly at the step under test. The refusal is then the first
// prompt, shown before any tag is asked for.
TEST(Capacity, AddingToAFullListIsRefusedAndChangesNothing) {
  Harness h("{F1}");
  EditBoard{numbered_lines(2)}.write(h);
  h.load_configuration();
  h.state.active_area = 1;
  h.state.ui.menu_selection = 3;
  // Appending here leaves the modified flag alone; the last check relies on that.
  for (int i = 0; i < descriptions::kMaxLines; ++i) h.state.lines.append("F.ZIP x");
  h.terminal.add("\n{F1}");
  h.run(session::Step::AddCommentLine);
  EXPECT_EQ(h.prompt(0).row_trimmed(5),
            "This descriptions file already holds 32000 lines, as many as it can;");
  EXPECT_EQ(h.state.lines.count(), descriptions::kMaxLines);
  EXPECT_FALSE(h.state.lines.modified);
}

}  // namespace
