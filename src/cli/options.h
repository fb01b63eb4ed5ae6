// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command-line face the three programs share, after the GNU conventions:
// options read with getopt_long, -h/--help and -V/--version, a bad option
// reported on one line with a pointer to --help and exit status 2.

#include <getopt.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class Request { Run, Help, Version, UsageError };

struct Options {
  Request request = Request::Run;
  std::string error;                  // UsageError: what was wrong, without the program's name
  std::set<std::string> flags;        // the extra long options given, by name
  std::vector<std::string> operands;  // every word from the first one that is not an option
};

// The words after the program's name.
std::vector<std::string> arguments(int argc, char** argv);

// Reads the options in front of the first operand: -h/--help, -V/--version and
// the long options named in `extra_flags` (none takes a value); "--" ends the
// options. Later words, options or not, are left to the operands.
Options read_options(const std::vector<std::string>& args,
                     const std::vector<std::string>& extra_flags = {});

// Why getopt_long refused an option: `refused` is its optopt, `word` the
// word it stopped at. optopt holds the value of a known long option given a
// value it does not take or without the one it needs, a short option's
// letter, or 0 for a long option it does not know (named as `word` gives it).
// The long options' values must not be letters the short options use.
std::string option_refusal(const std::string& word, int refused, const std::vector<option>& known);

// "qormgr (QOR File Area Manager) 1.0" and the lines that follow it.
std::string version_text(std::string_view program);

// "qormgr: ERROR" and the pointer to --help, as printed on standard error.
std::string usage_error_text(std::string_view program, std::string_view error);

// Answers a Help, Version or UsageError request: the help or the version on
// standard output (status 0), the error on standard error (status 2).
int answer(std::string_view program, Request request, std::string_view error,
           std::string_view help);

}  // namespace cli
