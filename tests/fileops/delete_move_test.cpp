// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/app_harness.h"
#include "fileops/delete.h"
#include "fileops/move.h"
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

// Area 1 "Games" (GAMES\) and area 2 "Utils" (UTILS\) with placement `to`.
struct TwoAreas {
  // Lines of the descriptions file, not files on disk. The line numbers typed in the key scripts
  // count these strings from 1, so a test that changes the list must check its keys too.
  std::vector<std::string> games = {"GAME.ZIP A game", "OTHER.ZIP Another"};
  std::vector<std::string> utils = {"TOOL.ZIP A tool"};
  // Files put on disk in GAMES, independent of the lines in `games`. A test can make the two
  // disagree: a line whose file is missing, or a file beside one of nearly the same name.
  std::vector<std::string> game_files = {"GAME.ZIP", "OTHER.ZIP"};
  char to = ' ';

  // Must run before h.run(), which reads what is written here. A test that needs another layout
  // calls this first and then overwrites single files, such as QORMGR.DAT, or removes a directory.
  void write(Harness& h) const {
    make_dir(h.board / "GAMES");
    make_dir(h.board / "UTILS");
    write_file(h.board / "GAMES/FILES.BBS", crlf(games));
    write_file(h.board / "UTILS/FILES.BBS", crlf(utils));
    for (const std::string& f : game_files)
      write_file(h.board / ("GAMES/" + f), "contents of " + f);
    write_file(h.board / "UTILS/TOOL.ZIP", "tool");
    // Ten tag slots, of which "---" and "==" are in use and eight hold the filler text, then two
    // numbers. A line of FILES.BBS that starts with a slot's text counts as a comment line; the
    // filler text counts too, which the test of the unsorted destination relies on.
    write_file(h.board / "QORMGR.TAG",
               crlf({"---", "==", "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***",
                     "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***", "*** NOT USED ***",
                     "*** NOT USED ***", "1", "3"}));
    // Area 1 is active from the start, so the key scripts can go straight from the option number
    // to a line number without choosing an area.
    ConfigBytes b;
    b.area_order('N').board_name("Board").sysop_name("Sysop").last_active_area(1).startup_mode(1);
    // The first path is the directory of the files, the second the directory of the descriptions
    // file. They are equal here; the tests of missing directories set them apart.
    b.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', 'A');
    b.area("UTILS\\", "UTILS\\", "FILES.BBS", "Utils", 'Y', to);
    b.write(h.board / "QORMGR.DAT");
  }
};

TEST(Delete, TheQuestionsAsTheSysopSeesThem) {
  Harness h("2\n1\nN\nY\n");
  TwoAreas a;
  a.games = {"GAME.ZIP     A game"};
  a.write(h);
  h.run();
  // The screen is taken at the second question, so it still holds the first one with its answer.
  // That is why the row of the area name ends in the typed N.
  const screen::Screen& s = h.prompt_showing("Do you want to KEEP the file");
  EXPECT_EQ(s.row_trimmed(3), "Do you want to DELETE the file GAME.ZIP");
  EXPECT_EQ(s.row_trimmed(4), "");
  EXPECT_EQ(s.row_trimmed(5), "from the BBS Filea Area Games  (Y or N). N");
  EXPECT_EQ(s.row_trimmed(6), "");
  EXPECT_EQ(s.row_trimmed(7), "Do you want to KEEP the file");
  EXPECT_EQ(s.row_trimmed(8), "");
  EXPECT_EQ(s.row_trimmed(9), "and DELETE the ONLY the DESCRIPTION from FILES.BBS (Y or N).");
}

TEST(Delete, AnswersAndTheirEffects) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    // Answers to the one or two questions, typed after the option and the line number. Case does
    // not matter, as "y" works like "Y", but the answer has to be that one letter: "yes" counts as
    // a no and leads on to the second question.
    std::string answers;
    bool file_stays;
    // FILES.BBS afterwards, and also the measure of where the browser's prompt stands. With lines
    // left it is row 7 + count + 1, so two lines put it on row 10 and one on row 9; with none left
    // it is row 7.
    std::vector<std::string> after;
  } cases[] = {
      {"yes: the file and its line go, no second question",
       {"GAME.ZIP     A game", "OTHER.ZIP x"},
       "Y\n",
       false,
       {"OTHER.ZIP x"}},
      {"no and no: written back unchanged",
       {"GAME.ZIP     A game", "OTHER.ZIP x"},
       "N\nN\n",
       true,
       {"GAME.ZIP     A game", "OTHER.ZIP x"}},
      {"no and yes: only the line goes",
       {"GAME.ZIP     A game", "OTHER.ZIP x"},
       "n\ny\n",
       true,
       {"OTHER.ZIP x"}},
      {"the only line: an empty file", {"GAME.ZIP     A game"}, "N\nY\n", true, {}},
      {"yes means Y alone", {"GAME.ZIP     A game"}, "yes\nno\n", true, {"GAME.ZIP     A game"}},
  };
  for (const auto& c : cases) {
    Harness h("2\n1\n" + c.answers);
    TwoAreas a;
    a.games = c.lines;
    a.write(h);
    h.run();
    EXPECT_EQ(exists(h.board / "GAMES/GAME.ZIP"), c.file_stays) << c.what;
    EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf(c.after)) << c.what;
    // The browser again, from its first page, still for deleting.
    EXPECT_NE(h.last_prompt()
                  .row_trimmed(7 + static_cast<int>(c.after.size()) + (c.after.empty() ? 0 : 1))
                  .find("to DELETE"),
              std::string::npos)
        << c.what;
    // The selected option has to survive the operation, as the browser that comes back is the one
    // for deleting and not the main menu.
    EXPECT_EQ(h.state.ui.menu_selection, 2);
  }
}

