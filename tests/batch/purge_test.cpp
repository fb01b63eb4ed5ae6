// SPDX-License-Identifier: GPL-3.0-or-later
// qormgr purge: entries whose file is gone leave with their description
// lines; the dry run's diff gives the real result; purge_keep leaves an
// area alone.

#include <gtest/gtest.h>

#include <filesystem>

#include "batch/batch_board.h"

namespace {

using testing_support::crlf;
using testing_support::Ran;
using testing_support::read_file;
using testing_support::run_qormgr;
using testing_support::TempDir;
using testing_support::write_batch_board;
using testing_support::write_file;

// Games with two files gone (one of them with lines under it) and one there
// in small letters; Offline, whose files are elsewhere on purpose.
void write_board(const std::string& dir) {
  write_batch_board(dir, {{"GAMES",
                           "Games",
                           'A',
                           {"DOOM.ZIP", "chess.arj"},
                           {"--- Games", "DOOM.ZIP The shooter", "GONE.ZIP Gone", " its line",
                            "CHESS.ARJ Chess", "LOST.ZIP"}},
                          {"CD", "Offline", ' ', {}, {"DISC1.ZIP On the CD-ROM"}}});
}

TEST(Purge, EntriesOfGoneFilesLeaveWithTheirLines) {
  TempDir board(false);
  write_board(board.path());
  Ran r = run_qormgr(board.path(), {"purge", "Games"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Games: 2 entries of gone files removed, written\n");
  EXPECT_EQ(read_file(board / "GAMES/FILES.BBS"),
            crlf({"--- Games", "DOOM.ZIP The shooter", "CHESS.ARJ Chess"}));
  // Nothing more to do the second time.
  r = run_qormgr(board.path(), {"purge", "Games"});
  EXPECT_EQ(r.out, "Games: no entry of a gone file, unchanged\n");
}

TEST(Purge, TheDryRunWritesNothingAndItsDiffGivesTheRealResult) {
  TempDir board(false), real(false);
  write_board(board.path());
  write_board(real.path());
  const std::string before = read_file(board / "GAMES/FILES.BBS");
  Ran dry = run_qormgr(board.path(), {"purge", "--dry-run", "Games"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(read_file(board / "GAMES/FILES.BBS"), before);
  ASSERT_EQ(dry.out.rfind("Games: 2 entries of gone files would be removed\n", 0), 0u) << dry.out;
  write_file(board / "purge.diff", dry.out.substr(dry.out.find('\n') + 1));
  ASSERT_EQ(std::system(("cd '" + board.path() + "' && patch -s -p0 < purge.diff").c_str()), 0);
  run_qormgr(real.path(), {"purge", "Games"});
  EXPECT_EQ(read_file(board / "GAMES/FILES.BBS"), read_file(real / "GAMES/FILES.BBS"));
}

TEST(Purge, AnAreaThatPurgeKeepNamesIsLeftAlone) {
  for (const char* keep : {"purge_keep=2", "PURGE_KEEP = offline, 7"}) {
    TempDir board(false);
    write_board(board.path());
    write_file(board / ".qormgr.ini", std::string(keep) + "\r\n");
    Ran r = run_qormgr(board.path(), {"purge", "--all"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Games: 2 entries of gone files removed, written\n"
              "Offline: kept as it is (purge_keep)\n")
        << keep;
    EXPECT_EQ(read_file(board / "CD/FILES.BBS"), crlf({"DISC1.ZIP On the CD-ROM"}));
  }
  // Without the setting the area's entries go like any other's.
  TempDir board(false);
  write_board(board.path());
  run_qormgr(board.path(), {"purge", "Offline"});
  EXPECT_EQ(read_file(board / "CD/FILES.BBS"), "");
}

}  // namespace
