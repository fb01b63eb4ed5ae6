// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/board_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using Result = BoardLock::Result;
using testing_support::TempDir;

// Sets several BoardLock objects against each other over the lock file in one board folder, within
// a process and across two. try_acquire reports the state at once, while acquire keeps trying for
// a number of seconds and says whether it got the lock. When the file cannot be used,
// why_unavailable gives the reason in words. A run that finds the board held can leave a mark with
// tell_holder, which the holder picks up through another_started.
TEST(BoardLock, OneHolderAtATimeAndTheNextOneGetsItWhenItIsLetGo) {
  TempDir board;
  BoardLock first(board.path()), second(board.path());
  EXPECT_EQ(first.try_acquire(), Result::Acquired);
  EXPECT_EQ(second.try_acquire(), Result::HeldElsewhere);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(second.acquire(1));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  // The first lets go as the second sets out to wait for it.
  std::atomic<bool> waiting{false};
  std::thread let_go([&] {
    while (!waiting) std::this_thread::yield();
    first.release();
  });
  waiting = true;
  EXPECT_TRUE(second.acquire(10));
  let_go.join();
  EXPECT_TRUE(second.held());
  EXPECT_EQ(first.try_acquire(), Result::HeldElsewhere);
}

TEST(BoardLock, AnotherProcessHoldsTheBoardUntilItEnds) {
  TempDir board;
  // The child reports through ready and waits on end, so both sides move in a fixed order without
  // sleeping.
  int ready[2], end[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(end), 0);
  pid_t child = ::fork();
  if (child == 0) {
    // The child leaves through _exit, which runs no destructors. The lock is therefore let go by
    // the end of the process and not by BoardLock itself.
    BoardLock lock(board.path());
    char c = lock.try_acquire() == Result::Acquired ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(end[0], &c, 1);  // holds the board until told to end
    ::_exit(0);
  }
  char c = 0;
  // Blocks until the child has tried for the lock; without this the parent could get there first.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  BoardLock mine(board.path());
  EXPECT_EQ(mine.try_acquire(), Result::HeldElsewhere);
  (void)!::write(end[1], "x", 1);
  // The child needs a moment to end after it is told to, hence a wait and not a single try.
  EXPECT_TRUE(mine.acquire(10));
  ::waitpid(child, nullptr, 0);
  for (int fd : {ready[0], ready[1], end[0], end[1]}) ::close(fd);
}