TEST(Delete, F1AtEitherQuestionChangesNothing) {
  // The second script answers N first, so F1 is pressed at the second question, after one answer
  // has already been taken. Nothing may have been written by then.
  for (const char* answers : {"{F1}", "N\n{F1}"}) {
    Harness h(std::string("2\n1\n") + answers);
    TwoAreas{}.write(h);
    h.run();
    EXPECT_TRUE(exists(h.board / "GAMES/GAME.ZIP"));
    EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf(TwoAreas{}.games));
    // F1 leads back to the main menu, not to the browser. The 21 spaces are part of the expected
    // text because row_trimmed leaves the left margin of a row in place.
    EXPECT_EQ(h.last_prompt().row_trimmed(3),
              std::string(21, ' ') + "*****   QOR File Area Manager   *****");
  }
}

// Spaces are taken out after the cut at twelve characters, not before. "--- Games ---" is cut to
// "--- Games --" and then becomes "---Games--". A description that starts early therefore runs
// into the name, as in "A.B C", which gives A.BC.
TEST(Delete, TheFileNameIsTheFirstTwelveCharactersWithoutSpaces) {
  EXPECT_EQ(fileops::delete_file_name("A.B C"), "A.BC");
  EXPECT_EQ(fileops::delete_file_name("GAME.ZIP     A game"), "GAME.ZIP");
  EXPECT_EQ(fileops::delete_file_name("--- Games ---"), "---Games--");
  EXPECT_EQ(fileops::delete_file_name("X"), "X");
  Harness h("2\n1\nY\n");
  TwoAreas a;
  a.games = {"A.B C"};
  // Both candidates are on disk, so the test can tell which one the command hit: A.BC has to go
  // and A.B has to stay.
  a.game_files = {"A.B", "A.BC"};
  a.write(h);
  h.run();
  EXPECT_EQ(h.prompt_showing("Do you want to DELETE the file").row_trimmed(3),
            "Do you want to DELETE the file A.BC");
  EXPECT_TRUE(exists(h.board / "GAMES/A.B"));
  EXPECT_FALSE(exists(h.board / "GAMES/A.BC"));
}

TEST(Delete, ANameThatIsNotPlainGivesNoCommand) {
  Harness h("2\n1\nY\n");
  TwoAreas a;
  // By the twelve-character rule this line gives "*.*everythi". Passed to a delete command, such a
  // pattern could match files that the line does not name, so the line goes from the list while
  // both files stay on disk.
  a.games = {"*.* everything"};
  a.write(h);
  h.run();
  EXPECT_TRUE(exists(h.board / "GAMES/GAME.ZIP"));
  EXPECT_TRUE(exists(h.board / "GAMES/OTHER.ZIP"));
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), "");
}

// The rule differs from the one for deleting: "A.B C" gives A.B here and A.BC there. Without a dot
// at most three characters are taken, so NODOTHERE gives NOD. With the dot in column 9 the three
// characters after it are kept, but with the dot in column 11 nothing after it is.
TEST(Move, TheFileNameRule) {
  const struct {
    const char* line;
    const char* name;
  } cases[] = {
      {"A.B C", "A.B"},
      {"README.     x", "README."},
      {"NODOTHERE x", "NOD"},
      {"AB CD", "AB"},
      {"GAME.ZIP desc", "GAME.ZIP"},
      {"ABCDEFGH.ZIP x", "ABCDEFGH.ZIP"},
      {"ABCDEFGHIJ.ZIP", "ABCDEFGHIJ."},
  };
  for (const auto& c : cases) EXPECT_EQ(fileops::move_file_name(c.line), c.name) << c.line;
}

