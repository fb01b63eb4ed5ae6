// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting other programs: in place of the manager (the setup program, the
// companion program), or as a child that the manager waits for.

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

}  // namespace platform