TEST(BoardLock, ABoardFolderThatCannotHoldTheFileIsUnavailable) {
  BoardLock lock("/nonexistent-board-folder");
  EXPECT_EQ(lock.try_acquire(), Result::Unavailable);
  EXPECT_FALSE(lock.acquire(5));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

using testing_support::in_child;
using testing_support::read_file;
using testing_support::SmallDisk;
using testing_support::write_file;

// One kind of thing that may stand where the lock file belongs, with the reason the lock must give
// for turning it down.
struct LockFileCase {
  const char* what;
  std::function<bool(const std::string& lock_path)> make;  // false: cannot be made here
  const char* why;
};

TEST(BoardLock, ALockFileThatIsNoRegularFileIsUnavailableAndSaysWhy) {
  const LockFileCase cases[] = {
      {"link to the board's QORMGR.DAT",
       [](const std::string& p) { return ::symlink("QORMGR.DAT", p.c_str()) == 0; },
       "it is a symbolic link"},
      {"link to nothing",
       [](const std::string& p) { return ::symlink("GONE.LCK", p.c_str()) == 0; },
       "it is a symbolic link"},
      {"link to /dev/null",
       [](const std::string& p) { return ::symlink("/dev/null", p.c_str()) == 0; },
       "it is a symbolic link"},
      {"directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; },
       "it is a directory"},
      {"FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
       "it is a FIFO (a named pipe), not a regular file"},
      {"device like /dev/null",
       [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       "it is a device, not a regular file"},
  };
  for (const LockFileCase& c : cases) {
    TempDir board;
    // Known contents, so that a write through the first link would be noticed.
    write_file(board / "QORMGR.DAT", "settings");
    // A case that cannot be set up counts as a failure, but the remaining cases still run.
    if (!c.make(board / kBoardLockFile)) {
      ADD_FAILURE() << "cannot make a " << c.what << " (the tests run as root)";
      continue;
    }
    BoardLock lock(board.path());
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lock.try_acquire(), Result::Unavailable) << c.what;
    // Opening a FIFO can block until another process opens its other end, so the refusal has to
    // come promptly.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
    EXPECT_EQ(lock.why_unavailable(), c.why) << c.what;
    EXPECT_FALSE(lock.held()) << c.what;
    EXPECT_FALSE(lock.acquire(1)) << c.what;
    EXPECT_EQ(read_file(board / "QORMGR.DAT"), "settings") << c.what;
    // Creating the lock file through the link to nothing would have made GONE.LCK.
    EXPECT_FALSE(testing_support::exists(board / "GONE.LCK")) << c.what;
  }
}

TEST(BoardLock, ABoardFolderThatCannotBeWrittenIsUnavailable) {
  TempDir board;
  {
    SmallDisk disk(board / "ro", 256, true);
    // The read-only disk has to be mounted; where that is not possible the whole test is skipped,
    // including the permission checks further down.
    if (!disk.mounted()) GTEST_SKIP() << disk.why_not();
    BoardLock lock(board / "ro");
    EXPECT_EQ(lock.try_acquire(), Result::Unavailable);
    EXPECT_EQ(lock.why_unavailable(), "it cannot be created on a read-only file system");
  }
  // Permission bits bind only a user other than root.
  ::chmod(board.path().c_str(), 0755);
  testing_support::make_dir(board / "closed");
  ::chmod((board / "closed").c_str(), 0555);
  const std::string closed = board / "closed";
  // The check runs in a child process as a user other than root, and 0 means that the lambda
  // returned true. Both the result and its reason are tested there, as the lock object lives only
  // in the child.
  EXPECT_EQ(in_child(
                [&] {
                  BoardLock lock(closed);
                  return lock.try_acquire() == Result::Unavailable &&
                         lock.why_unavailable() ==
                             "it cannot be created or opened (permission denied)";
                },
                true),
            0);
  // A lock file made earlier locks all the same where the folder is closed.
  ::chmod(closed.c_str(), 0755);
  write_file(closed + "/" + kBoardLockFile, "");
  ::chmod(closed.c_str(), 0555);
  // Write permission on a folder is needed to create a file in it, not to open one that is already
  // there.
  EXPECT_EQ(in_child([&] { return BoardLock(closed).try_acquire() == Result::Acquired; }, true), 0);
}

TEST(BoardLock, TheHolderLearnsOnceOfEachLaterRunThatFoundTheBoardHeld) {
  TempDir board;
  BoardLock first(board.path());
  ASSERT_EQ(first.try_acquire(), Result::Acquired);
  EXPECT_FALSE(first.another_started());
  {
    // The second lock is gone before the holder looks, so the mark has to outlast the object that
    // left it.
    BoardLock second(board.path());
    ASSERT_EQ(second.try_acquire(), Result::HeldElsewhere);
    second.tell_holder();
    EXPECT_FALSE(second.another_started());  // only the holder is told
  }
  EXPECT_TRUE(first.another_started());
  // Asking clears the news, so the same mark is not reported twice.
  EXPECT_FALSE(first.another_started());
  // Two runs leave marks before the holder asks again. Together they give one true, not two.
  for (int i = 0; i < 2; ++i) {
    BoardLock later(board.path());
    ASSERT_EQ(later.try_acquire(), Result::HeldElsewhere);
    later.tell_holder();
  }
  EXPECT_TRUE(first.another_started());
  EXPECT_FALSE(first.another_started());

  // Marks left for a holder that has ended are no news to the next one.
  BoardLock late(board.path());
  ASSERT_EQ(late.try_acquire(), Result::HeldElsewhere);
  late.tell_holder();
  // The mark is left while first still holds the board, and first lets go without asking for it.
  // Taking the lock afterwards must discard it.
  first.release();
  BoardLock next(board.path());
  ASSERT_EQ(next.try_acquire(), Result::Acquired);
  EXPECT_FALSE(next.another_started());
}

}  // namespace
}  // namespace platform
