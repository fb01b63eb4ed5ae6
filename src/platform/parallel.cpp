// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/parallel.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr unsigned kMostThreads = 8;

}  // namespace

std::size_t parallel_threads(std::size_t n, std::size_t per_thread) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min<std::size_t>(
      {cores, kMostThreads, std::max<std::size_t>(1, n / std::max<std::size_t>(1, per_thread))});
}

void parallel_for(std::size_t n, const std::function<void(std::size_t)>& work,
                  std::size_t per_thread) {
  const std::size_t threads = parallel_threads(n, per_thread);
  if (threads <= 1) {
    for (std::size_t i = 0; i < n; ++i) work(i);
    return;
  }
  std::vector<std::exception_ptr> failures(threads);
  auto slice = [&](std::size_t t) {
    try {
      for (std::size_t i = n * t / threads; i < n * (t + 1) / threads; ++i) work(i);
    } catch (...) {
      failures[t] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  try {
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(slice, t);
  } catch (const std::system_error&) {
    // No more threads to be had: the slices not handed out run here.
    for (std::size_t t = helpers.size() + 1; t < threads; ++t) slice(t);
  }
  slice(0);
  for (std::thread& h : helpers) h.join();
  for (const std::exception_ptr& f : failures)
    if (f) std::rethrow_exception(f);
}

}  // namespace platform
