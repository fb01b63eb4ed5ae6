// SPDX-License-Identifier: GPL-3.0-or-later
#include "editview/entry_editor.h"

#include <gtest/gtest.h>

#include "descriptions/entry.h"

#include "editview/editview_board.h"

namespace {

using testing_support::at;
using testing_support::EditBoard;
using testing_support::exists;
using testing_support::Harness;
using testing_support::numbered_lines;
using testing_support::read_file;
using testing_support::write_file;

// The script ends at the name prompt, so that screen stays as it was drawn. The prompt text is 41
// characters long and one blank follows the question mark, which puts the cursor in column 43.
TEST(EntryEditor, TheNameStepScreen) {
  Harness h("3\n1\n");
  EditBoard{{"FOO.ZIP A game"}}.write(h);
  h.run();
  const screen::Screen& s = h.prompt_showing("Enter NEW File NAME or press ENTER");
  EXPECT_NE(s.row_trimmed(4).find("The ACTIVE File Area is: Games"), std::string::npos);
  EXPECT_EQ(s.row_text(6), std::string(screen::bar_text(screen::Bar::AcceptOrExit)));
  EXPECT_EQ(s.row_trimmed(7), "");
  EXPECT_EQ(s.row_trimmed(8), "FOO.ZIP");
  EXPECT_EQ(s.row_trimmed(9), "");
  EXPECT_EQ(s.row_trimmed(10), "Enter NEW File NAME or press ENTER..... ?");
  EXPECT_EQ(s.column(), 43);
}

// One rename: the line as stored, the aligned setting of the board, the name typed, and the line
// expected afterwards.
struct RenameCase {
  std::string line;
  char aligned;
  std::string reply;
  std::string result;
};

// With aligned 'Y' the description follows the new name after one blank; with 'N' the old gap of
// six blanks stays. A name longer than the old one pushes the description along instead of
// overwriting it. In the last case the text runs on without a blank, and what stands from column
// 14 on, "tail", counts as the description: 7 characters of name and 6 of X go.
TEST(EntryEditor, RenamingRebuildsTheLine) {
  const RenameCase cases[] = {
      {"FOO.ZIP      A game", 'Y', "bar.zip", "BAR.ZIP A game"},
      {"FOO.ZIP      A game", 'N', "bar.zip", "BAR.ZIP      A game"},
      {"A.B X", 'Y', "LONGNAME.ZIP", "LONGNAME.ZIP X"},
      {"FOO.ZIP", 'Y', "A.B", "A.B "},
      {"FOO.ZIP", 'Y', "foobar.zip", "FOOBAR.ZIP"},
      {"FOO.ZIPXXXXXXtail", 'Y', "x.y", "X.Y tail"},
  };
  for (const RenameCase& c : cases) {
    // The two empty replies keep the description and accept the review screen.
    Harness h("3\n1\n" + c.reply + "\n\n\n");
    EditBoard b{{c.line}};
    b.aligned = c.aligned;
    b.write(h);
    // The file is there, so that the rename goes through.
    write_file(h.board / ("GAMES/" + std::string(descriptions::name_field(c.line))), "file");
    h.run();
    EXPECT_EQ(h.state.lines.at(1), c.result) << c.line << " -> " << c.reply;
    EXPECT_TRUE(h.state.lines.modified);
  }
}

// Three renames in one session: one that works, one onto a name already taken, and one whose file
// does not exist. A failed rename asks for no extra key; the session goes on to the description
// step with the message on screen, so all three scripts have the same shape.
TEST(EntryEditor, TheFileIsRenamedOnDiskButNeverOverAnotherOne) {
  Harness h("3\n1\nbar.zip\n\n\n2\nnew.zip\n\n\n3\ngone2.zip\nnew words\n\n");
  EditBoard{{"FOO.ZIP A game", "OLD.ZIP kept", "GONE.ZIP not here"}}.write(h);
  // Each file holds its own text, so the checks can tell which file ended up under which name.
  // GONE.ZIP is deliberately not created.
  write_file(h.board / "GAMES/FOO.ZIP", "foo");
  write_file(h.board / "GAMES/OLD.ZIP", "old");
  write_file(h.board / "GAMES/NEW.ZIP", "new");
  h.run();
  EXPECT_EQ(read_file(h.board / "GAMES/BAR.ZIP"), "foo");
  EXPECT_FALSE(exists(h.board / "GAMES/FOO.ZIP"));
  EXPECT_EQ(h.state.lines.at(1), "BAR.ZIP A game");
  // The second rename meets an existing NEW.ZIP: the interpreter says so on
  // the screen, both files stay, and the line keeps naming OLD.ZIP, the file
  // that is there (FILES.BBS never lists NEW.ZIP twice).
  EXPECT_EQ(read_file(h.board / "GAMES/OLD.ZIP"), "old");
  EXPECT_EQ(read_file(h.board / "GAMES/NEW.ZIP"), "new");
  EXPECT_EQ(h.state.lines.at(2), "OLD.ZIP kept");
  EXPECT_EQ(h.prompt_showing("Duplicate file name or file not found").row_trimmed(11),
            "Duplicate file name or file not found");
  // The file of the third is gone: its name stays, its new description is taken.
  EXPECT_EQ(h.state.lines.at(3), "GONE.ZIP new words");
  EXPECT_FALSE(exists(h.board / "GAMES/GONE2.ZIP"));
}

// The source gets its full directory while the new name stays bare, as RENAME expects. A directory
// with its own drive is used as it is; one without, as in area 2, gets the base path "D:" in
// front.
TEST(EntryEditor, TheRenameCommandText) {
  Harness h;
  // Written without EditBoard, which has a single area with a relative directory; this test needs
  // two areas with absolute ones.
  testing_support::ConfigBytes b;
  b.area_order('N').base_path("D:");
  b.area("C:\\BBS\\GAMES\\", "C:\\BBS\\GAMES\\", "FILES.BBS", "Games");
  b.area("\\BBS\\UTILS\\", "\\BBS\\UTILS\\", "FILES.BBS", "Utils");
  b.write(h.board / "QORMGR.DAT");
  h.load_configuration();
  h.state.active_area = 1;
  EXPECT_EQ(editview::rename_command(h.state, "FOO.ZIP", "BAR.ZIP"),
            "RENAME C:\\BBS\\GAMES\\FOO.ZIP BAR.ZIP");
  h.state.active_area = 2;
  EXPECT_EQ(editview::rename_command(h.state, "FOO.ZIP", "BAR.ZIP"),
            "RENAME D:\\BBS\\UTILS\\FOO.ZIP BAR.ZIP");
}

// Eight characters of name and the dot make nine, so ABCDEFGH.ZIP just passes, while the dot of
// ABCDEFGHI.TXT comes tenth. After the notice the name is asked again, and neither the line nor
// the modified flag has changed.
TEST(EntryEditor, NamesWithoutADotInTheirFirstNineCharactersAreRefused) {
  for (const char* reply : {"README", "ABCDEFGHI.TXT"}) {
    Harness h(std::string("3\n1\n") + reply + "\n\n{F1}");
    EditBoard{{"FOO.ZIP A game"}}.write(h);
    h.run();
    const screen::Screen& notice = h.prompt_showing("Filenames MUST include a .");
    EXPECT_EQ(notice.row_trimmed(12),
              "Filenames MUST include a . between the name and the extension or at the end of");
    EXPECT_EQ(notice.row_trimmed(15), "Press ENTER to continue.....");
    EXPECT_EQ(h.prompt_showing("Enter NEW File NAME", notice).row_trimmed(10),
              "Enter NEW File NAME or press ENTER..... ?")
        << reply;
    EXPECT_EQ(h.state.lines.at(1), "FOO.ZIP A game");
    EXPECT_FALSE(h.state.lines.modified);
  }
}

TEST(EntryEditor, TheDescriptionStep) {
  Harness h("3\n1\n\n");
  EditBoard{{"FOO.ZIP     A game"}}.write(h);
  h.run();
  const screen::Screen& s = h.prompt_showing("Enter a new file description");
  // The description appears without the name and without the five blanks that separate them in the
  // file.
  EXPECT_EQ(s.row_trimmed(13), "A game");
  EXPECT_EQ(s.cell(13, 1).attribute, screen::make_attribute(15, 0));
  EXPECT_EQ(s.row_trimmed(15), "Enter a new file description");
  EXPECT_EQ(s.row(), 17);
}

// No reply is given for a name, since the description is the first question for such a line. The
// name part is cut to 12 characters, so the final E of NODOTNAMEHERE is lost on screen, and the
// text follows with no blank between.
TEST(EntryEditor, ALineWithoutADotSkipsTheNameAndShowsItsFirst12Characters) {
  Harness h("3\n1\n");
  EditBoard{{"NODOTNAMEHERE   some text"}}.write(h);
  h.run();
  const screen::Screen& s = h.prompt_showing("Enter a new file description");
  EXPECT_EQ(s.row_trimmed(10), "NODOTNAMEHERsome text");
  EXPECT_EQ(s.row_trimmed(12), "Enter a new file description");
}

// A reply is taken as a whole, so commas and quotes do not split it or vanish. The second case
// makes 13 + 240 = 253 characters and keeps 230. The two blanks of the old line become one in
// both.
TEST(EntryEditor, NewDescriptionsAreWholeLinesCutTo230) {
  const std::string long_reply(240, 'x');
  const struct {
    std::string reply;
    std::string result;
  } cases[] = {
      {"A game, \"quoted\"", "ABCDEFGH.ZIP A game, \"quoted\""},
      {long_reply, ("ABCDEFGH.ZIP " + long_reply).substr(0, 230)},
  };
  for (const auto& c : cases) {
    Harness h("3\n1\n\n" + c.reply + "\n\n");
    EditBoard{{"ABCDEFGH.ZIP  old"}}.write(h);
    h.run();
    EXPECT_EQ(h.state.lines.at(1), c.result);
  }
}

TEST(EntryEditor, ATabTypedIntoADescriptionIsKept) {
  Harness h("3\n1\n\ntwo\twords\n\n");
  EditBoard{{"ABC.ZIP old"}}.write(h);
  h.run();
  EXPECT_EQ(h.state.lines.at(1), "ABC.ZIP two\twords");
}

// The rename is carried out, on disk and in the line, before the description is asked for. F1 at
// that point gives up the description only and returns to the browser.
TEST(EntryEditor, F1AtTheDescriptionKeepsTheRename) {
  Harness h("3\n1\nnew.zip\n{F1}");
  EditBoard{{"OLD.ZIP desc"}}.write(h);
  write_file(h.board / "GAMES/OLD.ZIP", "old");
  h.run();
  EXPECT_EQ(h.state.lines.at(1), "NEW.ZIP desc");
  EXPECT_EQ(testing_support::line_numbers(h.last_prompt()), std::vector<int>{1});
}

// The empty reply keeps the name, "new text" replaces the description, and the last ENTER accepts
// the entry at its place.
TEST(ReviewScreen, ItsRowsAndItsReplies) {
  Harness h("3\n5\n\nnew text\n\n");
  EditBoard{numbered_lines(8)}.write(h);
  h.run();
  const screen::Screen& r = h.prompt_showing("to CHANGE the PLACEMENT of this entry");
  EXPECT_EQ(r.row_trimmed(6), at(16, "*****  Press ENTER to ACCEPT as Displayed  *****"));
  EXPECT_EQ(r.row_trimmed(7), "");
  EXPECT_EQ(r.row_trimmed(8), "FILE5.ZIP new text");
  EXPECT_EQ(r.row_trimmed(10), "The current placement of this entry is line # 5");
  EXPECT_EQ(r.row_trimmed(12),
            "Press Function Key F2 to CHANGE the PLACEMENT of this entry..... ?");
  // ENTER: the browser at its current page.
  EXPECT_EQ(testing_support::line_numbers(h.prompt_showing("to EDIT", r)).front(), 1);
}

TEST(PlacementScreen, F2ThenANewLineNumber) {
  Harness h("3\n5\n\n\n{F2}1\n");
  EditBoard{numbered_lines(8)}.write(h);
  h.run();
  const screen::Screen& p = h.prompt_showing("for the PLACEMENT of this entry");
  EXPECT_EQ(p.row_trimmed(6),
            "*****   Press Function Key F1 to EXIT - - Function Key F3 to ADD a LINE   *****");
  EXPECT_EQ(p.row_trimmed(8), " 1   FILE1.ZIP    Description 1");   // from column 19
  EXPECT_EQ(p.row_trimmed(17), " 8   FILE5.ZIP    Description 5");  // moved to the end first
  EXPECT_EQ(p.row_trimmed(19),
            "Enter NEW LINE # for the PLACEMENT of this entry or Press ENTER for more");
  EXPECT_EQ(h.state.lines.at(1), "FILE5.ZIP Description 5");
  EXPECT_EQ(h.state.lines.at(2), "FILE1.ZIP Description 1");
  EXPECT_TRUE(h.state.lines.modified);
}

// An entry is moved together with the lines below it that begin with a blank. For C.ZIP the list
// becomes A, a2, B, C, c2 before a number is asked for. Number 2 is then a2, which belongs to A,
// so the entry goes below it and does not split A. The last case has one ENTER fewer, because a
// continuation line has no dot and skips the name step.
TEST(PlacementScreen, AnEntryMovesWithTheLinesThatContinueIt) {
  const struct {
    const char* what;
    std::string keys;
    std::vector<std::string> after;
  } cases[] = {
      {"to the top", "3\n3\n\n\n{F2}1\n", {"C.ZIP c", " c2", "A.ZIP a", " a2", "B.ZIP b"}},
      {"onto a line that continues another: below that entry",
       "3\n3\n\n\n{F2}2\n",
       {"A.ZIP a", " a2", "C.ZIP c", " c2", "B.ZIP b"}},
      {"F1: last, whole", "3\n3\n\n\n{F2}{F1}", {"A.ZIP a", " a2", "B.ZIP b", "C.ZIP c", " c2"}},
      {"a continuation line is placed alone",
       "3\n4\n\n{F2}1\n",
       {" c2", "A.ZIP a", " a2", "C.ZIP c", "B.ZIP b"}},
  };
  for (const auto& c : cases) {
    Harness h(c.keys);
    EditBoard{{"A.ZIP a", " a2", "C.ZIP c", " c2", "B.ZIP b"}}.write(h);
    // Option 3, then line 3 is C.ZIP and line 4 its second line.
    h.run();
    EXPECT_EQ(h.state.lines.lines(), c.after) << c.what;
  }
}

// Leaving with F1 does not put the entry back: it was already moved to the end when the screen
// opened, so FILE2 stays third and the list counts as modified.
TEST(PlacementScreen, F1LeavesTheLineLastAndTheListChanged) {
  Harness h("3\n2\n\n\n{F2}{F1}");
  EditBoard{numbered_lines(3)}.write(h);
  h.run();
  EXPECT_EQ(h.state.lines.at(3), "FILE2.ZIP Description 2");
  EXPECT_TRUE(h.state.lines.modified);
}

TEST(PlacementScreen, OneLineListAndItsOwnColumnRules) {
  Harness h("3\n1\n\n\n{F2}");
  EditBoard b{{"FOO.ZIP     A game"}};
  b.aligned = 'N';
  b.write(h);
  h.run();
  const screen::Screen& p = h.prompt_showing("for the PLACEMENT of this entry");
  // With aligned 'N' the blanks of the file show: of the five after the name one is dropped, and
  // the other four are printed from column 19 on, ahead of the text.
  EXPECT_EQ(p.row_trimmed(8), " 1   FOO.ZIP      " + std::string("    A game"));
  EXPECT_EQ(p.row_trimmed(10),
            "Enter NEW LINE # for the PLACEMENT of this entry or Press ENTER for more");
}

// Opening the placement screen moves FOO.ZIP below the comment line, so the two change numbers.
// The comment line has 74 characters, of which 73 fit from column 6 to column 78.
TEST(PlacementScreen, TrailingSpacesOnlyShowTheName) {
  Harness h("3\n1\n\n\n{F2}");
  EditBoard{{"FOO.ZIP   ", "--- " + std::string(70, 'c')}}.write(h);
  h.run();
  const screen::Screen& p = h.prompt_showing("for the PLACEMENT of this entry");
  EXPECT_EQ(p.row_trimmed(8), " 1   --- " + std::string(69, 'c'));
  EXPECT_EQ(p.row_trimmed(9), " 2   FOO.ZIP");
}

// X.ZIP is already last, so the comment line keeps number 1. Starting at column 19 it has room for
// 60 of its 74 characters and again ends at column 78.
TEST(PlacementScreen, DisplaySettingDShowsCommentLinesAtColumn19) {
  Harness h("3\n2\n\n\n{F2}");
  EditBoard b{{"--- " + std::string(70, 'c'), "X.ZIP y"}};
  b.comment_display = 'D';
  b.write(h);
  h.run();
  EXPECT_EQ(h.prompt_showing("for the PLACEMENT of this entry").row_trimmed(8),
            " 1" + std::string(16, ' ') + ("--- " + std::string(70, 'c')).substr(0, 60));
}

}  // namespace
