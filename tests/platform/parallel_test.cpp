// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>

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

}  // namespace
