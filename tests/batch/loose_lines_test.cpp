// SPDX-License-Identifier: GPL-3.0-or-later
// Description lines in column 1 that name no file (a FILE_ID.DIZ pasted
// without indent, "|" and "+" lines, blurbs) stay with the entry above them
// through a merge, its sort and the lists; a file's header stays on top; a
// leading block whose entries stand in column 2 gets no second entry.

#include <gtest/gtest.h>

#include "batch/batch_board.h"

namespace {

using testing_support::AreaSpec;
using testing_support::crlf;
using testing_support::Ran;
using testing_support::read_file;
using testing_support::run_qormgr;
using testing_support::TempDir;
using testing_support::write_batch_board;

const std::vector<std::string> kStarGames = {
    "Star Games BBS, the files of the month",
    "______________________________________",
    "ZAP.ZIP  Zap the aliens",
    "(c) 1994 Star Games",
    "VGA, Sound Blaster.",
    "ALPHA.ZIP  Alpha game",
    "|Version 2",
    "+More levels",
    "readme  Read me first",
};

TEST(LooseLines, StayWithTheirEntryThroughASortedMergeUnderTheHeader) {
  TempDir board(false);
  write_batch_board(
      board.path(),
      {AreaSpec{"GAMES", "Games", 'A', {"ZAP.ZIP", "ALPHA.ZIP", "NEW.ZIP", "readme"}, kStarGames}});
  const Ran r = run_qormgr(board.path(), {"merge", "Games"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Games: 1 name added"), std::string::npos) << r.out;
  // readme is the entry of its file in small letters: no README beside it.
  EXPECT_EQ(read_file(board / "GAMES/FILES.BBS"),
            crlf({"Star Games BBS, the files of the month",
                  "______________________________________", "ALPHA.ZIP  Alpha game", "|Version 2",
                  "+More levels", "NEW.ZIP", "ZAP.ZIP  Zap the aliens", "(c) 1994 Star Games",
                  "VGA, Sound Blaster.", "readme  Read me first"}));
  // The merge's own result holds nothing for check to find but the header.
  const Ran c = run_qormgr(board.path(), {"check", "Games"});
  EXPECT_EQ(c.out, "Games: orphan: lines 1-2\nGames: 1 finding\n");
}

TEST(LooseLines, AnAtEndMergeOfAColumnTwoFileAddsOnlyTheNewFile) {
  TempDir board(false);
  const std::vector<std::string> column_two = {" Games of the month", " GAME.ZIP    Space game",
                                               "    with more levels", " TOOL.ZIP    A tool"};
  write_batch_board(board.path(),
                    {AreaSpec{"G", "Games", 'E', {"GAME.ZIP", "TOOL.ZIP", "NEW.ZIP"}, column_two}});
  const Ran before = run_qormgr(board.path(), {"check", "Games"});
  EXPECT_EQ(before.out.find("unlisted: GAME.ZIP"), std::string::npos) << before.out;
  EXPECT_NE(before.out.find("unlisted: NEW.ZIP"), std::string::npos) << before.out;
  const Ran r = run_qormgr(board.path(), {"merge", "Games"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> after = column_two;
  after.push_back("NEW.ZIP");
  EXPECT_EQ(read_file(board / "G/FILES.BBS"), crlf(after));
  // A second merge has nothing to add.
  const Ran again = run_qormgr(board.path(), {"merge", "Games"});
  EXPECT_NE(again.out.find("0 names added"), std::string::npos) << again.out;
  EXPECT_EQ(read_file(board / "G/FILES.BBS"), crlf(after));
}

TEST(LooseLines, TheCallersListKeepsThemUnderTheirEntry) {
  TempDir board(false);
  write_batch_board(
      board.path(),
      {AreaSpec{"GAMES", "Games", ' ', {"ZAP.ZIP", "ALPHA.ZIP", "readme"}, kStarGames}});
  const Ran r = run_qormgr(board.path(), {"all-files"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string list = read_file(board / "ALLFILES.TXT");
  // The header as it is; each loose line moved as far as its entry's
  // description (the head rule keeps the blanks after the name's first).
  for (const char* line :
       {"\r\nStar Games BBS, the files of the month\r\n", "\r\nZAP.ZIP          Zap the aliens\r\n",
        "\r\n        (c) 1994 Star Games\r\n", "\r\n        VGA, Sound Blaster.\r\n",
        "\r\nALPHA.ZIP        Alpha game\r\n", "\r\n      |Version 2\r\n",
        "\r\nreadme           Read me first\r\n"})
    EXPECT_NE(list.find(line), std::string::npos) << line << list;
}

}  // namespace