TEST(Move, AnswersAndWhereTheFileAndItsLineEndUp) {
  const struct {
    const char* what;
    std::string answers;
    // Tells of the file in GAMES alone. The copy in UTILS is expected in all three cases, because
    // the questions decide what is removed from the source, not whether the file is copied.
    bool source_file_stays;
    std::vector<std::string> games_after;
  } cases[] = {
      {"yes: copied, deleted, the line moved", "Y\n", false, {"OTHER.ZIP Another"}},
      {"no and yes: in both areas, only Utils lists it", "N\nY\n", true, {"OTHER.ZIP Another"}},
      {"no and no: in both areas, both list it",
       "N\nN\n",
       true,
       {"GAME.ZIP A game", "OTHER.ZIP Another"}},
  };
  for (const auto& c : cases) {
    Harness h("5\n1\n2\n" + c.answers);
    TwoAreas{}.write(h);
    h.run();
    EXPECT_EQ(read_file(h.board / "UTILS/GAME.ZIP"), "contents of GAME.ZIP") << c.what;
    EXPECT_EQ(exists(h.board / "GAMES/GAME.ZIP"), c.source_file_stays) << c.what;
    EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf(c.games_after)) << c.what;
    EXPECT_EQ(read_file(h.board / "UTILS/FILES.BBS"), crlf({"GAME.ZIP A game", "TOOL.ZIP A tool"}))
        << c.what;
    // The destination's list has to be worked on during the move, so the end state is checked in
    // three places: the active area is the source again, no move is left running, and the lines in
    // memory are those of the source.
    EXPECT_EQ(h.state.active_area, 1) << c.what;
    EXPECT_FALSE(h.state.running<fileops::MoveInProgress>() != nullptr);
    EXPECT_EQ(h.state.lines.lines(), c.games_after) << c.what;
    EXPECT_NE(h.last_prompt().row_trimmed(7).find("1"), std::string::npos);
  }
}

TEST(Move, TheQuestionsOnTheScreen) {
  Harness h("5\n1\n2\nN\nN\n");
  TwoAreas{}.write(h);
  h.run();
  // The second question is asked only after a no to the first, so this screen shows both, with the
  // first answer still standing at the end of row 5.
  const screen::Screen& s = h.prompt_showing("Do you want to KEEP the file and DELETE only");
  EXPECT_EQ(s.row_trimmed(3), "Do you want to DELETE the file GAME.ZIP");
  EXPECT_EQ(s.row_trimmed(5), "from the BBS File Area Games  (Y or N). N");
  EXPECT_EQ(s.row_trimmed(7),
            "Do you want to KEEP the file and DELETE only the FILENAME & DESCRIPTION from");
  EXPECT_EQ(s.row_trimmed(8), "FILES.BBS (Y or N).");
}

TEST(Move, CommentLinesTravelAlone) {
  // A comment line has one question instead of two, so a single answer completes the script.
  // Either way the line is added to the destination; the answer decides whether it also leaves the
  // source.
  for (const char* answer : {"Y\n", "N\n"}) {
    Harness h(std::string("5\n1\n2\n") + answer);
    TwoAreas a;
    a.games = {"--- Shooters", "GAME.ZIP A game"};
    a.write(h);
    h.run();
    EXPECT_EQ(h.prompt_showing("DELETE the COMMENT LINE").row_trimmed(3),
              "Do you want to DELETE the COMMENT LINE from FILES.BBS (Y or N).");
    bool yes = answer[0] == 'Y';
    EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"),
              yes ? crlf({"GAME.ZIP A game"}) : crlf({"--- Shooters", "GAME.ZIP A game"}));
    EXPECT_EQ(read_file(h.board / "UTILS/FILES.BBS"), crlf({"--- Shooters", "TOOL.ZIP A tool"}));
    // By the rule for names without a dot this line would give the name "---". A move of an entry
    // creates its file in the destination while checking it, so the absence of such a file shows
    // that the file steps were passed over.
    EXPECT_FALSE(exists(h.board / "UTILS/---"));
  }
}

TEST(Move, ALineOfADescriptionMovesItsEntryWithEveryLine) {
  // Line 3 is the second line of GAME.ZIP's description.
  Harness h("5\n3\n2\nY\n");
  TwoAreas a;
  // The entry is four lines of the list less one: GAME.ZIP with the two indented lines under it.
  // All three must leave together and arrive in the same order, wherever in the block the chosen
  // line lies.
  a.games = {"GAME.ZIP A game", " for two", " and more", "OTHER.ZIP Another"};
  a.write(h);
  h.run();
  EXPECT_EQ(h.prompt_showing("Do you want to DELETE the file").row_trimmed(3),
            "Do you want to DELETE the file GAME.ZIP");
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf({"OTHER.ZIP Another"}));
  EXPECT_EQ(read_file(h.board / "UTILS/FILES.BBS"),
            crlf({"GAME.ZIP A game", " for two", " and more", "TOOL.ZIP A tool"}));
  EXPECT_EQ(read_file(h.board / "UTILS/GAME.ZIP"), "contents of GAME.ZIP");
}

TEST(Move, ALineAboveTheFirstEntryIsNotMoved) {
  // The script has a line number and one ENTER for the notice, but no destination area: the
  // refusal comes before a destination is asked for.
  Harness h("5\n1\n\n");
  TwoAreas a;
  // The first line is indented like a continuation, but there is no entry above it that it could
  // belong to, so there is no file to move with it.
  a.games = {" CD-ROM of games", "GAME.ZIP A game"};
  a.write(h);
  h.run();
  const screen::Screen& notice = h.prompt_showing("stands above the first entry");
  EXPECT_EQ(testing_support::rows_trimmed(notice, 3, 4),
            (std::vector<std::string>{
                "This line stands above the first entry of FILES.BBS and describes no file:",
                "it cannot be moved to another area.  It can be edited in option 3."}));
  h.prompt_showing("Enter LINE # of File & Description to MOVE", notice);
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf(a.games));
}

