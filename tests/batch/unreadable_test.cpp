// SPDX-License-Identifier: GPL-3.0-or-later
// A folder that cannot be listed and a descriptions file that cannot be
// opened are errors, never an empty folder or a missing file: the check
// finds nothing in such an area, the merge skips it, and both end 1.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "batch/batch_board.h"
#include "support/small_disk.h"

namespace {

using testing_support::crlf;
using testing_support::Ran;
using testing_support::read_file;
using testing_support::run_qormgr;
using testing_support::TempDir;
using testing_support::write_batch_board;

// One area, Games, whose FILES.BBS lists a file that is there.
void write_games(const std::string& board) {
  write_batch_board(board,
                    {{"GAMES", "Games", 'A', {"DOOM.ZIP", "NEW.ZIP"}, {"DOOM.ZIP shooter"}}});
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(UnreadableAreas, ADescriptionsFileThatIsALoopOfLinksIsAnErrorForEveryCommand) {
  TempDir board(false);
  write_games(board.path());
  const std::string list = board / "GAMES/FILES.BBS";
  ASSERT_EQ(::unlink(list.c_str()), 0);
  ASSERT_EQ(::symlink("FILES.BBS", list.c_str()), 0);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"check", "Games"},
                                               {"merge", "Games"},
                                               {"merge", "--dry-run", "Games"}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const Ran r = run_qormgr(board.path(), args);
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(has(r.out, "missing")) << r.out;
    EXPECT_FALSE(has(r.out, "names added")) << r.out;
    EXPECT_TRUE(has(r.err, "qormgr: Games: ")) << r.err;
    EXPECT_TRUE(has(r.err, "Too many levels of symbolic links")) << r.err;
  }
  // Nothing was written: the folder holds what it held, the link is a link.
  EXPECT_EQ(testing_support::names_in(board / "GAMES"),
            (std::vector<std::string>{"DOOM.ZIP", "FILES.BBS", "NEW.ZIP"}));
  char target[16] = {};
  EXPECT_EQ(::readlink(list.c_str(), target, sizeof target - 1), 9);
}

TEST(UnreadableAreas, AFilesFolderThatCannotBeListedIsAnErrorNotAnEmptyFolder) {
  // Root lists any folder: the folder's owner is nobody, whose merge it is.
  const int status = testing_support::in_child(
      [] {
        TempDir board(false);
        write_games(board.path());
        const std::string games = board / "GAMES";
        ::chmod(games.c_str(), 0311);
        const Ran check = run_qormgr(board.path(), {"check", "Games"});
        const Ran merge = run_qormgr(board.path(), {"merge", "Games"});
        const Ran dry = run_qormgr(board.path(), {"merge", "--dry-run", "Games"});
        ::chmod(games.c_str(), 0755);
        const bool checked = check.status == 1 && !has(check.out, "missing") &&
                             has(check.err, "Games: the files directory GAMES\\ cannot be listed");
        const bool merged = merge.status == 1 && !has(merge.out, "names added") &&
                            has(merge.err, "qormgr: Games: error 75 (");
        const bool tried = dry.status == 1 && has(dry.err, "qormgr: Games: error 75 (");
        if (!checked || !merged || !tried)
          std::fprintf(stderr, "check %d [%s|%s]\nmerge %d [%s|%s]\ndry %d [%s|%s]\n", check.status,
                       check.out.c_str(), check.err.c_str(), merge.status, merge.out.c_str(),
                       merge.err.c_str(), dry.status, dry.out.c_str(), dry.err.c_str());
        return checked && merged && tried &&
               read_file(games + "/FILES.BBS") == crlf({"DOOM.ZIP shooter"});
      },
      true);
  EXPECT_EQ(status, 0);
}

}  // namespace
