// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/parallel_in_order.h"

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