TEST(Delete, ALineOfADescriptionIsAskedForAloneAndNamesNoFile) {
  // With the same list, a move takes the whole entry when one of its lower lines is chosen,
  // whereas deleting takes that line alone. The file on disk must stay whatever the answer is.
  for (const char* answer : {"Y", "N"}) {
    Harness h(std::string("2\n2\n") + answer + "\n");
    TwoAreas a;
    a.games = {"GAME.ZIP A game", " for two", "OTHER.ZIP Another"};
    a.write(h);
    h.run();
    const screen::Screen& question = h.prompt_showing("DELETE this DESCRIPTION LINE");
    EXPECT_EQ(question.row_trimmed(3),
              "Do you want to DELETE this DESCRIPTION LINE from FILES.BBS (Y or N).");
    // A result of 0 means that no row shows the text. The user must not be led to think that the
    // file itself is about to go.
    EXPECT_EQ(row_showing(question, "DELETE the file"), 0);
    EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"),
              answer[0] == 'Y' ? crlf({"GAME.ZIP A game", "OTHER.ZIP Another"}) : crlf(a.games));
    EXPECT_EQ(read_file(h.board / "GAMES/GAME.ZIP"), "contents of GAME.ZIP");
  }
}

// The rows of the screen, one text.
std::string screen_text(const screen::Screen& s) {
  std::string out;
  // Rows count from 1 up to and including kRows. Trailing blanks are cut from each one, so the
  // expected texts can span several rows joined by a newline without any padding.
  for (int r = 1; r <= screen::kRows; ++r) out += s.row_trimmed(r) + "\n";
  return out;
}

TEST(Move, EachPlacementOfTheDestination) {
  const struct {
    char placement;
    std::string extra_keys;
    std::vector<std::string> utils_after;
  } cases[] = {
      {'E', "", {"TOOL.ZIP A tool", "ZAP.ZIP Aa", "GAME.ZIP A game"}},
      {'A', "", {"GAME.ZIP A game", "TOOL.ZIP A tool", "ZAP.ZIP Aa"}},
      {'B', "2\n", {"TOOL.ZIP A tool", "GAME.ZIP A game", "ZAP.ZIP Aa"}},
      {'B', "{F1}", {"TOOL.ZIP A tool", "ZAP.ZIP Aa", "GAME.ZIP A game"}},
      {'x', "", {"GAME.ZIP A game", "TOOL.ZIP A tool", "ZAP.ZIP Aa"}},
  };
  for (const auto& c : cases) {
    Harness h("5\n1\n2\nY\n" + c.extra_keys);
    TwoAreas a;
    a.to = c.placement;
    a.utils = {"TOOL.ZIP A tool", "ZAP.ZIP Aa"};
    a.write(h);
    h.run();
    EXPECT_EQ(read_file(h.board / "UTILS/FILES.BBS"), crlf(c.utils_after))
        << c.placement << c.extra_keys;
    EXPECT_EQ(h.state.active_area, 1);
    // The move is over: the source's lines are in memory, without the moved one.
    EXPECT_FALSE(h.state.running<fileops::MoveInProgress>() != nullptr)
        << c.placement << c.extra_keys;
    // The list in memory and the number of its area have to agree again. If they did not, a later
    // write could put one area's lines into the other's descriptions file.
    EXPECT_EQ(h.state.lines_area, 1);
    EXPECT_EQ(h.state.lines.lines(), std::vector<std::string>{"OTHER.ZIP Another"});
    // The source has already been written at this point, so the list must not count as changed.
    EXPECT_FALSE(h.state.lines.modified);
    if (c.placement != 'B') continue;
    // The placement screen shows the destination's lines, the moved one last.
    std::string placing;
    for (std::size_t i = 0; i < h.prompt_count() && placing.empty(); ++i)
      if (screen_text(h.prompt(i)).find("PLACEMENT of this entry") != std::string::npos)
        placing = screen_text(h.prompt(i));
    EXPECT_NE(
        placing.find(" 1   TOOL.ZIP     A tool\n 2   ZAP.ZIP      Aa\n 3   GAME.ZIP     A game\n"),
        std::string::npos)
        << placing;
    // While the entry is being placed, the lines shown are the destination's. A line of the source
    // here would mean that the number typed refers to the wrong list.
    EXPECT_EQ(placing.find("OTHER.ZIP"), std::string::npos) << placing;
  }
}

