// SPDX-License-Identifier: GPL-3.0-or-later
// Batch runs beside managers: a board whose lock cannot be held counts as in
// use, and a merge never writes over a descriptions file that a manager (or
// anything else) wrote while the merge ran.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/app_harness.h"
#include "batch/batch_board.h"
#include "platform/board_lock.h"
#include "platform/program.h"
#include "support/screen_rows.h"
#include "support/small_disk.h"

namespace {

using namespace testing_support;

std::string refusal(const std::string& why) {
  return "qormgr: the board cannot be locked: .QORMGR.LCK: " + why +
         "; it counts as in use and nothing was written (--no-lock goes on without the lock)\n";
}

// The board apart from the lock file, which is what the case made it.
std::map<std::string, std::string> board_files(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name == platform::kBoardLockFile) continue;
    for (const auto& [rel, bytes] :
         e.is_directory() ? snapshot(e.path().string())
                          : std::map<std::string, std::string>{{"", read_file(e.path().string())}})
      files[rel.empty() ? name : name + "/" + rel] = bytes;
  }
  return files;
}

TEST(BatchLock, ALockFileThatCannotBeLockedKeepsAMergeOutUnlessItGoesOnWithoutTheLock) {
  const struct {
    const char* what;
    std::function<bool(const std::string&)> make;
    const char* why;
  } cases[] = {
      {"link to QORMGR.DAT",
       [](const std::string& p) { return ::symlink("QORMGR.DAT", p.c_str()) == 0; },
       "it is a symbolic link"},
      {"directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; },
       "it is a directory"},
      {"FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
       "it is a FIFO (a named pipe), not a regular file"},
      {"link to /dev/null",
       [](const std::string& p) { return ::symlink("/dev/null", p.c_str()) == 0; },
       "it is a symbolic link"},
      {"device like /dev/null",
       [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       "it is a device, not a regular file"},
  };
  for (const auto& c : cases) {
    TempDir board(false);
    write_batch_board(board.path(), four_areas());
    ASSERT_TRUE(c.make(board / platform::kBoardLockFile)) << c.what;
    const auto before = board_files(board.path());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"merge", "--all"}, {"all-files"}}) {
      Ran r = run_qormgr(board.path(), args);
      EXPECT_EQ(r.status, 1) << c.what << " " << args[0];
      EXPECT_EQ(r.err, refusal(c.why)) << c.what << " " << args[0];
      EXPECT_EQ(r.out, "") << c.what;
    }
    EXPECT_EQ(board_files(board.path()), before) << c.what;

    Ran r = run_qormgr(board.path(), {"merge", "Misc", "--no-lock"});
    EXPECT_EQ(r.status, 0) << c.what << r.err;
    EXPECT_EQ(r.out, "Misc: 1 name added, 1 line removed, written\n") << c.what;
    EXPECT_EQ(read_file(board / "QORMGR.DAT"), before.at("QORMGR.DAT")) << c.what;
    EXPECT_NE(read_file(board / "MISC/FILES.BBS"), before.at("MISC/FILES.BBS")) << c.what;
  }
}

TEST(BatchLock, ADryRunNeedsNoLockAndNeverHangsOnAFifoInItsPlace) {
  TempDir board(false);
  write_batch_board(board.path(), four_areas());
  const std::string fifo = board / platform::kBoardLockFile;
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // Should the run wait on the FIFO, a writer that comes late lets it go,
  // and the test says so instead of hanging.
  std::atomic<bool> done{false}, rescued{false};
  std::thread rescuer([&] {
    for (int i = 0; i < 100 && !done; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (done) return;
    int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) rescued = true, ::close(fd);
  });
  Ran r = run_qormgr(board.path(), {"merge", "Misc", "--dry-run"});
  done = true;
  rescuer.join();
  EXPECT_FALSE(rescued) << "the dry run waited on the FIFO";
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("Misc: 1 name added, 1 line removed, would be written\n", 0), 0u) << r.out;
}

