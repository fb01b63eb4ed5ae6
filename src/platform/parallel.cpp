// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/parallel.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr unsigned kMostThreads = 8;

// Set in the pool's threads, and in a thread while the pool runs its work:
// work that shares work again runs it in its own thread.
thread_local bool in_pool_work = false;

// Threads kept waiting for slices of work, so that the steps of a merge that
// share their work start no threads of their own (starting one costs as much
// as waking a few). One piece of work at a time: a caller that finds the pool
// busy does its work alone. The pool lives as long as the process and is
// never taken down; its threads wait past the end of main.
class Pool {
 public:
  // The pool of this process: a child made by fork has none of its parent's
  // threads, and starts a pool of its own.
  static Pool& of_this_process() {
    static std::mutex making;
    static Pool* pool = nullptr;
    static pid_t owner = 0;
    std::lock_guard<std::mutex> lock(making);
    if (!pool || owner != ::getpid()) {
      pool = new Pool;  // a parent's pool is left as it is, unused in the child
      owner = ::getpid();
    }
    return *pool;
  }

  // Runs slice(s) for every s below slices on up to slices - 1 threads of
  // the pool and this one; false, with nothing run, when the pool is busy.
  bool run(std::size_t slices, const std::function<void(std::size_t)>& slice) {
    if (in_pool_work) return false;
    std::unique_lock<std::mutex> busy(running_, std::try_to_lock);
    if (!busy.owns_lock()) return false;
    in_pool_work = true;
    {
      std::lock_guard<std::mutex> lock(m_);
      try {
        while (workers_ + 1 < slices) {
          worker_thread([this] { work(); }).detach();
          ++workers_;
        }
      } catch (const std::system_error&) {
        // No more threads to be had: this thread takes what they would.
      }
      job_ = &slice;
      slices_ = slices;
      next_ = 0;
      finished_ = 0;
    }
    wake_.notify_all();
    std::unique_lock<std::mutex> lock(m_);
    take_slices(lock);
    done_.wait(lock, [&] { return finished_ == slices_; });
    job_ = nullptr;
    in_pool_work = false;
    return true;
  }

 private:
  Pool() = default;

  // Runs slices of the work while any are left; `lock` holds m_.
  void take_slices(std::unique_lock<std::mutex>& lock) {
    while (job_ && next_ < slices_) {
      const std::size_t s = next_++;
      const std::function<void(std::size_t)>& job = *job_;
      lock.unlock();
      job(s);
      lock.lock();
      if (++finished_ == slices_) done_.notify_all();
    }
  }

  void work() {
    in_pool_work = true;
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return job_ && next_ < slices_; });
      take_slices(lock);
    }
  }

  std::mutex running_;  // held by the caller whose work the pool runs
  std::mutex m_;        // guards the rest
  std::condition_variable wake_, done_;
  const std::function<void(std::size_t)>* job_ = nullptr;
  std::size_t slices_ = 0, next_ = 0, finished_ = 0, workers_ = 0;
};

}  // namespace

std::thread worker_thread(std::function<void()> work) {
  sigset_t all, before;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &before);
  try {
    std::thread thread(std::move(work));
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return thread;
  } catch (...) {
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    throw;
  }
}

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
  const std::function<void(std::size_t)> slice = [&](std::size_t t) {
    try {
      for (std::size_t i = n * t / threads; i < n * (t + 1) / threads; ++i) work(i);
    } catch (...) {
      failures[t] = std::current_exception();
    }
  };
  if (!Pool::of_this_process().run(threads, slice))
    for (std::size_t t = 0; t < threads; ++t) slice(t);
  for (const std::exception_ptr& f : failures)
    if (f) std::rethrow_exception(f);
}

void parallel_for_slices(
    std::size_t n, std::size_t per_thread,
    const std::function<void(std::size_t slice, std::size_t first, std::size_t last)>& work) {
  const std::size_t slices = parallel_threads(n, per_thread);
  parallel_for(
      slices, [&](std::size_t s) { work(s, n * s / slices, n * (s + 1) / slices); }, 1);
}

}  // namespace platform