TEST(Move, AnAlphabeticalDestinationWithACommentLineIsNotSorted) {
  Harness h("5\n1\n2\nY\n\n");
  TwoAreas a;
  a.to = 'A';
  // The first line starts with the filler text of an unused slot in QORMGR.TAG, and that is enough
  // to make it a comment line. Sorting would tear comment lines from the entries they head, so the
  // new entry goes on top and the other lines keep their order.
  a.utils = {"*** NOT USED *** odd", "TOOL.ZIP A tool"};
  a.write(h);
  h.run();
  const screen::Screen& merged = h.prompt_showing("Alphabetizing by filename.");
  EXPECT_EQ(merged.row_trimmed(5), "Alphabetizing by filename.");
  EXPECT_EQ(merged.row_trimmed(6),
            "A COMMENT LINE TAG has been detected in this file.  QORManager WILL NOT");
  EXPECT_EQ(read_file(h.board / "UTILS/FILES.BBS"),
            crlf({"GAME.ZIP A game", "*** NOT USED *** odd", "TOOL.ZIP A tool"}));
}

TEST(Move, F1AfterTheCheckLeavesTheEmptyFileAndChangesNothingElse) {
  // F1 is pressed at the first move question. By then the check of the destination has already
  // created the file there, which is why an empty GAME.ZIP is expected although nothing was
  // copied.
  Harness h("5\n1\n2\n{F1}");
  TwoAreas{}.write(h);
  h.run();
  EXPECT_EQ(read_file(h.board / "UTILS/GAME.ZIP"), "");
  EXPECT_EQ(read_file(h.board / "UTILS/FILES.BBS"), crlf({"TOOL.ZIP A tool"}));
  EXPECT_EQ(h.state.active_area, 1);
  EXPECT_NE(row_showing(h.last_prompt(), "to MOVE"), 0);
}

TEST(Move, TheSourceAsDestinationIsRefusedEveryTimeAndF1GoesBack) {
  // Two rounds of the same mistake: area 1 is given as the destination, ENTER closes the refusal,
  // and the destination is asked for again. F1 then leaves the question and ends in the browser
  // for moving.
  Harness h("5\n1\n1\n\n1\n\n{F1}");
  TwoAreas{}.write(h);
  h.run();
  const std::string refused =
      "The DESTINATION File Area can NOT be the same as the SOURCE File Area.  Please";
  const screen::Screen& first = h.prompt_showing(refused);
  EXPECT_EQ(first.row_trimmed(3), refused);
  // The search goes on from the first refusal, so this has to be a second screen with the same
  // text and not the first one found again.
  EXPECT_EQ(h.prompt_showing(refused, first).row_trimmed(3), refused);
  EXPECT_EQ(h.state.active_area, 1);
  EXPECT_FALSE(h.state.running<fileops::MoveInProgress>() != nullptr);
  EXPECT_NE(row_showing(h.last_prompt(), "to MOVE"), 0);
}

TEST(Move, AFileOfThatNameInTheDestinationIsReplacedOnlyWithConsent) {
  // In the second script the first Y allows the replacement and the second one answers the
  // question about deleting the source. A no ends the move before anything is changed in either
  // area.
  for (const char* consent : {"N\n", "Y\nY\n"}) {
    Harness h(std::string("5\n1\n2\n") + consent);
    TwoAreas{}.write(h);
    // Written after the board, since the board itself puts no GAME.ZIP into UTILS. The text
    // differs from the source's, so the contents show which of the two files is there at the end.
    write_file(h.board / "UTILS/GAME.ZIP", "a different game already here");
    h.run();
    EXPECT_EQ(h.prompt_showing("is already in the DESTINATION File Area.").row_trimmed(3),
              "The file GAME.ZIP is already in the DESTINATION File Area.");
    if (consent[0] == 'N') {
      EXPECT_EQ(read_file(h.board / "UTILS/GAME.ZIP"), "a different game already here");
      EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf(TwoAreas{}.games));
      EXPECT_EQ(read_file(h.board / "UTILS/FILES.BBS"), crlf({"TOOL.ZIP A tool"}));
    } else {
      EXPECT_EQ(read_file(h.board / "UTILS/GAME.ZIP"), "contents of GAME.ZIP");
      EXPECT_FALSE(exists(h.board / "GAMES/GAME.ZIP"));
    }
  }
}

TEST(Move, AFailedCopyDeletesNothing) {
  Harness h("5\n1\n2\nY\n\n");
  TwoAreas{}.write(h);
  // An interpreter that copies nothing.
  h.stand_in("noop", "exit 0");
  testing_support::ScopedEnv comspec("COMSPEC", (h.board / "noop").c_str());
  h.run();
  EXPECT_EQ(h.prompt_showing("could not be copied to the DESTINATION").row_trimmed(7),
            "The file could not be copied to the DESTINATION File Area, so nothing has been");
  EXPECT_TRUE(exists(h.board / "GAMES/GAME.ZIP"));
  // Not even the empty file that the check makes may remain here, unlike after F1 at the question.
  EXPECT_FALSE(exists(h.board / "UTILS/GAME.ZIP"));
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf(TwoAreas{}.games));
  EXPECT_EQ(read_file(h.board / "UTILS/FILES.BBS"), crlf({"TOOL.ZIP A tool"}));
  EXPECT_EQ(h.state.active_area, 1);
}

