// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting other programs: in place of the manager (the setup program, the
// companion program), or as a child that the manager waits for.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Directory of the running executable (for the programs installed beside it).
std::string own_directory();

// Looks a program up the way the manager starts its setup program: a file of
// that name in the current directory (any case, executable), then
// fallback_name beside the running executable, then fallback_name on PATH.
std::optional<std::string> find_program(const std::string& dos_name,
                                        const std::string& fallback_name);

// Replaces the running program. Returns only by throwing DosError.
[[noreturn]] void exec_program(const std::string& path, const std::vector<std::string>& args);

// Runs a child with the terminal inherited and waits for it; returns its exit
// status (or 128 + signal). Throws DosError when it cannot be started.
int run_inheriting_terminal(const std::vector<std::string>& argv);

// Runs a child with its standard output and error going to `sink` as they
// arrive; returns its exit status. Throws DosError when it cannot be started.
int run_capturing_output(const std::vector<std::string>& argv,
                         const std::function<void(const std::string&)>& sink);

// A child run with a time limit, its standard output and error kept.
struct TimedRun {
  bool timed_out = false;  // killed at the limit
  int status = 0;          // the exit status (or 128 + signal)
  std::string output;      // the first bytes it wrote (up to the run's bound)
};
// Throws DosError when the program cannot be started.
TimedRun run_with_time_limit(const std::vector<std::string>& argv, std::chrono::milliseconds limit,
                             std::size_t max_output = 64 * 1024);

}  // namespace platform
