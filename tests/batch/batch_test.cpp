// qormgr's batch commands as processes on real boards.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/app_harness.h"
#include "batch/batch_board.h"
#include "platform/board_lock.h"
#include "support/archive_maker.h"

namespace {

using namespace testing_support;

const char* const kDirs[] = {"GAMES", "UTILS", "TEXTS", "MISC"};

std::string bbs(const std::string& dir, const std::string& area) {
  return read_file(dir + "/" + area + "/FILES.BBS");
}

TEST(BatchMerge, EveryAreaGetsWhatOption4WritesForIt) {
  TempDir batch_board(false);
  write_batch_board(batch_board.path(), four_areas());
  Ran r = run_qormgr(batch_board.path(), {"merge", "--all"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Games: 2 names added, 0 lines removed, not sorted (it holds a comment line), written\n"
            "Utilities: 1 name added, 0 lines removed, written\n"
            "Texts: 1 name added, 0 lines removed, written\n"
            "Misc: 1 name added, 1 line removed, written\n");

  for (int area = 1; area <= 4; ++area) {
    // Option 1 makes the area active, option 4 merges it; Enter passes the
    // comment-line notice.
    Harness h("1\n" + std::to_string(area) + "\n4\n\n");
    write_batch_board(h.board.path(), four_areas());
    h.run();
    const std::string dir = kDirs[area - 1];
    EXPECT_EQ(bbs(batch_board.path(), dir), bbs(h.board.path(), dir)) << dir;
    EXPECT_FALSE(exists(batch_board / (dir + "/QORMGRTM.TMP")));
  }
  EXPECT_EQ(bbs(batch_board.path(), "MISC"), crlf({"A.ZIP", "B.ZIP b", "Z.ZIP z"}));
}

TEST(BatchMerge, AreasByNumberOrNameAndAgainUnchanged) {
  TempDir board(false);
  write_batch_board(board.path(), four_areas());
  Ran r = run_qormgr(board.path(), {"merge", "misc  ", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Misc: 1 name added, 1 line removed, written\n"
            "Utilities: 1 name added, 0 lines removed, written\n");
  EXPECT_EQ(bbs(board.path(), "GAMES"),
            crlf({"--- Games ---", "DOOM.ZIP The shooter", "ZORK.ZIP gone from disk"}));
  r = run_qormgr(board.path(), {"merge", "Misc"});
  EXPECT_EQ(r.out, "Misc: 0 names added, 0 lines removed, unchanged\n");
}

TEST(BatchMerge, ADryRunChangesNothingAndItsDiffGivesTheRealResult) {
  TempDir board(false);
  write_batch_board(board.path(), four_areas());
  // One descriptions file without CR LF at its end, one that does not exist.
  write_file(board / "MISC/FILES.BBS", "B.ZIP b\r\nZ.ZIP z");
  std::filesystem::remove(board / "TEXTS/FILES.BBS");
  TempDir expected(false);
  for (const auto& e : std::filesystem::directory_iterator(board.path()))
    std::filesystem::copy(e.path(), expected / e.path().filename().string(),
                          std::filesystem::copy_options::recursive);

  const auto before = snapshot(board.path());
  for (int area = 1; area <= 4; ++area) {
    const std::string dir = kDirs[area - 1];
    Ran dry = run_qormgr(board.path(), {"merge", std::to_string(area), "--dry-run"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(dry.out.find("would be written"), std::string::npos) << dry.out;
    EXPECT_EQ(snapshot(board.path()), before) << dir;

    Ran real = run_qormgr(expected.path(), {"merge", std::to_string(area)});
    ASSERT_EQ(real.status, 0) << real.err;
    // The diff applied to the file as it was gives what the real run wrote.
    TempDir work(false);
    std::string file = work / "FILES.BBS";
    write_file(file, exists(board / (dir + "/FILES.BBS")) ? bbs(board.path(), dir) : "");
    write_file(work / "diff", dry.out);
    std::string cmd = "patch -s --binary " + file + " < " + (work / "diff") + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << dry.out;
    EXPECT_EQ(read_file(file), bbs(expected.path(), dir)) << dir << "\n" << dry.out;
  }
}

TEST(BatchMerge, AFileOfLfLineEndsKeepsThemAsOption4Does) {
  const std::string lf_file = "Z.ZIP z\nB.ZIP b\n";
  TempDir board(false);
  write_batch_board(board.path(), four_areas());
  write_file(board / "MISC/FILES.BBS", lf_file);
  Ran r = run_qormgr(board.path(), {"merge", "Misc"});
  EXPECT_EQ(r.status, 0) << r.err;

  Harness h("1\n4\n4\n");
  write_batch_board(h.board.path(), four_areas());
  write_file(h.board / "MISC/FILES.BBS", lf_file);
  h.run();
  EXPECT_EQ(bbs(board.path(), "MISC"), bbs(h.board.path(), "MISC"));
  EXPECT_EQ(bbs(board.path(), "MISC"), "A.ZIP\nZ.ZIP z\nB.ZIP b\n");
}

TEST(BatchMerge, MissingDirectoriesAreSkippedOrCreated) {
  TempDir board(false);
  auto areas = four_areas();
  write_batch_board(board.path(), areas);
  std::filesystem::remove_all(board / "UTILS");
  Ran r = run_qormgr(board.path(), {"merge", "Utilities", "Misc"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "qormgr: Utilities: the files directory UTILS\\ does not exist; skipped\n");
  EXPECT_EQ(r.out, "Misc: 1 name added, 1 line removed, written\n");
  EXPECT_FALSE(exists(board / "UTILS"));

  r = run_qormgr(board.path(), {"merge", "Utilities", "--create-dirs"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_directory(board / "UTILS"));
  EXPECT_EQ(bbs(board.path(), "UTILS"), "");
}

TEST(BatchMerge, DescriptionsFromArchivesFollowTheBoardUnlessTheRunSaysOtherwise) {
  TempDir board(false);
  write_batch_board(board.path(), {{"NEW", "New", 'A', {}, {"OLD.ZIP Old one"}}});
  make_archive(board / "NEW/GAME.ZIP", ArchiveForm::Zip,
               {{"FILE_ID.DIZ", "A fine\r\ngame\r\n"}, {"GAME.EXE", "MZ"}});
  write_file(board / "NEW/BROKEN.ZIP", "PK\x03\x04 cut short");
  const std::string plain = crlf({"BROKEN.ZIP", "GAME.ZIP", "OLD.ZIP Old one"});
  // The name padded as hand entry pads it, then the archive's text.
  const std::string described = crlf({"BROKEN.ZIP", "GAME.ZIP    A fine game", "OLD.ZIP Old one"});
  struct Case {
    const char* setting;  // the settings file, or nullptr for none
    std::vector<std::string> args;
    std::string after;
  };
  const Case cases[] = {
      {nullptr, {"merge", "New"}, plain},
      {nullptr, {"merge", "New", "--diz"}, described},
      {"diz_descriptions=yes\r\n", {"merge", "New"}, described},
      {"diz_descriptions=yes\r\n", {"merge", "New", "--no-diz"}, plain},
  };
  for (const Case& c : cases) {
    write_file(board / "NEW/FILES.BBS", crlf({"OLD.ZIP Old one"}));
    std::filesystem::remove(board / ".qormgr.ini");
    if (c.setting) write_file(board / ".qormgr.ini", c.setting);
    Ran r = run_qormgr(board.path(), c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(bbs(board.path(), "NEW"), c.after) << c.args.back();
    if (c.after == described) {
      EXPECT_NE(r.out.find("BROKEN.ZIP  no description: damaged archive"), std::string::npos)
          << r.out;
    }
  }
}

TEST(BatchCommands, UsageAndConfigurationErrorsWriteNothing) {
  TempDir board(false);
  write_batch_board(board.path(), four_areas());
  const auto before = snapshot(board.path());
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"merge", "Nowhere"}, 2, "qormgr: no file area \"Nowhere\" on this board\n"},
      {{"merge", "9"}, 2, "qormgr: no file area \"9\" on this board\n"},
      {{"merge"}, 2, "qormgr: name at least one area, or give --all\n"},
      {{"merge", "--all", "Misc"}, 2, "qormgr: name areas or give --all, not both\n"},
      {{"merge", "--bogus"}, 2, "qormgr: merge: unknown option \"--bogus\"\n"},
      {{"merge", "--all", "--wait", "x"},
       2,
       "qormgr: --wait takes a number of seconds from 0 to 86400, not \"x\"\n"},
      {{"all-files", "Misc"}, 2, "qormgr: all-files takes no areas: \"Misc\"\n"},
      {{"check", "--dry-run"}, 2, "qormgr: check: unknown option \"--dry-run\"\n"},
  };
  for (const Case& c : cases) {
    Ran r = run_qormgr(board.path(), c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(snapshot(board.path()), before);

  TempDir empty(false);
  Ran r = run_qormgr(empty.path(), {"merge", "--all"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no QORMGR.DAT"), std::string::npos);
  EXPECT_FALSE(exists(empty / "QORMGR.DAT"));

  ConfigBytes unfinished;
  unfinished.byte(1, 1, ' ');
  unfinished.write(empty / "QORMGR.DAT");
  r = run_qormgr(empty.path(), {"all-files"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("not finished"), std::string::npos);

  r = run_qormgr(empty.path(), {"merge", "--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("usage: qormgr merge", 0), 0u);
}

// A manager holds the board's lock while it runs; a batch run waits for it
// only as long as --wait says, and writes nothing when it does not get it.
TEST(BatchCommands, ABoardOpenInAManagerIsLeftAlone) {
  TempDir board(false);
  write_batch_board(board.path(), four_areas());
  std::map<std::string, std::string> before;
  {
    platform::BoardLock manager(board.path());
    ASSERT_EQ(manager.try_acquire(), platform::BoardLock::Result::Acquired);
    before = snapshot(board.path());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"merge", "--all"}, {"all-files", "--wait", "1"}}) {
      Ran r = run_qormgr(board.path(), args);
      EXPECT_EQ(r.status, 1) << args[0];
      EXPECT_EQ(r.err, "qormgr: the board is open in a manager; nothing was written\n");
      EXPECT_EQ(r.out, "");
    }
    // check writes nothing, so it reads the board all the same.
    EXPECT_EQ(run_qormgr(board.path(), {"check", "Misc"}).status, 1);
  }
  EXPECT_EQ(snapshot(board.path()), before);

  // Let go while the run waits: it goes on.
  platform::BoardLock manager(board.path());
  ASSERT_EQ(manager.try_acquire(), platform::BoardLock::Result::Acquired);
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    manager.release();
  });
  Ran r = run_qormgr(board.path(), {"merge", "Misc", "--wait", "20"});
  release.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Misc: 1 name added, 1 line removed, written\n");
}

TEST(BatchAllFiles, TheListIsOption6sListByteForByte) {
  auto areas = four_areas();
  areas[2].all_files = 'N';
  TempDir board(false);
  write_batch_board(board.path(), areas);
  Ran r = run_qormgr(board.path(), {"all-files"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Games: 3 lines listed\nUtilities: 2 lines listed\nMisc: 3 lines listed\n"
            "ALLFILES.TXT: written\n");

  Harness h("6\n");
  write_batch_board(h.board.path(), areas);
  h.run();
  EXPECT_EQ(read_file(board / "ALLFILES.TXT"), read_file(h.board / "ALLFILES.TXT"));

  r = run_qormgr(board.path(), {"all-files", "--dry-run"});
  EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1), "ALLFILES.TXT: unchanged\n");
}

TEST(BatchCheck, EachKindOfFindingAndACleanBoard) {
  TempDir board(false);
  // The entry editor holds 230 characters: a line of that many is no finding.
  const std::string fits = "HELD.TXT " + std::string(230 - 9, 'w');
  const std::string wide = "NOTE.TXT " + std::string(231 - 9, 'w');
  write_batch_board(
      board.path(),
      {{"ONE",
        "One",
        'A',
        {"A.ZIP", "NEW.ZIP"},
        {" CD-ROM header", "\tpath: \\one", "--- Section", "A.ZIP a", "GONE.ZIP gone",
         "A.ZIP again", wide, "B.ZIP Caf\xC3\xA9", fits, " \xC9\xCD\xCD\xBB \xC4\xBF art"}},
       {"TWO", "Two", 'A', {"B.ZIP"}, {"B.ZIP also here", "--- \x82t\x82"}}});
  write_file(board / "ONE/B.ZIP", "b");
  write_file(board / "ONE/NOTE.TXT", "n");
  write_file(board / "ONE/HELD.TXT", "h");
  Ran r = run_qormgr(board.path(), {"check", "One"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "One: missing: GONE.ZIP (line 5)\n"
            "One: unlisted: NEW.ZIP\n"
            "One: twice: A.ZIP (lines 4, 6)\n"
            "One: elsewhere: B.ZIP (also in Two)\n"
            "One: orphan: lines 1-2\n"
            "One: wide: line 7 has 231 characters\n"
            "One: utf8: line 8\n"
            "One: 7 findings\n");

  TempDir clean(false);
  write_batch_board(clean.path(), {{"ONE", "One", 'A', {"A.ZIP"}, {"A.ZIP a", " \x82t\x82"}}});
  r = run_qormgr(clean.path(), {"check"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "One: no findings\n");
}

}  // namespace