TEST(Move, AMissingSourceFileStillMovesTheLine) {
  Harness h("5\n1\n2\nY\n");
  TwoAreas a;
  // GAME.ZIP is listed but not on disk. A missing source is not treated like a failed copy: the
  // line moves all the same, and the destination's file reads as empty.
  a.game_files = {"OTHER.ZIP"};
  a.write(h);
  h.run();
  EXPECT_EQ(read_file(h.board / "UTILS/GAME.ZIP"), "");
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf({"OTHER.ZIP Another"}));
  EXPECT_EQ(read_file(h.board / "UTILS/FILES.BBS"), crlf({"GAME.ZIP A game", "TOOL.ZIP A tool"}));
}

TEST(Move, AMissingDestinationFilesDirectoryDeclinedChangesNothing) {
  // The last ENTER, with no letter before it, declines the offer to create the missing directory.
  Harness h("5\n1\n2\n\n");
  TwoAreas{}.write(h);
  std::filesystem::remove_all(h.board / "UTILS");
  make_dir(h.board / "UTILS");  // keep the list directory, drop the files directory below
  // This replaces the whole of QORMGR.DAT, so both areas have to be given again. Only the files
  // directory of area 2 is missing; its list directory and FILES.BBS exist, which singles out the
  // check of the files directory.
  ConfigBytes b;
  b.area_order('N').last_active_area(1).startup_mode(1);
  b.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', 'A');
  b.area("UTILS\\NOFILES\\", "UTILS\\", "FILES.BBS", "Utils", 'Y', ' ');
  b.write(h.board / "QORMGR.DAT");
  write_file(h.board / "UTILS/FILES.BBS", crlf({"TOOL.ZIP A tool"}));
  h.run();
  EXPECT_EQ(h.prompt_showing("DOES NOT EXIST.").row_trimmed(7), "UTILS\\NOFILES\\");
  EXPECT_EQ(h.state.active_area, 1);
  EXPECT_FALSE(h.state.running<fileops::MoveInProgress>() != nullptr);
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf(TwoAreas{}.games));
  EXPECT_EQ(h.last_prompt().row_trimmed(3),
            std::string(21, ' ') + "*****   QOR File Area Manager   *****");
}

// A list directory that is gone when the operation writes is offered for
// creation, and the writing is done again in it.
TEST(Delete, AListDirectoryGoneBeforeTheWriteIsCreatedAndWrittenAgain) {
  Harness h("2\n1\nY\nY\n");
  TwoAreas{}.write(h);
  // Prompts are numbered from 0: the menu is 0, the browser 1 and the delete question 2. The
  // directory goes after the list has been read into memory and before it is written, so the first
  // write fails for want of its directory.
  h.terminal.on_prompt([&](const screen::Screen&, std::size_t i) {
    if (i == 2) std::filesystem::remove_all(h.board / "GAMES");  // at the delete question
  });
  h.run();
  const screen::Screen& recovery = h.prompt_showing("DOES NOT EXIST.");
  EXPECT_EQ(recovery.row_trimmed(5), "The SUBDIRECTORY listed below DOES NOT EXIST.");
  EXPECT_EQ(recovery.row_trimmed(7), "GAMES\\");
  // The removed FILES.BBS cannot have been read again, so the expected line has to come from the
  // list in memory. A retry that reloaded the file would lose it.
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf({"OTHER.ZIP Another"}));
  EXPECT_EQ(h.state.active_area, 1);
}

// The file goes only after the descriptions file that no longer lists it is
// written: a write that fails leaves both, a delete that fails says the file
// is now unlisted.
TEST(Delete, AReadOnlyDescriptionsFileKeepsBothTheFileAndItsEntry) {
  Harness h("2\n1\nY\n");
  TwoAreas{}.write(h);
  // The mode is taken from the file alone; the directory stays writable. The file and its entry
  // must both survive, which requires the write to be tried before the delete.
  ASSERT_EQ(::chmod((h.board / "GAMES/FILES.BBS").c_str(), 0444), 0);
  h.run();
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf(TwoAreas{}.games));
  EXPECT_EQ(read_file(h.board / "GAMES/GAME.ZIP"), "contents of GAME.ZIP");
}

TEST(Delete, AFileThatCannotBeDeletedIsToldOfAsUnlisted) {
  Harness h("2\n1\nY\n\n{F1}{F1}");
  TwoAreas a;
  a.games = {"GAME.ZIP     A game", "OTHER.ZIP    Another"};
  a.write(h);
  // An interpreter of the sysop's that deletes nothing.
  ::setenv("COMSPEC", "/bin/true", 1);
  h.run();
  ::unsetenv("COMSPEC");
  // The entry is already gone although the file remains, because the list is written first. The
  // notice below has to tell the user of this state, as nothing else would show that the file is
  // now unlisted.
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf({"OTHER.ZIP    Another"}));
  EXPECT_EQ(read_file(h.board / "GAMES/GAME.ZIP"), "contents of GAME.ZIP");
  EXPECT_EQ(testing_support::rows_trimmed(h.prompt_showing("could not be deleted:"), 3, 4),
            (std::vector<std::string>{
                "The file GAMES\\GAME.ZIP could not be deleted:",
                "it stays in the files directory, no longer listed in the descriptions file."}));
}