TEST(BatchLock, ABoardFolderThatCannotBeWrittenKeepsAMergeOut) {
  TempDir board(false);
  SmallDisk disk(board / "ro", 1024);
  if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
  write_batch_board(board / "ro", four_areas());
  ASSERT_TRUE(disk.remount_read_only());
  Ran r = run_qormgr(board / "ro", {"merge", "--all"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, refusal("it cannot be created on a read-only file system"));
  // Permission bits bind only a user other than root.
  ::chmod(board.path().c_str(), 0755);
  make_dir(board / "closed");
  write_batch_board(board / "closed", four_areas());
  ::chmod((board / "closed").c_str(), 0555);
  Ran closed;
  EXPECT_EQ(in_child(
                [&] {
                  closed = run_qormgr(board / "closed", {"merge", "--all"});
                  return closed.status == 1 &&
                         closed.err ==
                             refusal("it cannot be created or opened (permission denied)");
                },
                true),
            0);
  ::chmod((board / "closed").c_str(), 0755);
}

TEST(BatchLock, AMergeLeavesAnAreaThatAManagerWroteWhileItRan) {
  TempDir board(false);
  write_batch_board(board.path(), four_areas());
  TempDir tools(false);
  // The merge's command lines go through a stand-in interpreter, which writes
  // Misc's descriptions file as a manager does (a new file renamed over the
  // old) just before the merge deletes its listing, after it read the file.
  const std::string hand = "B.ZIP b\r\nHAND.ZIP Typed in a manager\r\n";
  write_file(tools / "hand.bbs", hand);
  write_file(tools / "comspec",
             "#!/bin/sh\n"
             "case \"$2\" in\n"
             "  DEL*MISC*) cp '" +
                 tools / "hand.bbs" +
                 "' MISC/.FILES.BBS.new &&\n"
                 "             mv MISC/.FILES.BBS.new MISC/FILES.BBS ;;\n"
                 "esac\n"
                 "exec '" +
                 platform::own_directory() + "/../bin/qorcmd' \"$@\"\n");
  ::chmod((tools / "comspec").c_str(), 0755);
  ScopedEnv comspec("COMSPEC", (tools / "comspec").c_str());

  Ran r = run_qormgr(board.path(), {"merge", "Texts", "Misc"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "qormgr: Misc: MISC\\FILES.BBS was changed by another program during the run; left as "
            "it is\n");
  EXPECT_EQ(r.out, "Texts: 1 name added, 0 lines removed, written\n");
  EXPECT_EQ(read_file(board / "MISC/FILES.BBS"), hand);
  EXPECT_FALSE(exists(board / "MISC/QORMGRTM.TMP"));
  EXPECT_EQ(names_in(board / "MISC"), (std::vector<std::string>{"A.ZIP", "B.ZIP", "FILES.BBS"}));
}

TEST(BatchLock, AManagerOnABoardWithoutALockLosesNothingToAMergeBesideIt) {
  // The manager's notice, the main menu, option 3: line 1 edited; at the
  // browser (prompt 6) a batch merge runs; then F1 twice writes back.
  Harness h("\n3\n1\n\nedited here\n\n{F1}{F1}\n");
  write_batch_board(h.board.path(),
                    {{"MISC", "Misc", ' ', {"B.ZIP", "A.ZIP"}, {"B.ZIP b", "Z.ZIP z"}}});
  make_dir(h.board / platform::kBoardLockFile);
  Ran kept_out, beside;
  std::string merged;
  h.terminal.on_prompt([&](const screen::Screen&, std::size_t i) {
    if (i != 6) return;
    kept_out = run_qormgr(h.board.path(), {"merge", "Misc"});
    beside = run_qormgr(h.board.path(), {"merge", "Misc", "--no-lock"});
    merged = read_file(h.board / "MISC/FILES.BBS");
  });
  h.run();
  EXPECT_EQ(h.prompt(0).row_trimmed(3),
            "This board cannot be locked, so other QOR File Area Managers and batch runs");
  EXPECT_EQ(kept_out.status, 1);
  EXPECT_EQ(kept_out.err, refusal("it is a directory"));
  EXPECT_EQ(beside.status, 0) << beside.err;
  ASSERT_NE(merged.find("A.ZIP"), std::string::npos);
  // The manager's write-back is refused: the merged names stay.
  ASSERT_EQ(h.prompt_count(), 10u);
  EXPECT_EQ(h.prompt(8).row_trimmed(4),
            "was changed by another program after it was read here, so it has NOT been");
  EXPECT_EQ(read_file(h.board / "MISC/FILES.BBS"), merged);
  EXPECT_NE(row_showing(h.prompt(9), "Enter Selection"), 0);
  EXPECT_NE(h.state.lines.at(1).find("A.ZIP"), std::string::npos);
}

}  // namespace
