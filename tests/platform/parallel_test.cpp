// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/parallel.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/parallel_in_order.h"
#include "support/small_disk.h"

namespace {

TEST(ParallelFor, EachItemRunsExactlyOnce) {
  for (std::size_t n : {0u, 1u, 1023u, 1024u, 5000u, 100001u}) {
    const std::unique_ptr<std::atomic<int>[]> runs(new std::atomic<int>[n + 1]());
    platform::parallel_for(n, [&](std::size_t i) { runs[i].fetch_add(1); });
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < n; ++i) wrong += runs[i].load() != 1;
    EXPECT_EQ(wrong, 0u) << n << " items";
    EXPECT_EQ(runs[n].load(), 0) << n << " items";
  }
}

TEST(ParallelFor, WhatAWorkThrowsIsThrownOnceAllHaveRun) {
  std::atomic<std::size_t> ran{0};
  EXPECT_THROW(platform::parallel_for(50000,
                                      [&](std::size_t i) {
                                        ++ran;
                                        if (i == 40000) throw std::runtime_error("item 40000");
                                      }),
               std::runtime_error);
  // The slices of the other threads ran to their ends.
  EXPECT_GT(ran.load(), 40000u / 8);
}

// Work shared out while other work is: from within a slice, from several
// threads at once, and in a child made by fork once the threads were
// started, which has none of them. Each ends, every item run once.
TEST(ParallelFor, WorkSharedFromWithinWorkFromManyThreadsOrAChildEnds) {
  auto each_once = [](std::size_t n) {
    const std::unique_ptr<std::atomic<int>[]> runs(new std::atomic<int>[n]());
    platform::parallel_for(n, [&](std::size_t i) { runs[i].fetch_add(1); });
    for (std::size_t i = 0; i < n; ++i)
      if (runs[i].load() != 1) return false;
    return true;
  };
  std::atomic<int> inner_right{0};
  platform::parallel_for(
      16, [&](std::size_t) { inner_right += each_once(20000); }, 1);
  EXPECT_EQ(inner_right.load(), 16);

  std::vector<std::thread> callers;
  std::atomic<int> right{0};
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&] {
      for (int round = 0; round < 20; ++round) right += each_once(30000);
    });
  for (std::thread& c : callers) c.join();
  EXPECT_EQ(right.load(), 80);

  EXPECT_EQ(testing_support::in_child([&] { return each_once(50000); }), 0);
}

// A signal sent to the program is never taken by a thread of shared work,
// where a handler or a section that holds signals back would not expect it.
TEST(ParallelFor, TheThreadsOfSharedWorkTakeNoSignal) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> open_to_signals{0}, others{0};
  auto look = [&] {
    if (std::this_thread::get_id() == caller) return;
    ++others;
    sigset_t mask;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    if (!::sigismember(&mask, SIGTERM) || !::sigismember(&mask, SIGINT)) ++open_to_signals;
  };
  platform::parallel_for(
      64, [&](std::size_t) { look(); }, 1);
  platform::parallel_in_order<int>(
      64, [&](std::size_t, int&) { look(); }, [](std::size_t, int&) {});
  EXPECT_EQ(open_to_signals.load(), 0) << others.load() << " items on other threads";
}

// Items made on other threads are taken here in their order, each made and
// taken once, with what its make left in the slot (a slot used before keeps
// the room of an earlier item, never its text).
TEST(ParallelInOrder, TakesEveryItemInOrderWithWhatItsMakeLeft) {
  for (std::size_t n : {0u, 1u, 2u, 7u, 300u, 5000u}) {
    std::vector<std::size_t> taken;
    std::atomic<std::size_t> made{0};
    bool right = true;
    platform::parallel_in_order<std::string>(
        n,
        [&](std::size_t i, std::string& slot) {
          slot.clear();
          slot.append(i % 50, 'x').append(std::to_string(i));
          ++made;
        },
        [&](std::size_t i, std::string& slot) {
          right = right && slot == std::string(i % 50, 'x') + std::to_string(i);
          taken.push_back(i);
        });
    EXPECT_EQ(made.load(), n);
    EXPECT_TRUE(right) << n << " items";
    std::vector<std::size_t> in_order(n);
    for (std::size_t i = 0; i < n; ++i) in_order[i] = i;
    EXPECT_EQ(taken, in_order) << n << " items";
  }
}

// What a make or a take throws ends the run: no item from it on is taken
// (of those before a failed make, some may not be), and it is thrown to the
// caller once the threads have stopped.
TEST(ParallelInOrder, WhatAMakeOrATakeThrowsEndsTheRunAndIsThrownHere) {
  for (bool in_make : {true, false}) {
    std::vector<std::size_t> taken;
    EXPECT_THROW(platform::parallel_in_order<int>(
                     2000,
                     [&](std::size_t i, int& slot) {
                       if (in_make && i == 700) throw std::runtime_error("make 700");
                       slot = static_cast<int>(i);
                     },
                     [&](std::size_t i, int& slot) {
                       if (!in_make && i == 700) throw std::runtime_error("take 700");
                       EXPECT_EQ(slot, static_cast<int>(i));
                       taken.push_back(i);
                     }),
                 std::runtime_error)
        << (in_make ? "make" : "take");
    if (in_make)
      EXPECT_LE(taken.size(), 700u);
    else
      EXPECT_EQ(taken.size(), 700u);
    for (std::size_t k = 0; k < taken.size(); ++k) ASSERT_EQ(taken[k], k);
  }
}

}  // namespace
