// SPDX-License-Identifier: GPL-3.0-or-later
// Scratch directories of batch runs: gone however the run ends, removed by a
// later run when a killed one left them, and made where TMPDIR can hold them.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "batch/batch_board.h"
#include "batch/scratch_root.h"
#include "platform/program.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace {

using namespace testing_support;

// The scratch directories in dir.
std::vector<std::string> scratch_dirs(const std::string& dir) {
  // Goes by the start of the name alone, so a file or link called "qormgr.something" would be
  // counted too.
  std::vector<std::string> found;
  for (const std::string& name : names_in(dir))
    if (name.rfind("qormgr.", 0) == 0) found.push_back(name);
  return found;
}

// A command interpreter that takes its time: the merge waits in it while
// its scratch directory exists. It leaves a mark when it starts.
std::string slow_interpreter(const TempDir& dir) {
  const std::string path = dir / "slow.sh";
  // Because of exec, the sleep takes the place of the shell and no second process is left behind
  // by it.
  write_file(path, "#!/bin/sh\ntouch '" + dir / "started" + "'\nexec sleep 20\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

// Until the merge is in the slow interpreter, its scratch directory made.
bool wait_for_interpreter(const TempDir& tools, const std::string& tmpdir) {
  // Up to 1000 waits of 10 ms, about ten seconds, which is less than the 20 seconds the
  // interpreter sleeps, so the merge is still held when this returns true.
  for (int i = 0; i < 1000; ++i) {
    if (exists(tools / "started") && !scratch_dirs(tmpdir).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Every signal that ends a run and that a run is not started to ignore
// (SIGXFSZ the program ignores itself: a write past the limit fails with
// code 61, and the writer takes its file back).
constexpr int kEndSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE,
                               SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGABRT};

TEST(ScratchCleanup, ASignalDuringAMergeTakesTheScratchDirectoryWithIt) {
  for (int signal : kEndSignals) {
    TempDir board(false), tmp(false), tools(false);
    write_batch_board(board.path(), four_areas());
    pid_t pid =
        start_qormgr(board.path(), {"merge", "--all"}, tmp.path(), slow_interpreter(tools), -1);
    ASSERT_TRUE(wait_for_interpreter(tools, tmp.path())) << signal;
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::kill(-pid, SIGKILL);  // the interpreter still sleeping
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << " " << status;
    EXPECT_EQ(scratch_dirs(tmp.path()), std::vector<std::string>()) << signal;
  }
}

// The board's folder without the temporary files of a list being written.
std::vector<std::string> temporary_files(const std::string& dir) {
  std::vector<std::string> found;
  for (const std::string& name : names_in(dir))
    if (name.size() > 8 && name[0] == '.' && name[name.size() - 7] == '.') found.push_back(name);
  return found;
}

TEST(ScratchCleanup, ASignalWhileAListIsWrittenTakesItsHalfWrittenFileWithIt) {
  TempDir board(false), tmp(false);
  // Enough areas that their result lines fill the output's buffer while the
  // list is still being written.
  std::vector<AreaSpec> areas;
  for (int i = 1; i <= 300; ++i) {
    const std::string n = std::to_string(1000 + i);
    areas.push_back({"A" + n, "Area number " + n, 'A', {"F" + n + ".ZIP"}, {"F" + n + ".ZIP f"}});
  }
  write_batch_board(board.path(), areas);
  const std::vector<std::vector<std::string>> commands = {
      {"all-files"}, {"new-files", "--output", "NEW.TXT"}, {"all-files", "--html", "FILES.HTM"}};
  for (const std::vector<std::string>& command : commands) {
    for (int signal : kEndSignals) {
      SCOPED_TRACE(command.back() + " " + std::to_string(signal));
      // Its standard output is a pipe that is full already: the run stops at
      // its first flush, with its list half written.
      int out[2];
      ASSERT_EQ(::pipe2(out, O_CLOEXEC | O_NONBLOCK), 0);
      const std::string block(4096, 'x');
      while (::write(out[1], block.data(), block.size()) > 0) {
      }
      ASSERT_EQ(::fcntl(out[1], F_SETFL, 0), 0);
      pid_t pid = start_qormgr(board.path(), command, tmp.path(), "", out[1]);
      ::close(out[1]);
      bool writing = false;
      for (int i = 0; i < 1000 && !writing; ++i) {
        writing = !temporary_files(board.path()).empty();
        if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      EXPECT_TRUE(writing);
      ::kill(pid, signal);
      int status = 0;
      ::waitpid(pid, &status, 0);
      ::close(out[0]);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
      EXPECT_EQ(temporary_files(board.path()), std::vector<std::string>());
    }
  }
}

// A merge with DOS names killed between its renames and its write: each file
// is there once, under its new name, and the next merge gives each renamed
// file its long name from the journal the killed one left.
TEST(ScratchCleanup, AMergeKilledAfterItsRenamesLosesNoLongName) {
  TempDir board(false), tmp(false), tools(false);
  write_batch_board(board.path(),
                    {{"GAMES", "Games", 'A', {"Some Game v1.2.zip", "Other Long Name.txt"}, {}}});
  const std::time_t hour_ago = std::time(nullptr) - 3600;
  const timespec times[2] = {{hour_ago, 0}, {hour_ago, 0}};
  for (const char* f : {"Some Game v1.2.zip", "Other Long Name.txt"})
    ASSERT_EQ(::utimensat(AT_FDCWD, (board / ("GAMES/" + std::string(f))).c_str(), times, 0), 0);
  // The interpreter that lists the folder is reached after the renames.
  pid_t pid = start_qormgr(board.path(), {"merge", "--dos-names", "--all"}, tmp.path(),
                           slow_interpreter(tools), -1);
  ASSERT_TRUE(wait_for_interpreter(tools, tmp.path()));
  ::kill(-pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  EXPECT_EQ(names_in(board / "GAMES"), (std::vector<std::string>{".qormgr-renames", "FILES.BBS",
                                                                 "OTHERLON.TXT", "SOMEGAME.ZIP"}));
  EXPECT_EQ(read_file(board / "GAMES/FILES.BBS"), "");

  pid = start_qormgr(board.path(), {"merge", "--all"}, tmp.path(), "", -1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(read_file(board / "GAMES/FILES.BBS"),
            crlf({"OTHERLON.TXT    Other Long Name.txt", "SOMEGAME.ZIP    Some Game v1.2.zip"}));
  EXPECT_FALSE(exists(board / "GAMES/.qormgr-renames"));
}

TEST(ScratchCleanup, AKilledRunsScratchDirectoryIsRemovedByTheNextRun) {
  TempDir board(false), tmp(false), tools(false);
  write_batch_board(board.path(), four_areas());
  // SIGKILL cannot be caught, so this run gets no chance to clean up. It is also waited for, since
  // a process id stays taken until its process has been reaped.
  pid_t pid =
      start_qormgr(board.path(), {"merge", "--all"}, tmp.path(), slow_interpreter(tools), -1);
  ASSERT_TRUE(wait_for_interpreter(tools, tmp.path()));
  ::kill(-pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  const std::vector<std::string> left = scratch_dirs(tmp.path());
  ASSERT_EQ(left.size(), 1u);
  // The name holds the id of the process that made it: process 4321 makes "qormgr.4321." and a
  // suffix. A later run can tell from it whether the owner is gone.
  EXPECT_EQ(left[0].rfind("qormgr." + std::to_string(pid) + ".", 0), 0u) << left[0];

  pid = start_qormgr(board.path(), {"merge", "--all"}, tmp.path(), "", -1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(scratch_dirs(tmp.path()), std::vector<std::string>());
  // The interrupted run must not have left the board in a state that keeps the next merge from its
  // normal result.
  EXPECT_EQ(read_file(board / "MISC/FILES.BBS"), crlf({"A.ZIP", "B.ZIP b", "Z.ZIP z"}));
}

TEST(ScratchCleanup, AReaderThatStopsEarlyLeavesNoScratchDirectory) {
  TempDir board(false), tmp(false);
  // A diff far longer than a pipe holds.
  std::vector<std::string> files;
  for (int i = 0; i < 6000; ++i) files.push_back("F" + std::to_string(i) + ".ZIP");
  write_batch_board(board.path(), {{"BIG", "Big", 'A', files, {"A.ZIP a"}}});
  int pipe_fds[2];
  // With O_CLOEXEC the program keeps nothing but its stdout copy of the pipe. If it held the
  // reading end as well, closing that end here would not stop its writes.
  ASSERT_EQ(::pipe2(pipe_fds, O_CLOEXEC), 0);
  pid_t pid =
      start_qormgr(board.path(), {"merge", "--all", "--dry-run"}, tmp.path(), "", pipe_fds[1]);
  ::close(pipe_fds[1]);
  char first;
  // One byte shows that output has begun. Once the reading end is closed, the next write raises
  // SIGPIPE in the run.
  EXPECT_EQ(::read(pipe_fds[0], &first, 1), 1);
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
  EXPECT_EQ(scratch_dirs(tmp.path()), std::vector<std::string>());
}

TEST(ScratchCleanup, OnlyDirectoriesOfThisUserWhoseProcessIsGoneAreRemoved) {
  TempDir tmp(false);
  // The child ends at once and is reaped, so its id belongs to no process when the directories are
  // looked at.
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  // The parent of the test process serves as an owner that is still running.
  const std::string dead = std::to_string(gone), alive = std::to_string(::getppid());
  make_dir(tmp / ("qormgr." + dead + ".AbC123"));
  // With a file inside, the directory goes away only if its contents are removed too.
  write_file(tmp / ("qormgr." + dead + ".AbC123/listing"), "x");
  make_dir(tmp / ("qormgr." + alive + ".AbC123"));
  make_dir(tmp / "qormgr.AbC123");  // no process id in the name
  make_dir(tmp / "elsewhere");
  write_file(tmp / ("qormgr." + dead + ".file00"), "a file, not a directory");
  // The link has the name of a stale directory and leads to a real one; neither the link nor its
  // target may be removed.
  std::filesystem::create_symlink(tmp / "elsewhere", tmp / ("qormgr." + dead + ".link00"));
  const std::string foreign = tmp / ("qormgr." + dead + ".other0");
  make_dir(foreign);
  // Only root can give a directory away. For another user it stays their own and is removed like
  // the first one, so it is expected to be kept just when the chown worked.
  const bool chowned = ::geteuid() == 0 && ::chown(foreign.c_str(), 65534, 65534) == 0;

  batch::remove_stale_scratch_dirs(tmp.path());
  std::vector<std::string> kept{"elsewhere", "qormgr." + alive + ".AbC123",
                                "qormgr." + dead + ".file00", "qormgr." + dead + ".link00",
                                "qormgr.AbC123"};
  if (chowned) kept.push_back("qormgr." + dead + ".other0");
  // Sorted after the last entry is in, since the comparison goes by order.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(names_in(tmp.path()), kept);
}

struct BadTmpdir {
  const char* what;
  // Makes the bad place and returns its path, or an empty string when its disk could not be
  // mounted. The disk is handed to the caller, so it stays in place while the merge runs.
  std::function<std::string(const TempDir&, std::unique_ptr<SmallDisk>&)> make;
  const char* words;
};

TEST(ScratchRoot, ABadTmpdirIsNamedOnceAndTheMergeGoesOnInTmp) {
  const BadTmpdir cases[] = {
      {"missing", [](const TempDir& d, auto&) { return d / "none"; }, "does not exist"},
      {"a file",
       [](const TempDir& d, auto&) {
         write_file(d / "file", "");
         return d / "file";
       },
       "is not a directory"},
      {"read-only",
       [](const TempDir& d, std::unique_ptr<SmallDisk>& disk) {
         disk = std::make_unique<SmallDisk>(d / "ro", 256, true);
         return disk->mounted() ? d / "ro" : std::string();
       },
       "is not writable"},
      {"full",
       [](const TempDir& d, std::unique_ptr<SmallDisk>& disk) {
         disk = std::make_unique<SmallDisk>(d / "full", 64);
         if (!disk->mounted()) return std::string();
         disk->fill("filler");
         return d / "full";
       },
       "is full"},
      {"a file system of no new directories",
       [](const TempDir&, auto&) { return std::string("/proc"); }, "takes no new directories"},
  };
  std::string not_run;
  for (const BadTmpdir& c : cases) {
    TempDir board(false), place(false);
    std::unique_ptr<SmallDisk> disk;
    const std::string tmpdir = c.make(place, disk);
    if (tmpdir.empty()) {
      // Only root can mount the small disks these cases need.
      not_run += std::string(not_run.empty() ? "" : "; ") + c.what + ": " + disk->why_not();
      continue;
    }
    write_batch_board(board.path(), four_areas());
    const std::string err_path = place / "err";
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid_t pid = start_qormgr(board.path(), {"merge", "--all"}, tmpdir, "", -1, err);
    ::close(err);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": " << status;
    EXPECT_EQ(read_file(err_path), "qormgr: TMPDIR " + tmpdir + " " + c.words + "; using /tmp\n")
        << c.what;
    EXPECT_EQ(read_file(board / "MISC/FILES.BBS"), crlf({"A.ZIP", "B.ZIP b", "Z.ZIP z"})) << c.what;
  }
  if (!not_run.empty()) GTEST_SKIP() << not_run;
}

}  // namespace