TEST(Move, ASourceListDirectoryGoneBeforeItsWriteIsCreatedAndWrittenAgain) {
  Harness h("5\n1\n2\nY\nY\n");
  TwoAreas a;
  a.write(h);
  // The list directory of area 1 is set apart from its files directory. Removing GLISTS then takes
  // away the list alone, and GAME.ZIP is still there to be copied.
  ConfigBytes b;
  b.area_order('N').last_active_area(1).startup_mode(1);
  b.area("GAMES\\", "GLISTS\\", "FILES.BBS", "Games", 'Y', 'A');
  b.area("UTILS\\", "UTILS\\", "FILES.BBS", "Utils", 'Y', ' ');
  b.write(h.board / "QORMGR.DAT");
  make_dir(h.board / "GLISTS");
  write_file(h.board / "GLISTS/FILES.BBS", crlf(a.games));
  // A move has one prompt more than a delete before its first question: menu 0, browser 1,
  // destination area 2, question 3. By then the source's lines have been read.
  h.terminal.on_prompt([&](const screen::Screen&, std::size_t i) {
    if (i == 3) std::filesystem::remove_all(h.board / "GLISTS");  // at the first move question
  });
  h.run();
  bool shown = false;
  for (const screen::Screen& s : h.terminal.prompts())
    shown = shown || (s.row_trimmed(5) == "The SUBDIRECTORY listed below DOES NOT EXIST." &&
                      s.row_trimmed(7) == "GLISTS\\");
  EXPECT_TRUE(shown);
  EXPECT_EQ(read_file(h.board / "GLISTS/FILES.BBS"), crlf({"OTHER.ZIP Another"}));
  EXPECT_EQ(read_file(h.board / "UTILS/FILES.BBS"), crlf({"GAME.ZIP A game", "TOOL.ZIP A tool"}));
  EXPECT_EQ(read_file(h.board / "UTILS/GAME.ZIP"), "contents of GAME.ZIP");
}

TEST(Move, ADestinationListDirectoryMissingIsCreatedAndTheEntryMergedIntoIt) {
  Harness h("5\n1\n2\nY\nY\n");
  TwoAreas a;
  a.write(h);
  ConfigBytes b;
  b.area_order('N').last_active_area(1).startup_mode(1);
  b.area("GAMES\\", "GAMES\\", "FILES.BBS", "Games", 'Y', 'A');
  // ULISTS is named in the configuration but not made. The FILES.BBS that the board put into UTILS
  // no longer belongs to the area, so the new list holds the moved entry and not TOOL.ZIP.
  b.area("UTILS\\", "ULISTS\\", "FILES.BBS", "Utils", 'Y', ' ');
  b.write(h.board / "QORMGR.DAT");
  h.run();
  bool shown = false;
  for (const screen::Screen& s : h.terminal.prompts())
    shown = shown || (s.row_trimmed(5) == "The SUBDIRECTORY listed below DOES NOT EXIST." &&
                      s.row_trimmed(7) == "ULISTS\\");
  EXPECT_TRUE(shown);
  EXPECT_EQ(read_file(h.board / "ULISTS/FILES.BBS"), crlf({"GAME.ZIP A game"}));
  EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf({"OTHER.ZIP Another"}));
  EXPECT_FALSE(exists(h.board / "GAMES/GAME.ZIP"));
}

// Entries of several lines: the lines under an entry that begin with a space
// or a TAB go where the entry goes.
TEST(Delete, AnEntryGoesWithTheLinesThatContinueIt) {
  const std::vector<std::string> games = {"GAME.ZIP     A game", "             second line",
                                          "\tthird line", "OTHER.ZIP    x", " other's line"};
  const struct {
    const char* what;
    std::string keys;
    std::vector<std::string> after;
    // Empty where a single line goes, as that case expects no count. The number includes the
    // entry's own line: 3 lines are the entry and 2 under it.
    std::string notice;
  } cases[] = {
      {"the entry's line: its block goes, and the notice counts it",
       "1\nN\nY\n",
       {"OTHER.ZIP    x", " other's line"},
       "3 lines were removed: the entry and the 2 lines of its description under it."},
      {"a continuation line: that line alone, at its one question",
       "2\nY\n",
       {"GAME.ZIP     A game", "\tthird line", "OTHER.ZIP    x", " other's line"},
       ""},
      {"the last entry and its one line",
       "4\nN\nY\n",
       {"GAME.ZIP     A game", "             second line", "\tthird line"},
       "2 lines were removed: the entry and the 1 line of its description under it."},
  };
  for (const auto& c : cases) {
    Harness h("2\n" + c.keys + "\n");
    TwoAreas a;
    a.games = games;
    a.write(h);
    h.run();
    EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf(c.after)) << c.what;
    if (!c.notice.empty()) {
      const screen::Screen& notice = h.prompt_showing(c.notice);
      EXPECT_EQ(notice.row_trimmed(3), c.notice) << c.what;
      EXPECT_EQ(notice.row_trimmed(5), "Press ENTER to continue.....") << c.what;
    }
  }
}

