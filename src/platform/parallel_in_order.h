// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Items made on the machine's cores and taken in their order by the calling
// thread, a few ahead of it: the sections of a list, read and laid out on all
// cores while the list is written a section at a time.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/parallel.h"

namespace platform {

// A hint to the processor that this thread waits in a loop.
inline void pause_briefly() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Runs make(i, slot) for every i below n on up to `most_threads` threads
// (the machine's cores), and take(i, slot) for each in this thread in the
// order of i, with the slot that make filled (slots are used again, item
// after item, so that their room is kept). No more than four items a thread
// are made ahead of the one taken. What make or take throws stops the run: it
// is thrown here once the threads have ended.
template <class Slot, class Make, class Take>
void parallel_in_order(std::size_t n, const Make& make, const Take& take,
                       std::size_t most_threads = 4) {
  const std::size_t threads = std::min(most_threads, parallel_threads(n, 1));
  if (threads <= 1) {
    Slot slot;
    for (std::size_t i = 0; i < n; ++i) {
      make(i, slot);
      take(i, slot);
    }
    return;
  }
  // Each item is claimed by one thread, which always marks it: made, or
  // passed over once the run is stopping. A thread waits only for room
  // ahead of the item taken, and this one only for the item it takes next,
  // each woken by the one change it waits for.
  enum : char { kWaiting, kMade, kPassed };
  const std::size_t ahead = 4 * threads;
  std::vector<Slot> slots(ahead);
  const std::unique_ptr<std::atomic<char>[]> state(new std::atomic<char>[n]());
  std::atomic<std::size_t> next{0}, taken{0};
  std::atomic<bool> stop{false};
  std::exception_ptr failure;
  std::mutex failure_lock;
  auto fail = [&] {
    {
      std::lock_guard<std::mutex> lock(failure_lock);
      if (!failure) failure = std::current_exception();
    }
    stop = true;
  };
  auto worker = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < n;) {
      for (std::size_t t; !stop && i >= (t = taken.load()) + ahead;) taken.wait(t);
      char mark = kPassed;
      if (!stop) {
        try {
          make(i, slots[i % ahead]);
          mark = kMade;
        } catch (...) {
          fail();
        }
      }
      state[i] = mark;
      state[i].notify_one();
    }
  };
  std::vector<std::thread> workers;
  try {
    for (std::size_t t = 0; t < threads; ++t) workers.push_back(worker_thread(worker));
  } catch (const std::system_error&) {
    // Fewer threads than asked for do the same work.
  }
  if (workers.empty()) {
    for (std::size_t i = 0; i < n; ++i) {
      make(i, slots[0]);
      take(i, slots[0]);
    }
    return;
  }
  for (std::size_t i = 0; i < n && !stop; ++i) {
    // An item is seldom long in coming: it is waited for awake a little
    // while before this thread sleeps, which costs more to wake from.
    for (int spin = 0; state[i] == kWaiting && spin < (1 << 14); ++spin) pause_briefly();
    state[i].wait(kWaiting);
    if (state[i] != kMade) break;
    try {
      take(i, slots[i % ahead]);
    } catch (...) {
      fail();
      break;
    }
    taken.fetch_add(1);
    taken.notify_all();
  }
  // Threads waiting for room go on, to pass over what is left.
  stop = true;
  taken.store(n);
  taken.notify_all();
  for (std::thread& w : workers) w.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace platform
