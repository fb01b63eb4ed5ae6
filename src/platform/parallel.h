// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work on many independent items shared among the machine's cores: the
// looks at every file of a big folder, which the kernel answers on each core
// at once.

#include <cstddef>
#include <functional>
#include <thread>

namespace platform {

// Runs work(i) for every i below n, each exactly once, in slices of the
// range on up to eight threads (the machine's cores) when n is big enough
// to pay for them, else in this thread. Returns once all have run; what a
// work throws is thrown here after the others have ended.
// `per_thread` is the fewest items worth a thread of their own.
void parallel_for(std::size_t n, const std::function<void(std::size_t)>& work,
                  std::size_t per_thread = 1024);

// The threads parallel_for would use for n items, at most.
std::size_t parallel_threads(std::size_t n, std::size_t per_thread = 1024);

// Runs work(slice, first, last) once for each of parallel_threads(n,
// per_thread) slices of [0, n), each slice its own thread: slice s is the
// s-th of that many about equal stretches, and they follow each other, so a
// caller may keep what each slice finds by its number.
void parallel_for_slices(
    std::size_t n, std::size_t per_thread,
    const std::function<void(std::size_t slice, std::size_t first, std::size_t last)>& work);

// A thread for shared work, with every signal blocked in it: a signal that
// ends the run is taken by the program's own thread, where its handler and
// the sections that hold it back expect it. Throws std::system_error.
std::thread worker_thread(std::function<void()> work);

}  // namespace platform