TEST(Move, AnEntryTravelsWithTheLinesThatContinueIt) {
  const struct {
    char placement;
    std::string extra_keys;
    std::vector<std::string> utils_after;
  } cases[] = {
      {'E', "", {"TOOL.ZIP A tool", " tool 2", "GAME.ZIP A game", " game 2", "\tgame 3"}},
      {'A', "", {"GAME.ZIP A game", " game 2", "\tgame 3", "TOOL.ZIP A tool", " tool 2"}},
      {'B', "1\n", {"GAME.ZIP A game", " game 2", "\tgame 3", "TOOL.ZIP A tool", " tool 2"}},
      // Line 2 continues TOOL.ZIP: the entry goes below that block, not into it.
      {'B', "2\n", {"TOOL.ZIP A tool", " tool 2", "GAME.ZIP A game", " game 2", "\tgame 3"}},
      {'x', "", {"GAME.ZIP A game", " game 2", "\tgame 3", "TOOL.ZIP A tool", " tool 2"}},
  };
  for (const auto& c : cases) {
    Harness h("5\n1\n2\nY\n" + c.extra_keys);
    TwoAreas a;
    a.to = c.placement;
    // The block to move has three lines and the destination has one block of two, so a placement
    // that worked by single lines would show up as mixed blocks.
    a.games = {"GAME.ZIP A game", " game 2", "\tgame 3", "OTHER.ZIP Another"};
    a.utils = {"TOOL.ZIP A tool", " tool 2"};
    a.write(h);
    h.run();
    EXPECT_EQ(read_file(h.board / "UTILS/FILES.BBS"), crlf(c.utils_after))
        << c.placement << c.extra_keys;
    EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf({"OTHER.ZIP Another"}))
        << c.placement << c.extra_keys;
  }
}

// Lines in column 1 that name no file continue the entry above them; in a
// leading block, an indented line that names a file is that file's entry.
TEST(Delete, LooseLinesAndColumnTwoEntriesBelongToTheirFiles) {
  const std::vector<std::string> loose = {"GAME.ZIP A game", "(c) 1994 Star", "VGA, Sound.",
                                          "OTHER.ZIP Another"};
  const std::vector<std::string> column_two = {" Games of the month", " GAME.ZIP    A game",
                                               "    more", " OTHER.ZIP   Another"};
  const struct {
    const char* what;
    std::vector<std::string> games;
    std::string keys;
    std::vector<std::string> after;
    bool file_deleted;
  } cases[] = {
      {"an entry takes its loose lines", loose, "1\nN\nY\n", {"OTHER.ZIP Another"}, false},
      {"a loose line alone, at its one question",
       loose,
       "2\nY\n",
       {"GAME.ZIP A game", "VGA, Sound.", "OTHER.ZIP Another"},
       false},
      {"an entry in column two: its file and its block",
       column_two,
       "2\nY\n",
       {" Games of the month", " OTHER.ZIP   Another"},
       true},
      {"the header line above it: that line alone",
       column_two,
       "1\nY\n",
       {" GAME.ZIP    A game", "    more", " OTHER.ZIP   Another"},
       false},
  };
  for (const auto& c : cases) {
    // The two extra ENTERs close a notice where one appears. A case without a notice takes them at
    // the browser instead, where they change nothing that is checked.
    Harness h("2\n" + c.keys + "\n\n");
    TwoAreas a;
    a.games = c.games;
    a.write(h);
    h.run();
    EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf(c.after)) << c.what;
    EXPECT_EQ(exists(h.board / "GAMES/GAME.ZIP"), !c.file_deleted) << c.what;
  }
}

TEST(Move, LooseLinesAndColumnTwoEntriesTravelWithTheirFiles) {
  const struct {
    const char* what;
    std::vector<std::string> games;
    std::vector<std::string> games_after, utils_after;
  } cases[] = {
      {"chosen on a loose line, the entry moves with its lines",
       {"GAME.ZIP A game", "(c) 1994 Star", "OTHER.ZIP Another"},
       {"OTHER.ZIP Another"},
       {"GAME.ZIP A game", "(c) 1994 Star", "TOOL.ZIP A tool"}},
      {"an entry in column two goes into column one of the other area",
       {" Games of the month", " GAME.ZIP    A game", "    more", " OTHER.ZIP   Another"},
       {" Games of the month", " OTHER.ZIP   Another"},
       {"GAME.ZIP    A game", "    more", "TOOL.ZIP A tool"}},
  };
  for (const auto& c : cases) {
    Harness h("5\n2\n2\nY\n");
    TwoAreas a;
    a.games = c.games;
    a.write(h);
    h.run();
    EXPECT_EQ(read_file(h.board / "GAMES/FILES.BBS"), crlf(c.games_after)) << c.what;
    // In the second case the entry loses its leading space on the way, while the line under it
    // keeps its four. Left in column two below other entries, it could be read as a continuation
    // of the one above it.
    EXPECT_EQ(read_file(h.board / "UTILS/FILES.BBS"), crlf(c.utils_after)) << c.what;
    EXPECT_TRUE(exists(h.board / "UTILS/GAME.ZIP")) << c.what;
  }
}

}  // namespace
