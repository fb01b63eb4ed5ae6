// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/board_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/temp_dir.h"

namespace platform {
namespace {

using Result = BoardLock::Result;
using testing_support::TempDir;

TEST(BoardLock, OneHolderAtATimeAndTheNextOneGetsItWhenItIsLetGo) {
  TempDir board;
  BoardLock first(board.path()), second(board.path());
  EXPECT_EQ(first.try_acquire(), Result::Acquired);
  EXPECT_EQ(second.try_acquire(), Result::HeldElsewhere);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(second.acquire(1));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  std::thread let_go([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    first.release();
  });
  EXPECT_TRUE(second.acquire(10));
  let_go.join();
  EXPECT_TRUE(second.held());
  EXPECT_EQ(first.try_acquire(), Result::HeldElsewhere);
}

TEST(BoardLock, AnotherProcessHoldsTheBoardUntilItEnds) {
  TempDir board;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  if (child == 0) {
    BoardLock lock(board.path());
    char c = lock.try_acquire() == Result::Acquired ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    ::sleep(1);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  BoardLock mine(board.path());
  EXPECT_EQ(mine.try_acquire(), Result::HeldElsewhere);
  EXPECT_TRUE(mine.acquire(10));
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]), ::close(ready[1]);
}

TEST(BoardLock, ABoardFolderThatCannotHoldTheFileIsUnavailable) {
  BoardLock lock("/nonexistent-board-folder");
  EXPECT_EQ(lock.try_acquire(), Result::Unavailable);
  EXPECT_FALSE(lock.acquire(5));
}

}  // namespace
}  // namespace platform
